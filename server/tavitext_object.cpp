// The entry box's bindings from its dispatch interface to the control, and its events.
#include "server/tavitext_object.h"

#include "common/variant_convert.h"
#include "platform/com/variant_bridge.h"
#include "popups/popup_forms.h"
#include "server/font_object.h"
#include "server/guids.h"

namespace taviform::server {

using namespace com;

namespace {

// The keys the entry box saves, in its order.
constexpr SavedKey tavitext_keys[] = {
    {u"BackColor"}, {u"BorderStyle"}, {u"Enabled"}, {u"Font", true}, {u"Locked"}, {u"MaxLength"},
    {u"MousePointer"}, {u"SelLength"}, {u"SelStart"}, {u"SelText"}, {u"Text"}, {u"Value"},
    {u"Data_Type"}, {u"Max"}, {u"Min"}, {u"SQL_Phrase"}, {u"SQL_Value"}, {u"On_Entry"},
    {u"ErrBackColor"}, {u"ErrForeColor"}, {u"DataOK"}, {u"DisplayFormat"}, {u"AutoComplete"},
    {u"ToolTipText"}, {u"Show_Time"}, {u"MsgError"}, {u"LimitToList"}, {u"ShowErrors"},
    {u"Button_Style"}, {u"ListIndex"}, {u"Required"}, {u"ForeColor"},
};

using Binding = MemberBinding<TaviTextObject>;
using O = TaviTextObject;

// An OLE colour travels through Invoke as the I4 of its bits.
Variant colour(Colour value)
{
    return Variant(static_cast<int32_t>(value));
}

Colour colour_of(const Variant& value)
{
    return static_cast<Colour>(value.i4());
}

Variant font_object(const Font& font)
{
    return Variant(object_ref(make_com<FontObject>(font)->unknown()));
}

// Nothing or an object without the font properties is no font: error 380.
Font font_argument(const Variant& value)
{
    const auto font = font_of(interface_of(value.object()).get());
    if (!font)
        raise_error(error::InvalidPropertyValue);
    return *font;
}

Variant none()
{
    return Variant();
}

}  // namespace

TaviTextObject::TaviTextObject()
    : ControlObject({CLSID_TaviText, type_index::_TaviText, type_index::__TaviText, tavitext_keys,
                     {CLSID_Behaviour, CLSID_Validation, CLSID_StockColorPage, CLSID_StockFontPage}},
                    binding_table())
{
    // The pop-up forms serve every TaviText of the process; installed before a first click.
    install_popup_forms();
    control().advise(this);
}

TaviTextObject::~TaviTextObject()
{
    control().unadvise(this);
}

std::span<const Binding> TaviTextObject::binding_table()
{
    static const Binding bindings[] = {
        {0x60030027, INVOKE_FUNC, [](O& o, CallArgs& a) { return o.control().c2asd(a[0]); }},
        {0x60030028, INVOKE_FUNC, [](O& o, CallArgs& a) { return o.control().Check_List(a[0]); }},
        {0x60030029, INVOKE_FUNC, [](O& o, CallArgs& a) { return o.control().Check_MinMax(a[0]); }},
        {0x6003002A, INVOKE_FUNC, [](O& o, CallArgs&) { o.control().Format_Display(); return none(); }},
        {0x6003002B, INVOKE_FUNC, [](O& o, CallArgs&) { o.control().Set_Buttons(); return none(); }},
        {0x68030026, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Alignment()); }},
        {0x68030025, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Appearance()); }},
        {0x68030024, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return colour(o.control().get_BackColor()); }},
        {0x68030024, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_BackColor(colour_of(a[0])); return none(); }},
        {0x68030023, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_BorderStyle()); }},
        {0x68030023, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_BorderStyle(a[0].i2()); return none(); }},
        {0x68030022, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Enabled()); }},
        {0x68030022, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Enabled(a[0].boolean()); return none(); }},
        {DISPID_FONT, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return font_object(o.control().get_Font()); }},
        {DISPID_FONT, INVOKE_PROPERTYPUTREF, [](O& o, CallArgs& a) { o.control().putref_Font(font_argument(a[0])); return none(); }},
        {0x68030021, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Locked()); }},
        {0x68030021, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Locked(a[0].boolean()); return none(); }},
        {0x68030020, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_MaxLength()); }},
        {0x68030020, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_MaxLength(a[0].i4()); return none(); }},
        {0x6803001F, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_MousePointer()); }},
        {0x6803001F, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_MousePointer(a[0].i2()); return none(); }},
        {0x6003003D, INVOKE_FUNC, [](O& o, CallArgs&) { o.control().Refresh(); return none(); }},
        {0x6803001E, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_ScrollBars()); }},
        {0x6803001D, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_SelLength()); }},
        {0x6803001D, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_SelLength(a[0].i4()); return none(); }},
        {0x6803001C, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_SelStart()); }},
        {0x6803001C, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_SelStart(a[0].i4()); return none(); }},
        {0x6803001B, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_SelText()); }},
        {0x6803001B, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_SelText(a[0].text()); return none(); }},
        {0x6803001A, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Text()); }},
        {0x6803001A, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Text(a[0].text()); return none(); }},
        {0x68030019, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return o.control().get_Value(); }},
        {0x68030019, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Value(a[0]); return none(); }},
        {0x68030018, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Data_Type()); }},
        {0x68030018, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Data_Type(a[0].i2()); return none(); }},
        {0x68030017, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return o.control().get_Max(); }},
        {0x68030017, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Max(a[0]); return none(); }},
        {0x68030016, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return o.control().get_Min(); }},
        {0x68030016, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Min(a[0]); return none(); }},
        {0x68030015, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_SQL_Phrase()); }},
        {0x68030015, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_SQL_Phrase(a[0].text()); return none(); }},
        {0x68030014, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_SQL_Value()); }},
        {0x68030014, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_SQL_Value(a[0].text()); return none(); }},
        {0x68030013, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_On_Entry()); }},
        {0x68030013, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_On_Entry(a[0].i2()); return none(); }},
        {0x68030012, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return colour(o.control().get_ErrBackColor()); }},
        {0x68030012, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_ErrBackColor(colour_of(a[0])); return none(); }},
        {0x68030011, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return colour(o.control().get_ErrForeColor()); }},
        {0x68030011, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_ErrForeColor(colour_of(a[0])); return none(); }},
        {0x68030010, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_DataOK()); }},
        {0x68030010, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_DataOK(a[0].boolean()); return none(); }},
        {0x6803000F, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_DisplayFormat()); }},
        {0x6803000F, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_DisplayFormat(a[0].text()); return none(); }},
        {0x6803000E, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_MultiLine()); }},
        {0x6803000D, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_AutoComplete()); }},
        {0x6803000D, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_AutoComplete(a[0].boolean()); return none(); }},
        {0x60030041, INVOKE_FUNC, [](O& o, CallArgs&) { return o.control().SetError(); }},
        {0x6803000C, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_ToolTipText()); }},
        {0x6803000C, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_ToolTipText(a[0].text()); return none(); }},
        {0x6803000B, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Show_Time()); }},
        {0x6803000B, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Show_Time(a[0].boolean()); return none(); }},
        {0x6803000A, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_MsgError()); }},
        {0x6803000A, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_MsgError(a[0].text()); return none(); }},
        {0x68030009, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_LimitToList()); }},
        {0x68030009, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_LimitToList(a[0].boolean()); return none(); }},
        {0x68030008, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_ShowErrors()); }},
        {0x68030008, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_ShowErrors(a[0].boolean()); return none(); }},
        {0x68030007, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Button_Style()); }},
        {0x68030007, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Button_Style(a[0].i2()); return none(); }},
        {0x60030042, INVOKE_FUNC, [](O& o, CallArgs& a) { o.control().AddItem(a[0], a[1]); return none(); }},
        {0x60030043, INVOKE_FUNC, [](O& o, CallArgs&) { o.control().Clear(); return none(); }},
        {0x68030006, INVOKE_PROPERTYGET, [](O& o, CallArgs& a) { return Variant(o.control().get_ItemData(a[0].i2())); }},
        {0x68030006, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_ItemData(a[0].i2(), a[1].i4()); return none(); }},
        {0x68030005, INVOKE_PROPERTYGET, [](O& o, CallArgs& a) { return Variant(o.control().get_List(a[0].i2())); }},
        {0x68030005, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_List(a[0].i2(), a[1].text()); return none(); }},
        {0x68030004, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_ListCount()); }},
        {0x68030003, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_ListIndex()); }},
        {0x68030003, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_ListIndex(a[0].i2()); return none(); }},
        {0x68030002, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_NewIndex()); }},
        {0x68030001, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return Variant(o.control().get_Required()); }},
        {0x68030001, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_Required(a[0].boolean()); return none(); }},
        {0x68030000, INVOKE_PROPERTYGET, [](O& o, CallArgs&) { return colour(o.control().get_ForeColor()); }},
        {0x68030000, INVOKE_PROPERTYPUT, [](O& o, CallArgs& a) { o.control().put_ForeColor(colour_of(a[0])); return none(); }},
    };
    return bindings;
}

void TaviTextObject::fire_plain(DISPID event)
{
    std::vector<Variant> args;
    fire(event, args);
}

void TaviTextObject::fire_key(DISPID event, int16_t& KeyCode, int16_t& Shift)
{
    std::vector<Variant> args{Variant(KeyCode), Variant(Shift)};
    fire(event, args);
    KeyCode = CInt(args[0]);
    Shift = CInt(args[1]);
}

void TaviTextObject::fire_mouse(DISPID event, int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    std::vector<Variant> args{Variant(Button), Variant(Shift), Variant(X), Variant(Y)};
    fire(event, args);
    Button = CInt(args[0]);
    Shift = CInt(args[1]);
    X = CSng(args[2]);
    Y = CSng(args[3]);
}

void TaviTextObject::Change() { fire_plain(1); }
void TaviTextObject::Click() { fire_plain(2); }
void TaviTextObject::DblClick() { fire_plain(3); }
void TaviTextObject::KeyDown(int16_t& KeyCode, int16_t& Shift) { fire_key(4, KeyCode, Shift); }

void TaviTextObject::KeyPress(int16_t& KeyAscii)
{
    std::vector<Variant> args{Variant(KeyAscii)};
    fire(5, args);
    KeyAscii = CInt(args[0]);
}

void TaviTextObject::KeyUp(int16_t& KeyCode, int16_t& Shift) { fire_key(6, KeyCode, Shift); }
void TaviTextObject::MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y) { fire_mouse(7, Button, Shift, X, Y); }
void TaviTextObject::MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y) { fire_mouse(8, Button, Shift, X, Y); }
void TaviTextObject::MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y) { fire_mouse(9, Button, Shift, X, Y); }
void TaviTextObject::Paint() { fire_plain(10); }
void TaviTextObject::DataError() { fire_plain(11); }
void TaviTextObject::ButtonClick() { fire_plain(12); }

}  // namespace taviform::server
