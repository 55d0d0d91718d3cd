// Late-bound property get and put by name through IDispatch, with failures as Automation errors.
#pragma once

#include "common/automation_error.h"
#include "common/variant.h"
#include "platform/com/com_object.h"

namespace taviform {

// The Automation error that a failed IDispatch call stands for: the number and description of an
// exception the member raised (DISP_E_EXCEPTION), else the number of a control-facility HRESULT,
// else the standard error of a dispatch failure (type mismatch, overflow, member not found ...).
AutomationError error_of_call(com::HRESULT result, const com::EXCEPINFO* exception = nullptr);

// The DISPID of a member name; error 438 when the object has no member of that name.
com::DISPID member_id(com::IDispatch& object, TextView name);

// Reads a property by name; a failure is raised as its Automation error.
Variant get_property(com::IDispatch& object, TextView name);
// Sets a property by name (a put, or a putref for an object value); a failure is raised.
void put_property(com::IDispatch& object, TextView name, const Variant& value);

}  // namespace taviform
