// The entry box as an object of the module: its member table bound, and its events raised.
#include "server/tavitext_object.h"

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

}  // namespace taviform::server
