// Calling IDispatch::Invoke from tests: arguments in declaration order, the result and exception owned.
#pragma once

#include <memory>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/variant_bridge.h"

namespace taviform::com::testing {

// Calls IDispatch::Invoke with arguments given in declaration order; a put passes its value as the
// named DISPID_PROPERTYPUT argument, as Automation callers do.
struct Invocation {
    HRESULT hr = S_OK;
    ScopedVariant result;
    EXCEPINFO exception{};
    UINT arg_error = 0xFFFF;

    ~Invocation()
    {
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
};

inline std::unique_ptr<Invocation> invoke(IDispatch& object, DISPID id, WORD flags, std::vector<VARIANT> args = {})
{
    auto call = std::make_unique<Invocation>();
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID put_name = DISPID_PROPERTYPUT;
    const bool is_put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), is_put ? &put_name : nullptr,
                      static_cast<UINT>(reversed.size()), is_put ? 1u : 0u};
    call->hr = object.Invoke(id, IID_NULL, 0x0409, flags, &params, call->result.get(), &call->exception,
                             &call->arg_error);
    return call;
}

// A VARIANT that owns nothing (no text, no object), so that it needs no clearing.
inline VARIANT by_value(const Variant& value)
{
    VARIANT v;
    value_to_variant(value, v);
    return v;
}

}  // namespace taviform::com::testing
