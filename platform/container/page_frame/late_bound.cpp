// Property get and put by name over IDispatch::GetIDsOfNames and IDispatch::Invoke.
#include "platform/container/page_frame/late_bound.h"

#include "platform/com/bstr.h"
#include "platform/com/variant_bridge.h"

namespace taviform {

using namespace com;

namespace {

// Gets or sets a property in two steps: member_id resolves the name to a DISPID, then Invoke is
// called with it. A failed HRESULT from either step, or from converting a result, goes through
// error_of_call, which makes one AutomationError of it and, for Invoke, of the exception record.
// Nothing is cached, so each get or put asks the object for the DISPID again.
constexpr int32_t automation_error_number = 440;

// The number of a dispatch failure that did not come from the member itself.
int32_t number_of_dispatch_failure(HRESULT result)
{
    switch (result) {
    case DISP_E_TYPEMISMATCH: return error::TypeMismatch;
    case DISP_E_OVERFLOW: return error::Overflow;
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME: return error::MemberNotSupported;
    case DISP_E_PARAMNOTOPTIONAL: return error::ArgumentNotOptional;
    case DISP_E_BADPARAMCOUNT: return error::WrongArgumentCount;
    case DISP_E_BADINDEX: return error::SubscriptOutOfRange;
    default: return automation_error_number;
    }
}

bool is_control_facility(HRESULT result)
{
    // The upper half must be exactly 0x800A; the lower half is then the error number, so
    // 0x800A01B6 passes and gives 438.
    return (static_cast<uint32_t>(result) & 0xFFFF0000u) == 0x800A0000u;
}

// Frees the strings of an EXCEPINFO when the call is done with it.
struct ExceptionInfo {
    EXCEPINFO info{};
    ExceptionInfo() = default;
    // A copy would hold the same three strings and free them a second time.
    ExceptionInfo(const ExceptionInfo&) = delete;
    ExceptionInfo& operator=(const ExceptionInfo&) = delete;
    ~ExceptionInfo()
    {
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
};

void check(HRESULT result, const EXCEPINFO& exception)
{
    if (FAILED(result))
        throw error_of_call(result, &exception);
}

}  // namespace

AutomationError error_of_call(HRESULT result, const EXCEPINFO* exception)
{
    if (result == DISP_E_EXCEPTION && exception != nullptr) {
        // A nonzero wCode wins. Otherwise scode decides: 0x800A01A8 gives 424, and one outside the
        // control facility gives 440.
        const int32_t number = exception->wCode != 0 ? exception->wCode
                               : is_control_facility(exception->scode)
                                   ? static_cast<int32_t>(exception->scode & 0xFFFF)
                                   : automation_error_number;
        return AutomationError(number, bstr_text(exception->bstrDescription),
                               bstr_text(exception->bstrSource));
    }
    if (is_control_facility(result))
        return AutomationError(static_cast<int32_t>(result & 0xFFFF));
    const int32_t number = number_of_dispatch_failure(result);
    if (number == automation_error_number)
        return AutomationError(number, u"Automation error");
    return AutomationError(number);
}

DISPID member_id(IDispatch& object, TextView name)
{
    // GetIDsOfNames takes pointers to writable characters, so the view is copied into a Text of
    // its own.
    Text copy(name);
    LPOLESTR names[] = {copy.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT result = object.GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(result))
        throw error_of_call(result);
    return id;
}

Variant get_property(IDispatch& object, TextView name)
{
    const DISPID id = member_id(object, name);
    DISPPARAMS params{};
    ScopedVariant result;
    ExceptionInfo exception;
    // The record is passed to check by reference, so check sees what Invoke wrote into it even
    // though both stand in one argument list.
    check(object.Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, result.get(), &exception.info,
                        nullptr),
          exception.info);
    Variant value;
    if (const HRESULT converted = variant_to_value(*result, value); FAILED(converted))
        throw error_of_call(converted);
    return value;
}

void put_property(IDispatch& object, TextView name, const Variant& value)
{
    const DISPID id = member_id(object, name);
    ScopedVariant argument(value);
    // Automation expects the new value of a put as a named argument with this DISPID, hence one
    // argument of which one is named.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{argument.get(), &named, 1, 1};
    const WORD flags = value.type() == VarType::Object ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    ExceptionInfo exception;
    check(object.Invoke(id, IID_NULL, 0, flags, &params, nullptr, &exception.info, nullptr), exception.info);
}

}  // namespace taviform
