// Error information: this thread's error object (IErrorInfo in interfaces.h) and the exported
// functions that set and read it.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/interfaces.h"

namespace taviform::com {

// Sets this thread's error object from an exception's source and description, for `iid`.
void set_error_info(REFIID iid, TextView source, TextView description);
// Takes this thread's error object, as GetErrorInfo does, and gives its description; empty when
// there is none.
Text take_error_description();

}  // namespace taviform::com

// CreateErrorInfo gives a new, empty error object; SetErrorInfo replaces this thread's error
// object (null clears it); GetErrorInfo hands it over and clears it, S_FALSE when there is none.
TAVIFORM_EXPORT taviform::com::HRESULT CreateErrorInfo(taviform::com::ICreateErrorInfo** info);
TAVIFORM_EXPORT taviform::com::HRESULT SetErrorInfo(taviform::com::ULONG reserved, taviform::com::IErrorInfo* info);
TAVIFORM_EXPORT taviform::com::HRESULT GetErrorInfo(taviform::com::ULONG reserved, taviform::com::IErrorInfo** info);
