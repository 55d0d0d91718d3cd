// The entry box as an object of the module: its member table bound, and its events raised.
#include "server/tavitext_object.h"

#include "common/variant_convert.h"
#include "popups/popup_forms.h"
#include "server/guids.h"

namespace taviform::server {

using namespace com;

// Binds the entry box's member table to the module's object and passes the box's events on to the
// sinks. The constructor advises this object on the control, so the control's events arrive at the
// event methods below. These box their arguments in Variants, fire the matching event of the table
// and copy the values back into the control's references. The destructor ends the subscription.
TaviTextObject::TaviTextObject()
    : ControlObject({CLSID_TaviText, type_index::_TaviText, type_index::__TaviText,
                     {CLSID_Behaviour, CLSID_Validation, CLSID_StockColorPage, CLSID_StockFontPage}},
                    calls_of(tavi_text_table.members()))
{
    // The pop-up forms serve every TaviText of the process; installed before a first click.
    install_popup_forms();
    control().advise(this);
}

TaviTextObject::~TaviTextObject()
{
    // The destructor body runs before the base class is destroyed, so control() can still be
    // reached; without this step the control would keep a pointer to an object that is gone.
    control().unadvise(this);
}

void TaviTextObject::fire_plain(TaviTextEvent event)
{
    std::vector<Variant> args;
    fire(tavi_text_table.event(event), args);
}

void TaviTextObject::fire_key(TaviTextEvent event, int16_t& KeyCode, int16_t& Shift)
{
    std::vector<Variant> args{Variant(KeyCode), Variant(Shift)};
    fire(tavi_text_table.event(event), args);
    // The Variants hold copies, so a sink's change reaches the control only through these two
    // lines: a KeyCode of 13 that a sink sets to 0 goes back as 0.
    KeyCode = CInt(args[0]);
    Shift = CInt(args[1]);
}

void TaviTextObject::fire_mouse(TaviTextEvent event, int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    std::vector<Variant> args{Variant(Button), Variant(Shift), Variant(X), Variant(Y)};
    fire(tavi_text_table.event(event), args);
    Button = CInt(args[0]);
    Shift = CInt(args[1]);
    // The coordinates are floats and go back through CSng; CInt would round their fractions away.
    X = CSng(args[2]);
    Y = CSng(args[3]);
}

void TaviTextObject::Change() { fire_plain(TaviTextEvent::Change); }
void TaviTextObject::Click() { fire_plain(TaviTextEvent::Click); }
void TaviTextObject::DblClick() { fire_plain(TaviTextEvent::DblClick); }
void TaviTextObject::KeyDown(int16_t& KeyCode, int16_t& Shift) { fire_key(TaviTextEvent::KeyDown, KeyCode, Shift); }

void TaviTextObject::KeyPress(int16_t& KeyAscii)
{
    std::vector<Variant> args{Variant(KeyAscii)};
    fire(tavi_text_table.event(TaviTextEvent::KeyPress), args);
    KeyAscii = CInt(args[0]);
}

void TaviTextObject::KeyUp(int16_t& KeyCode, int16_t& Shift) { fire_key(TaviTextEvent::KeyUp, KeyCode, Shift); }

void TaviTextObject::MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    fire_mouse(TaviTextEvent::MouseDown, Button, Shift, X, Y);
}

void TaviTextObject::MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    fire_mouse(TaviTextEvent::MouseMove, Button, Shift, X, Y);
}

void TaviTextObject::MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    fire_mouse(TaviTextEvent::MouseUp, Button, Shift, X, Y);
}

void TaviTextObject::Paint() { fire_plain(TaviTextEvent::Paint); }
void TaviTextObject::DataError() { fire_plain(TaviTextEvent::DataError); }
void TaviTextObject::ButtonClick() { fire_plain(TaviTextEvent::ButtonClick); }

}  // namespace taviform::server
