// Late-bound calls through IDispatch by member name.
#include "platform/container/embedding/dispatch_call.h"

#include "platform/com/bstr.h"
#include "platform/com/variant_bridge.h"

namespace taviform::com {
namespace {

// The VARIANTs of one call, in Automation's reverse order, freed when the call is done.
class CallArguments {
public:
    CallArguments(const std::vector<Variant>& args, ArgPassing passing) : m_values(args.size()), m_refs(args.size())
    {
        // All values are initialised up front because the destructor clears every slot.
        for (VARIANT& value : m_values)
            VariantInit(&value);
        for (size_t i = 0; i < args.size(); ++i) {
            // Automation wants the last argument first: of three arguments, number 0 goes to slot
            // 2 and number 2 to slot 0.
            const size_t slot = args.size() - 1 - i;
            if (const HRESULT hr = value_to_variant(args[i], m_values[slot]); FAILED(hr))
                throw AutomationError(error_number_of(hr));
            m_refs[slot].vt = VT_BYREF | VT_VARIANT;
            // Points into m_values, which gets its full size in the initialiser list and must
            // never be resized, or these pointers would dangle.
            m_refs[slot].pvarVal = &m_values[slot];
        }
        m_is_by_reference = passing == ArgPassing::ByReference;
    }
    // A copy would clear the same VARIANTs a second time, and its references would still point
    // into the original.
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;
    ~CallArguments()
    {
        // Only the values own anything; the entries of m_refs merely point at them.
        for (VARIANT& value : m_values)
            VariantClear(&value);
    }

    VARIANTARG* data() { return m_is_by_reference ? m_refs.data() : m_values.data(); }
    UINT count() const { return static_cast<UINT>(m_values.size()); }
    // The arguments as the member left them, in call order.
    void read_back(std::vector<Variant>& args) const
    {
        // Members write through the references into m_values, so the results are read from there
        // with the order reversed again. A value that has no Variant form leaves the caller's
        // argument as it was.
        for (size_t i = 0; i < args.size(); ++i) {
            Variant value;
            if (SUCCEEDED(variant_to_value(m_values[args.size() - 1 - i], value)))
                args[i] = std::move(value);
        }
    }

private:
    std::vector<VARIANT> m_values;
    std::vector<VARIANT> m_refs;
    bool m_is_by_reference = false;
};

// Frees the strings of an EXCEPINFO when the call is done.
struct ExceptionInfo {
    EXCEPINFO info{};
    ExceptionInfo(const ExceptionInfo&) = delete;
    ExceptionInfo& operator=(const ExceptionInfo&) = delete;
    ExceptionInfo() = default;
    ~ExceptionInfo()
    {
        // SysFreeString accepts null, so fields that the member didn't fill need no test.
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
    }
};

[[noreturn]] void raise_failure(HRESULT hr, ExceptionInfo& exception)
{
    if (hr == DISP_E_EXCEPTION) {
        EXCEPINFO& info = exception.info;
        // A member may put off filling in its error details; this callback completes them and must
        // run before any field is read.
        if (info.pfnDeferredFillIn != nullptr)
            info.pfnDeferredFillIn(&info);
        // An EXCEPINFO gives its error either as a plain number in wCode or as a result in scode,
        // so scode counts only when wCode is 0.
        const int32_t number = info.wCode != 0 ? info.wCode : error_number_of(info.scode);
        Text description = bstr_text(info.bstrDescription);
        throw AutomationError(number, description.empty() ? standard_description(number) : description,
                              bstr_text(info.bstrSource));
    }
    const int32_t number = error_number_of(hr);
    throw AutomationError(number, standard_description(number));
}

}  // namespace

int32_t error_number_of(HRESULT hr)
{
    const auto bits = static_cast<uint32_t>(hr);
    // Control errors carry their number in the low 16 bits: 0x800A01B6 gives 0x01B6, which is 438.
    if ((bits & 0xFFFF0000u) == 0x800A0000u)
        return static_cast<int32_t>(bits & 0xFFFFu);
    switch (hr) {
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND:
        return error::MemberNotSupported;
    case DISP_E_TYPEMISMATCH:
    case DISP_E_BADVARTYPE:
        return error::TypeMismatch;
    case DISP_E_OVERFLOW:
        return error::Overflow;
    case DISP_E_BADINDEX:
        return error::SubscriptOutOfRange;
    case DISP_E_PARAMNOTOPTIONAL:
        return error::ArgumentNotOptional;
    case DISP_E_BADPARAMCOUNT:
    case DISP_E_PARAMNOTFOUND:
    case DISP_E_NONAMEDARGS:
        return error::WrongArgumentCount;
    case E_INVALIDARG:
        return error::InvalidProcedureCall;
    case E_NOINTERFACE:
        return 430;  // class does not support Automation or the expected interface
    case E_OUTOFMEMORY:
        return 7;
    default:
        return hr;
    }
}

std::optional<DISPID> member_id(IDispatch* object, std::string_view name)
{
    UniqueBstr bstr(make_bstr(to_text(name)));
    LPOLESTR names[] = {bstr.get()};
    DISPID id = DISPID_UNKNOWN;
    // Any failure counts as a missing member, not just DISP_E_UNKNOWNNAME.
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id)))
        return std::nullopt;
    return id;
}

Variant invoke_member(IDispatch* object, DISPID id, WORD flags, std::vector<Variant>& args, ArgPassing passing)
{
    CallArguments arguments(args, passing);
    // A put must pass its new value as an argument named DISPID_PROPERTYPUT. Named arguments come
    // first in the array, and the reversed order has already placed the last of `args` in slot 0,
    // so a put needs at least one argument.
    DISPID put_id = DISPID_PROPERTYPUT;
    const bool is_put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS params{arguments.data(), is_put ? &put_id : nullptr, arguments.count(), is_put ? 1u : 0u};
    ScopedVariant result;
    ExceptionInfo exception;
    UINT arg_error = 0;
    // A put has no result, so none is asked for.
    const HRESULT hr = object->Invoke(id, IID_NULL, 0x0409, flags, &params, is_put ? nullptr : result.get(),
                                      &exception.info, &arg_error);
    // The raised error holds its own texts, so the EXCEPINFO strings can be freed while the
    // exception unwinds this function. The caller's arguments stay unchanged on this path.
    if (FAILED(hr))
        raise_failure(hr, exception);
    // Done before the result is converted, so the caller sees the changed arguments even if that
    // conversion raises an error.
    if (passing == ArgPassing::ByReference)
        arguments.read_back(args);
    Variant value;
    if (const HRESULT converted = variant_to_value(*result, value); FAILED(converted))
        throw AutomationError(error_number_of(converted));
    return value;
}

const Text& MemberNames::of(DISPID id)
{
    // The returned reference stays valid while this object lives: entries are never removed, and
    // an unordered_map keeps its elements in place when it grows.
    if (const auto found = m_names.find(id); found != m_names.end())
        return found->second;
    BSTR name = nullptr;
    UINT count = 0;
    Text text;
    if (m_info && SUCCEEDED(m_info->GetNames(id, &name, 1, &count)) && count > 0)
        text = bstr_text(name);
    else
        text = to_text(std::to_string(id));
    SysFreeString(name);
    // The number used in place of a missing name is kept too, so the type information isn't asked
    // again for that member.
    return m_names.emplace(id, std::move(text)).first->second;
}

}  // namespace taviform::com
