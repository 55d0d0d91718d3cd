// The single PopUpContext of the process.
#include "popups/popup_context.h"

namespace taviform {

PopUpContext& popup_context()
{
    static PopUpContext context;
    return context;
}

}  // namespace taviform
