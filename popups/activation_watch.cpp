// The activation watch shared by the value-list and date pop-ups.
#include "popups/activation_watch.h"

#include "platform/ui/form.h"
#include "platform/user32/user32.h"

namespace taviform {

bool has_lost_activation(const Form& popup)
{
    if (GetActiveWindow() == popup.handle())
        return false;
    // Another window is in front: another form, or a box over the pop-up, which then stays the
    // active form beneath it.
    return !popup.is_active();
}

}  // namespace taviform
