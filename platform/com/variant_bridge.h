// The binary VARIANT at the module boundary: its C functions and conversions to and from Variant.
#pragma once

#include "common/variant.h"
#include "platform/com/com_object.h"
#include "platform/com/types.h"

TAVIFORM_EXPORT void VariantInit(taviform::com::VARIANT* value);
TAVIFORM_EXPORT taviform::com::HRESULT VariantClear(taviform::com::VARIANT* value);
TAVIFORM_EXPORT taviform::com::HRESULT VariantCopy(taviform::com::VARIANT* target,
                                                  const taviform::com::VARIANT* source);
TAVIFORM_EXPORT taviform::com::HRESULT VariantCopyInd(taviform::com::VARIANT* target,
                                                     const taviform::com::VARIANT* source);
TAVIFORM_EXPORT taviform::com::HRESULT VariantChangeType(taviform::com::VARIANT* target,
                                                        const taviform::com::VARIANT* source,
                                                        taviform::com::USHORT flags,
                                                        taviform::com::VARTYPE type);
TAVIFORM_EXPORT taviform::com::HRESULT VariantChangeTypeEx(taviform::com::VARIANT* target,
                                                          const taviform::com::VARIANT* source,
                                                          taviform::com::LCID lcid,
                                                          taviform::com::USHORT flags,
                                                          taviform::com::VARTYPE type);

namespace taviform::com {

// An object reference of a Variant that holds a counted interface pointer.
class ComObjectRef : public Object {
public:
    explicit ComObjectRef(ComPtr<IUnknown> object) : m_object(std::move(object)) {}
    const ComPtr<IUnknown>& object() const { return m_object; }

private:
    ComPtr<IUnknown> m_object;
};

// An object reference for an interface pointer (a null pointer gives the empty reference, Nothing).
ObjectRef object_ref(IUnknown* object);
// The interface pointer of an object reference; null for Nothing and for objects of the library
// that have no interface.
ComPtr<IUnknown> interface_of(const ObjectRef& object);

// The Variant of a VARIANT, through any by-reference level. The integer types that Variant lacks
// become I2 (8-bit), I4 (16-bit unsigned and wider types when the value fits) or R8 (otherwise).
// DISP_E_BADVARTYPE for arrays, records and other types without a Variant counterpart.
HRESULT variant_to_value(const VARIANT& source, Variant& value);
// Writes a Variant into a VARIANT that holds nothing that needs freeing (its old content is not
// cleared). DISP_E_TYPEMISMATCH for an object of the library that has no interface.
HRESULT value_to_variant(const Variant& value, VARIANT& target);
// Stores a value through a by-reference VARIANT (VT_BYREF | type), converting it to the referenced
// type and freeing what the reference held before.
HRESULT store_through_reference(const Variant& value, const VARIANT& reference);

// The HRESULT of a failed conversion: overflow (error 6) or type mismatch (every other number).
HRESULT conversion_failure(int32_t error_number);

// A VARIANT owned by C++ code: initialised empty and cleared when it goes.
class ScopedVariant {
public:
    ScopedVariant() { VariantInit(&m_value); }
    explicit ScopedVariant(const Variant& value);
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    ~ScopedVariant() { VariantClear(&m_value); }

    VARIANT* get() { return &m_value; }
    const VARIANT& operator*() const { return m_value; }
    VARIANT* operator->() { return &m_value; }

private:
    VARIANT m_value;
};

}  // namespace taviform::com
