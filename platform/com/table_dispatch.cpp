// Invoke and GetIDsOfNames answered from a type description.
#include "platform/com/table_dispatch.h"

#include <cmath>
#include <optional>

#include "common/colour.h"
#include "common/variant_convert.h"
#include "platform/com/bstr.h"
#include "platform/com/variant_bridge.h"

namespace taviform::com {

namespace {

// Carries out an Invoke call from a member's description. dispatch_invoke finds the member,
// chooses its accessor from the flags and looks up the bound call; call_member then maps the
// caller's arguments to parameters, converts them, makes the call, writes by-reference arguments
// back and stores the result. The Slots filled by assign_slots are what both the conversion and
// the write-back read, so it has to run first. coerce_value does the conversion in both
// directions, with colours handled apart because they are checked as numbers.
HRESULT coerce_colour(const Variant& value, Variant& converted)
{
    const double number = CDbl(value);
    const auto colour = colour_from_number(number);
    // A whole number that is no colour counts as out of range, a number with a fraction as the
    // wrong type.
    if (!colour)
        return std::nearbyint(number) == number ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
    // The cast keeps the bits: 0x80000005 becomes the I4 -2147483643.
    converted = Variant(static_cast<int32_t>(*colour));
    return S_OK;
}

}  // namespace

// Failed conversions throw AutomationError, also from within coerce_colour, and the catch turns
// the error number into an HRESULT, so callers only have to test the return value.
HRESULT coerce_value(const Variant& value, ValueType type, Variant& converted)
{
    try {
        switch (type) {
        case ValueType::Void:
        case ValueType::Variant: converted = value; return S_OK;
        case ValueType::OleColor: return coerce_colour(value, converted);
        case ValueType::Font:
        case ValueType::Dispatch:
        case ValueType::Unknown:
            // Object types are never converted from plain values. Only being an object is checked
            // here, not which interface it offers.
            if (value.type() != VarType::Object)
                return DISP_E_TYPEMISMATCH;
            converted = value;
            return S_OK;
        default:
            converted = convert_to(value, static_cast<VarType>(variant_type_of(type)));
            return S_OK;
        }
    } catch (const AutomationError& e) {
        return conversion_failure(e.number());
    }
}

namespace {

// The accessor that the Invoke flags ask for, if the member has it.
std::optional<INVOKEKIND> chosen_kind(const MemberDesc& member, WORD flags)
{
    // Put flags are tested first and win over get or method flags. With both put flags set, a
    // member that has a putref gets that, and otherwise its put is used.
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
        if ((flags & DISPATCH_PROPERTYPUTREF) != 0 && member.has_putref())
            return INVOKE_PROPERTYPUTREF;
        if ((flags & DISPATCH_PROPERTYPUT) != 0 && member.has_put())
            return INVOKE_PROPERTYPUT;
        return std::nullopt;
    }
    if (member.access == Access::Method)
        return (flags & DISPATCH_METHOD) != 0 ? std::optional(INVOKE_FUNC) : std::nullopt;
    // A property also answers the method flag, because a caller may not know whether a name with
    // arguments is a method call or a property read.
    if ((flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0)
        return INVOKE_PROPERTYGET;
    return std::nullopt;
}

// Which VARIANT of rgvarg feeds each parameter (-1: not passed).
struct Slots {
    std::vector<int> of_param;
};

// Maps parameters to rgvarg indexes. The named arguments stand first in rgvarg and the positional
// ones follow in reverse order. With three parameters and two positional arguments, parameter 0
// takes rgvarg[1], parameter 1 takes rgvarg[0] and parameter 2 stays -1.
HRESULT assign_slots(const std::vector<ParamDesc>& params, INVOKEKIND kind, const DISPPARAMS& dp, Slots& slots)
{
    slots.of_param.assign(params.size(), -1);
    const UINT named = dp.cNamedArgs;
    if (named > dp.cArgs || (named > 0 && dp.rgdispidNamedArgs == nullptr))
        return E_INVALIDARG;
    // Wraps around for a method without parameters, but is used only for puts, where call_params
    // has added at least the value parameter.
    const size_t value_index = params.size() - 1;
    UINT positional = dp.cArgs - named;
    // A put without the named value argument takes its value from the last argument passed.
    if (is_put(kind) && named == 0 && positional > 0) {
        // Being last, the value is at index 0. For one index and a value, both positional, the
        // value parameter gets slot 0 and the index slot 1.
        slots.of_param[value_index] = 0;
        --positional;
    }
    // The value parameter of a put is left out, so neither a surplus positional argument nor a
    // parameter number can reach it.
    const size_t positional_params = is_put(kind) ? params.size() - 1 : params.size();
    if (positional > positional_params)
        return DISP_E_BADPARAMCOUNT;
    for (UINT j = 0; j < positional; ++j)
        slots.of_param[j] = static_cast<int>(dp.cArgs - 1 - j);
    for (UINT k = 0; k < named; ++k) {
        const DISPID name = dp.rgdispidNamedArgs[k];
        size_t target = 0;
        if (name == DISPID_PROPERTYPUT && is_put(kind))
            target = value_index;
        else if (name >= 0 && static_cast<size_t>(name) < positional_params)
            target = static_cast<size_t>(name);
        else
            return DISP_E_PARAMNOTFOUND;
        // The parameter was already filled, by position or by an earlier name.
        if (slots.of_param[target] != -1)
            return DISP_E_PARAMNOTFOUND;
        slots.of_param[target] = static_cast<int>(k);
    }
    return S_OK;
}

bool is_missing_marker(const Variant& value)
{
    return value.is_missing();
}

// Converts each passed argument to its parameter's type; sets arg_error to the failing one.
HRESULT convert_arguments(const std::vector<ParamDesc>& params, const Slots& slots, const DISPPARAMS& dp,
                          CallArgs& args, UINT* arg_error)
{
    // Every parameter starts as missing, so optional ones that are skipped below need no further
    // step.
    args.values.assign(params.size(), Variant::missing());
    for (size_t i = 0; i < params.size(); ++i) {
        const int slot = slots.of_param[i];
        if (slot < 0) {
            if (!params[i].is_optional)
                return DISP_E_BADPARAMCOUNT;
            continue;
        }
        Variant passed;
        HRESULT hr = variant_to_value(dp.rgvarg[slot], passed);
        // The caller may pass the missing marker explicitly. That counts as not passed for an
        // optional parameter, and is an error at this argument for a required one.
        if (SUCCEEDED(hr) && is_missing_marker(passed)) {
            if (!params[i].is_optional)
                hr = DISP_E_PARAMNOTOPTIONAL;
            else
                continue;
        }
        if (SUCCEEDED(hr))
            hr = coerce_value(passed, params[i].type, args.values[i]);
        if (FAILED(hr)) {
            // The index reported is the position in rgvarg, not the parameter's number.
            if (arg_error != nullptr)
                *arg_error = static_cast<UINT>(slot);
            return hr == DISP_E_BADVARTYPE ? DISP_E_TYPEMISMATCH : hr;
        }
    }
    return S_OK;
}

// Writes the by-reference arguments back to the caller's references.
HRESULT write_back(const std::vector<ParamDesc>& params, const Slots& slots, const DISPPARAMS& dp,
                   const CallArgs& args, UINT* arg_error)
{
    // Skips what was not passed, is not declared by reference or came as a plain value. A failure
    // stops the loop, and references written before it keep their new values.
    for (size_t i = 0; i < params.size(); ++i) {
        const int slot = slots.of_param[i];
        if (slot < 0 || !params[i].is_by_reference || (dp.rgvarg[slot].vt & VT_BYREF) == 0)
            continue;
        if (const HRESULT hr = store_through_reference(args.values[i], dp.rgvarg[slot]); FAILED(hr)) {
            if (arg_error != nullptr)
                *arg_error = static_cast<UINT>(slot);
            return hr;
        }
    }
    return S_OK;
}

void fill_exception(EXCEPINFO* exception, const AutomationError& error, TextView source)
{
    if (exception == nullptr)
        return;
    *exception = EXCEPINFO{};
    // The caller's source name stands in when the error carries none.
    exception->bstrSource = make_bstr(error.source().empty() ? source : TextView(error.source()));
    exception->bstrDescription = make_bstr(error.shown_description());
    exception->scode = hresult_from_error_number(error.number());
}

// Converts into locals first, so the caller's VARIANT changes only when both conversions have
// succeeded. Without a result pointer, or for a Void member, the returned value is dropped and the
// call still succeeds.
HRESULT store_result(const Variant& value, ValueType type, VARIANT* result)
{
    if (result == nullptr || type == ValueType::Void)
        return S_OK;
    Variant converted;
    if (const HRESULT hr = coerce_value(value, type, converted); FAILED(hr))
        return hr;
    VARIANT out;
    if (const HRESULT hr = value_to_variant(converted, out); FAILED(hr))
        return hr;
    // coerce_value gave the colour as an I4; only the type code changes here, the 32 bits stay the
    // same.
    if (type == ValueType::OleColor)
        out.vt = VT_UI4;
    // VariantClear needs an initialised VARIANT, which dispatch_invoke provides through
    // VariantInit.
    VariantClear(result);
    *result = out;
    return S_OK;
}

// Converts, calls and writes back; an Automation error from the member becomes DISP_E_EXCEPTION.
HRESULT call_member(const MemberDesc& member, INVOKEKIND kind, const MemberCall& call, const DISPPARAMS& dp,
                    VARIANT* result, EXCEPINFO* exception, UINT* arg_error, TextView source)
{
    const std::vector<ParamDesc> params = call_params(member, kind);
    Slots slots;
    if (const HRESULT hr = assign_slots(params, kind, dp, slots); FAILED(hr))
        return hr;
    CallArgs args;
    if (const HRESULT hr = convert_arguments(params, slots, dp, args, arg_error); FAILED(hr))
        return hr;
    Variant returned;
    // Only AutomationError is handled here; anything else thrown leaves for the guarded call in
    // dispatch_invoke. After an error from the member, no by-reference argument is written back.
    try {
        returned = call(args);
    } catch (const AutomationError& error) {
        fill_exception(exception, error, source);
        return DISP_E_EXCEPTION;
    }
    if (const HRESULT hr = write_back(params, slots, dp, args, arg_error); FAILED(hr))
        return hr;
    // A put has no result, so the caller's VARIANT stays empty.
    return is_put(kind) ? S_OK : store_result(returned, member.type, result);
}

}  // namespace

HRESULT dispatch_invoke(const MemberIndex& members, const MemberLookup& lookup, DISPID id, WORD flags,
                        DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* arg_error,
                        TextView source)
{
    const MemberDesc* member = members.find(id);
    if (member == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    const auto kind = chosen_kind(*member, flags);
    if (!kind)
        return DISP_E_MEMBERNOTFOUND;
    // The description may list an accessor that the object does not bind; the caller then sees the
    // same error as for an unknown DISPID.
    const MemberCall call = lookup(id, *kind);
    if (!call)
        return DISP_E_MEMBERNOTFOUND;
    // A null params pointer is treated as a call with zero arguments.
    static const DISPPARAMS no_arguments{};
    const DISPPARAMS& dp = params ? *params : no_arguments;
    if (dp.cArgs > 0 && dp.rgvarg == nullptr)
        return E_INVALIDARG;
    // Done before anything that can fail in the call itself, so the result is empty when
    // conversion or the member fails. The earlier returns leave it untouched.
    if (result != nullptr)
        VariantInit(result);
    return guarded([&] { return call_member(*member, *kind, call, dp, result, exception, arg_error, source); });
}

}  // namespace taviform::com
