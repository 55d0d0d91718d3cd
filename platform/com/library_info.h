// What the library says of itself: its release and what each result it gives means.
#pragma once

#include "platform/com/types.h"

namespace taviform::com {

// A few English words for a result the runtime, a module or a control gives ("no such
// interface", "Invalid property value" for the Automation error 380); null for any other code.
const char* hresult_meaning(HRESULT result);

}  // namespace taviform::com

TAVIFORM_EXPORT const char* taviform_version();
TAVIFORM_EXPORT const char* taviform_error_text(taviform::com::HRESULT result);
