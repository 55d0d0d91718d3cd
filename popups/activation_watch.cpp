// The activation watch shared by the value-list and date pop-ups.
#include "popups/activation_watch.h"

#include "platform/ui/form.h"
#include "platform/user32/user32.h"

namespace taviform {

bool has_lost_activation(const Form& popup)
{
    if (GetActiveWindow() == popup.handle())
        return false;
    const bool is_box_over_popup = popup.is_active();
    return !is_box_over_popup;
}

}  // namespace taviform
