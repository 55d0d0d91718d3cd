// Conversions between VARIANT and Variant, and the VARIANT functions of the runtime.
#include "platform/com/variant_bridge.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "common/variant_convert.h"
#include "platform/com/bstr.h"

namespace taviform::com {

// Moves values between the binary VARIANT and the C++ Variant, and builds the exported VARIANT
// functions on top of that. Reading goes through variant_to_value, which resolves references and
// hands plain values to direct_value; writing goes through value_to_variant or, for a caller's
// by-reference argument, store_through_reference. Type changes and indirect copies make the round
// trip through Variant. Ownership is manual: a filled VARIANT owns its string or interface
// reference until VariantClear, and replacements are built completely before the old content is
// cleared.
ObjectRef object_ref(IUnknown* object)
{
    if (object == nullptr)
        return nullptr;
    return std::make_shared<ComObjectRef>(ComPtr<IUnknown>(object));
}

ComPtr<IUnknown> interface_of(const ObjectRef& object)
{
    // The cast also yields null for an empty reference, so Nothing and an object without an
    // interface look alike here. Callers that must tell them apart test the ObjectRef itself.
    if (const auto* held = dynamic_cast<const ComObjectRef*>(object.get()))
        return held->object();
    return nullptr;
}

HRESULT conversion_failure(int32_t error_number)
{
    return error_number == error::Overflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
}

namespace {

// A whole number of a type that Variant lacks: I4 when it fits, R8 otherwise.
template<typename Integer>
Variant whole_number(Integer number)
{
    // An unsigned 3000000000 exceeds I4 and becomes R8. Beyond 2^53 a double can't hold every
    // integer, so 9007199254740993 arrives as 9007199254740992.
    if (std::in_range<int32_t>(number))
        return Variant(static_cast<int32_t>(number));
    return Variant(static_cast<double>(number));
}

// The value at the address of a by-reference VARIANT, for the base type.
HRESULT referenced_value(VARTYPE base, const void* at, Variant& value)
{
    VARIANT copy{};
    copy.vt = base;
    // The width follows the referenced type, because the caller's storage may end right after it:
    // a VT_I2 reference has only 2 bytes to read. The rest of the copy stays zero.
    const size_t width = base == VT_I1 || base == VT_UI1 ? 1
                         : base == VT_I2 || base == VT_UI2 || base == VT_BOOL ? 2
                         : base == VT_I4 || base == VT_UI4 || base == VT_R4 || base == VT_INT ||
                                 base == VT_UINT || base == VT_ERROR
                             ? 4
                             : 8;
    // Strings and objects were handled before this call, so the copy owns nothing and needs no
    // VariantClear.
    std::memcpy(&copy.llVal, at, width);
    return variant_to_value(copy, value);
}

HRESULT direct_value(const VARIANT& v, Variant& value)
{
    switch (v.vt) {
    case VT_EMPTY: value = Variant(); return S_OK;
    case VT_NULL: value = Variant::null(); return S_OK;
    case VT_I2: value = Variant(v.iVal); return S_OK;
    case VT_I4: value = Variant(static_cast<int32_t>(v.lVal)); return S_OK;
    case VT_R4: value = Variant(v.fltVal); return S_OK;
    case VT_R8: value = Variant(v.dblVal); return S_OK;
    case VT_CY: value = Variant(Currency::from_units(v.cyVal.int64)); return S_OK;
    case VT_DATE: value = Variant(Date{v.date}); return S_OK;
    case VT_BSTR: value = Variant(bstr_text(v.bstrVal)); return S_OK;
    // One case serves both types, since an IDispatch pointer is also an IUnknown pointer.
    case VT_DISPATCH:
    case VT_UNKNOWN: value = Variant(object_ref(v.punkVal)); return S_OK;
    case VT_ERROR: value = Variant::error(v.scode); return S_OK;
    // Any nonzero value counts as true, not just VARIANT_TRUE.
    case VT_BOOL: value = Variant(v.boolVal != 0); return S_OK;
    // bVal is unsigned, so the inner cast restores the sign: byte 0xFF gives -1 here but 255 as
    // VT_UI1.
    case VT_I1: value = Variant(static_cast<int16_t>(static_cast<int8_t>(v.bVal))); return S_OK;
    case VT_UI1: value = Variant(static_cast<int16_t>(v.bVal)); return S_OK;
    case VT_UI2: value = Variant(static_cast<int32_t>(v.uiVal)); return S_OK;
    case VT_UI4:
    case VT_UINT: value = whole_number(v.ulVal); return S_OK;
    case VT_INT: value = Variant(static_cast<int32_t>(v.intVal)); return S_OK;
    case VT_I8: value = whole_number(v.llVal); return S_OK;
    case VT_UI8: value = whole_number(static_cast<ULONGLONG>(v.llVal)); return S_OK;
    default: return DISP_E_BADVARTYPE;
    }
}

}  // namespace

HRESULT variant_to_value(const VARIANT& source, Variant& value)
{
    if ((source.vt & VT_BYREF) == 0)
        return direct_value(source, value);
    if (source.byref == nullptr)
        return E_POINTER;
    const VARTYPE base = source.vt & static_cast<VARTYPE>(~VT_BYREF);
    // The inner VARIANT may itself be a reference, which the recursion resolves in turn.
    if (base == VT_VARIANT)
        return variant_to_value(*source.pvarVal, value);
    if (base == VT_BSTR) {
        value = Variant(bstr_text(*source.pbstrVal));
        return S_OK;
    }
    if (base == VT_DISPATCH || base == VT_UNKNOWN) {
        value = Variant(object_ref(*source.ppunkVal));
        return S_OK;
    }
    // Flags left after removing VT_BYREF, such as VT_ARRAY, have no scalar to read, and Empty and
    // Null have no storage that could be referenced.
    if ((base & ~VT_TYPEMASK) != 0 || base == VT_EMPTY || base == VT_NULL)
        return DISP_E_BADVARTYPE;
    return referenced_value(base, source.byref, value);
}

HRESULT value_to_variant(const Variant& value, VARIANT& target)
{
    // The old content is overwritten, not released, so an owning target must be cleared first. The
    // zeroed state is VT_EMPTY, which is also what remains when an object is rejected below.
    target = VARIANT{};
    switch (value.type()) {
    case VarType::Empty: target.vt = VT_EMPTY; return S_OK;
    case VarType::Null: target.vt = VT_NULL; return S_OK;
    case VarType::I2: target.vt = VT_I2; target.iVal = value.i2(); return S_OK;
    case VarType::I4: target.vt = VT_I4; target.lVal = value.i4(); return S_OK;
    case VarType::R4: target.vt = VT_R4; target.fltVal = value.r4(); return S_OK;
    case VarType::R8: target.vt = VT_R8; target.dblVal = value.r8(); return S_OK;
    case VarType::Currency: target.vt = VT_CY; target.cyVal.int64 = value.currency().units(); return S_OK;
    case VarType::Date: target.vt = VT_DATE; target.date = value.date().serial; return S_OK;
    case VarType::Text: target.vt = VT_BSTR; target.bstrVal = make_bstr(value.text()); return S_OK;
    case VarType::Error: target.vt = VT_ERROR; target.scode = value.error_scode(); return S_OK;
    case VarType::Bool:
        target.vt = VT_BOOL;
        target.boolVal = value.boolean() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case VarType::Object: break;
    }
    // Nothing becomes VT_DISPATCH with a null pointer, not VT_EMPTY, so that direct_value reads it
    // back as Nothing.
    if (!value.object()) {
        target.vt = VT_DISPATCH;
        return S_OK;
    }
    ComPtr<IUnknown> object = interface_of(value.object());
    if (!object)
        return DISP_E_TYPEMISMATCH;
    // IDispatch is preferred so that the receiver can make late-bound calls. detach hands the
    // reference over to the target, whose VariantClear releases it.
    if (auto dispatch = object.query<IDispatch>()) {
        target.vt = VT_DISPATCH;
        target.pdispVal = dispatch.detach();
    } else {
        target.vt = VT_UNKNOWN;
        target.punkVal = object.detach();
    }
    return S_OK;
}

namespace {

HRESULT store_object(const Variant& value, VARTYPE base, IUnknown** slot)
{
    if (value.type() != VarType::Object)
        return DISP_E_TYPEMISMATCH;
    ComPtr<IUnknown> object = interface_of(value.object());
    // A null interface is accepted only for Nothing; a real object without one is a mismatch.
    if (value.object() && !object)
        return DISP_E_TYPEMISMATCH;
    IUnknown* stored = object.get();
    // A VT_DISPATCH slot must receive the pointer from the IDispatch query, because its reader
    // will call IDispatch methods through it.
    if (object && base == VT_DISPATCH) {
        auto dispatch = object.query<IDispatch>();
        if (!dispatch)
            return DISP_E_TYPEMISMATCH;
        stored = dispatch.detach();
    } else if (object) {
        stored = object.detach();
    }
    // The slot changes only after every check has passed. The new reference is already held, so
    // storing the same object again can't destroy it.
    if (*slot != nullptr)
        (*slot)->Release();
    *slot = stored;
    return S_OK;
}

// The value converted for a reference of a base type that Variant has.
HRESULT store_typed(const Variant& value, const VARIANT& reference)
{
    const VARTYPE base = reference.vt & static_cast<VARTYPE>(~VT_BYREF);
    // The conversions can throw AutomationError, which store_through_reference turns into an
    // HRESULT.
    switch (base) {
    case VT_I2: *reference.piVal = CInt(value); return S_OK;
    case VT_I4: *reference.plVal = CLng(value); return S_OK;
    case VT_R4: *reference.pfltVal = CSng(value); return S_OK;
    case VT_R8: *reference.pdblVal = CDbl(value); return S_OK;
    case VT_CY: reference.pcyVal->int64 = CCur(value).units(); return S_OK;
    case VT_DATE: *reference.pdate = CDate(value).serial; return S_OK;
    case VT_BOOL: *reference.pboolVal = CBool(value) ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case VT_ERROR:
        if (value.type() != VarType::Error)
            return DISP_E_TYPEMISMATCH;
        *reference.pscode = value.error_scode();
        return S_OK;
    case VT_BSTR: {
        // The new string is made first, so a conversion that throws leaves the caller's old string
        // in place.
        BSTR text = make_bstr(CStr(value));
        SysFreeString(*reference.pbstrVal);
        *reference.pbstrVal = text;
        return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: return store_object(value, base, reference.ppunkVal);
    // Some types that can be read through a reference, such as VT_UI1 and VT_I8, can't be stored
    // through one.
    default: return DISP_E_BADVARTYPE;
    }
}

}  // namespace

HRESULT store_through_reference(const Variant& value, const VARIANT& reference)
{
    if ((reference.vt & VT_BYREF) == 0)
        return E_INVALIDARG;
    if (reference.byref == nullptr)
        return E_POINTER;
    if (reference.vt == (VT_BYREF | VT_VARIANT)) {
        // A VARIANT slot takes the value in its own type without conversion. It is built aside, so
        // a failure leaves the slot untouched.
        VARIANT converted;
        if (const HRESULT hr = value_to_variant(value, converted); FAILED(hr))
            return hr;
        VariantClear(reference.pvarVal);
        *reference.pvarVal = converted;
        return S_OK;
    }
    try {
        return store_typed(value, reference);
    } catch (const AutomationError& e) {
        return conversion_failure(e.number());
    }
}

ScopedVariant::ScopedVariant(const Variant& value)
{
    VariantInit(&m_value);
    // A constructor has no HRESULT to return, so a value that can't be represented becomes Empty,
    // and the user can't tell it from a real Empty.
    if (FAILED(value_to_variant(value, m_value)))
        m_value.vt = VT_EMPTY;
}

}  // namespace taviform::com

using namespace taviform;
using namespace taviform::com;

// Suited to uninitialised memory, as the old bytes are never examined. Calling it on a VARIANT
// that owns something leaks that.
TAVIFORM_EXPORT void VariantInit(VARIANT* value)
{
    if (value != nullptr)
        *value = VARIANT{};
}

TAVIFORM_EXPORT HRESULT VariantClear(VARIANT* value)
{
    if (value == nullptr)
        return E_INVALIDARG;
    // A by-reference VARIANT doesn't own what it points to, so it is only reset and the referent
    // stays alive.
    if ((value->vt & VT_BYREF) == 0) {
        switch (value->vt) {
        case VT_BSTR: SysFreeString(value->bstrVal); break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (value->punkVal != nullptr)
                value->punkVal->Release();
            break;
        default:
            // An array is refused before the reset, so the VARIANT keeps its content.
            if ((value->vt & VT_ARRAY) != 0)
                return DISP_E_BADVARTYPE;
            break;
        }
    }
    *value = VARIANT{};
    return S_OK;
}

TAVIFORM_EXPORT HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
    if (target == nullptr || source == nullptr)
        return E_INVALIDARG;
    if ((source->vt & VT_ARRAY) != 0)
        return DISP_E_BADVARTYPE;
    if (target == source)
        return S_OK;
    // The bitwise copy is enough for numbers and for references, which stay pointers to the same
    // storage. Only an owned string or interface needs its own copy or count.
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
        // The explicit length keeps null characters inside the string.
        copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (copy.bstrVal == nullptr)
            return E_OUTOFMEMORY;
    } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal != nullptr) {
        source->punkVal->AddRef();
    }
    // The source's object is counted before the target lets go. If both hold the same object, its
    // count rises before it falls and never reaches zero in between.
    VariantClear(target);
    *target = copy;
    return S_OK;
}

TAVIFORM_EXPORT HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source)
{
    if (target == nullptr || source == nullptr)
        return E_INVALIDARG;
    if ((source->vt & VT_BYREF) == 0)
        return VariantCopy(target, source);
    return guarded([&] {
        // Passing through Variant may change the type: a reference to a VT_UI1 of 200 is copied as
        // a VT_I2 of 200.
        Variant value;
        if (const HRESULT hr = variant_to_value(*source, value); FAILED(hr))
            return hr;
        VARIANT copy;
        if (const HRESULT hr = value_to_variant(value, copy); FAILED(hr))
            return hr;
        // The source may refer to data owned by the target, so clearing waits until the copy
        // stands on its own.
        VariantClear(target);
        *target = copy;
        return S_OK;
    });
}

namespace {

HRESULT change_type(VARIANT& target, const VARIANT& source, VARTYPE type)
{
    Variant value;
    if (const HRESULT hr = variant_to_value(source, value); FAILED(hr))
        return hr;
    Variant converted;
    if (type == VT_EMPTY) {
        converted = Variant();
    } else if (type == VT_NULL) {
        // Only Null and Empty turn into Null; any other value would be lost silently.
        if (!value.is_null() && !value.is_empty())
            return DISP_E_TYPEMISMATCH;
        converted = Variant::null();
    } else if (type <= VT_BOOL && type != VT_DISPATCH && type != VT_ERROR) {
        try {
            // The cast relies on VarType using the same numbers as the VT codes. Empty and Null
            // were handled above, and objects and error codes are excluded because they are passed
            // on unconverted below.
            converted = convert_to(value, static_cast<VarType>(type));
        } catch (const AutomationError& e) {
            return conversion_failure(e.number());
        }
    } else if (type == static_cast<VARTYPE>(value.type()) ||
               (type == VT_UNKNOWN && value.type() == VarType::Object)) {
        converted = value;
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    VARIANT result;
    if (const HRESULT hr = value_to_variant(converted, result); FAILED(hr))
        return hr;
    // value_to_variant prefers VT_DISPATCH, but the caller asked for VT_UNKNOWN. Changing the tag
    // suffices: the pointer is valid as IUnknown and the held reference stays the same.
    if (type == VT_UNKNOWN && result.vt == VT_DISPATCH)
        result.vt = VT_UNKNOWN;
    // Target and source may be the same VARIANT, so the source is no longer needed by this point.
    // The result is then moved bitwise and must not be cleared as well.
    VariantClear(&target);
    target = result;
    return S_OK;
}

}  // namespace

// The flags have no effect on the conversion.
TAVIFORM_EXPORT HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT, VARTYPE type)
{
    if (target == nullptr || source == nullptr)
        return E_INVALIDARG;
    return guarded([&] { return change_type(*target, *source, type); });
}

// The locale is ignored, so the result equals that of VariantChangeType for every LCID.
TAVIFORM_EXPORT HRESULT VariantChangeTypeEx(VARIANT* target, const VARIANT* source, LCID,
                                            USHORT flags, VARTYPE type)
{
    return VariantChangeType(target, source, flags, type);
}
