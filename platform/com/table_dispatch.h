// IDispatch driven by type-library tables: names and DISPIDs, argument conversion and by-reference
// write-back come from the member's description; a binding table calls the C++ accessors.
#pragma once

#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "common/variant.h"
#include "platform/com/typelib_objects.h"

namespace taviform::com {

// The arguments of one call in declaration order, each converted to its parameter's type; a
// missing optional argument is Variant::missing(). For a put the new value comes last. A member
// may change a by-reference argument, and the change is written back to the caller.
struct CallArgs {
    std::vector<Variant> values;

    Variant& operator[](size_t index) { return values.at(index); }
    size_t size() const { return values.size(); }
    bool is_missing(size_t index) const { return index >= values.size() || values[index].is_missing(); }
};

// How one accessor or method of a C++ object is reached from Invoke.
template<typename T>
struct MemberBinding {
    DISPID dispid;
    INVOKEKIND kind;
    Variant (*call)(T& self, CallArgs& args);
};

// The accessors of a class by DISPID and kind, in a hashed table built once per class.
template<typename T>
class MemberCalls {
public:
    using Call = std::function<Variant(T&, CallArgs&)>;

    MemberCalls() = default;
    explicit MemberCalls(std::span<const MemberBinding<T>> bindings)
    {
        for (const MemberBinding<T>& binding : bindings)
            add(binding.dispid, binding.kind, binding.call);
    }

    // The first accessor added for a DISPID and kind is the one called.
    void add(DISPID dispid, INVOKEKIND kind, Call call) { m_calls.try_emplace(key(dispid, kind), std::move(call)); }
    const Call* find(DISPID dispid, INVOKEKIND kind) const
    {
        const auto found = m_calls.find(key(dispid, kind));
        return found == m_calls.end() ? nullptr : &found->second;
    }

private:
    static uint64_t key(DISPID dispid, INVOKEKIND kind)
    {
        return (uint64_t{static_cast<uint32_t>(dispid)} << 8) | static_cast<uint64_t>(kind);
    }

    std::unordered_map<uint64_t, Call> m_calls;
};

using MemberCall = std::function<Variant(CallArgs&)>;
// Finds the call for a member's accessor; an empty function when the object binds none.
using MemberLookup = std::function<MemberCall(DISPID, INVOKEKIND)>;

// IDispatch::Invoke over a type description. An Automation error raised by the member gives
// DISP_E_EXCEPTION with its number (scode 0x800A0000 | number) and description in `exception`,
// and `source` as the exception's source.
HRESULT dispatch_invoke(const MemberIndex& members, const MemberLookup& lookup, DISPID id, WORD flags,
                        DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* arg_error,
                        TextView source);

// A value converted to a table type: DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW when it cannot be.
// An OLE colour travels as the I4 of its bits.
HRESULT coerce_value(const Variant& value, ValueType type, Variant& converted);

// An object whose IDispatch answers from its interface description and a binding table. For the
// interface's own identifier it answers a dispatch interface with IDispatch and a dual interface
// with its vtable (DualInterface), whose slots call the same Invoke. An object with a dual
// interface also answers ISupportErrorInfo, since a failing slot leaves the error object.
//
//   class Counter : public DispatchObject<Counter> { ... static const MemberBinding<Counter> table[]; };
template<typename Self, typename... Others>
class DispatchObject : public ComObject<IDispatch, ISupportErrorInfo, Others...> {
public:
    // Only the dual interface's slots set the error object; Invoke gives its failure in EXCEPINFO.
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override
    {
        if (is_null_reference(&riid))
            return E_INVALIDARG;
        return has_dual_slots() && riid == m_info->desc().guid ? S_OK : S_FALSE;
    }

    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count == nullptr)
            return E_INVALIDARG;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (info == nullptr)
            return E_INVALIDARG;
        if (index != 0)
            return DISP_E_BADINDEX;
        *info = ComPtr<ITypeInfo>(m_info.get()).detach();
        return S_OK;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (is_null_reference(&riid))
            return E_INVALIDARG;
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        return m_info->members().ids_of_names(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* arg_error) override
    {
        if (is_null_reference(&riid))
            return E_INVALIDARG;
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        const MemberLookup lookup = [this](DISPID member, INVOKEKIND kind) -> MemberCall {
            const auto* call = m_calls->find(member, kind);
            if (call == nullptr)
                return {};
            return [this, call](CallArgs& args) { return (*call)(static_cast<Self&>(*this), args); };
        };
        return dispatch_invoke(m_info->members(), lookup, id, flags, params, result, exception, arg_error,
                               m_info->library_desc().name);
    }

    const ComPtr<TypeInfo>& type_info() const { return m_info; }

protected:
    // A class has one binding table, hashed at the first object's construction.
    DispatchObject(ComPtr<TypeInfo> info, std::span<const MemberBinding<Self>> bindings)
        : DispatchObject(std::move(info), hashed(bindings))
    {
    }
    DispatchObject(ComPtr<TypeInfo> info, const MemberCalls<Self>& calls)
        : m_info(std::move(info)), m_calls(&calls),
          m_dual{m_info->dual_vtable() ? m_info->dual_vtable()->slots() : nullptr, static_cast<IDispatch*>(this),
                 m_info->dual_vtable()}
    {
    }

    void* find_interface(REFIID riid) override
    {
        if (riid == m_info->desc().guid) {
            if (!m_info->desc().is_dual())
                return static_cast<IDispatch*>(this);
            return m_dual.table != nullptr ? &m_dual : nullptr;
        }
        if (riid == ISupportErrorInfo::iid && !has_dual_slots())
            return nullptr;
        return ComObject<IDispatch, ISupportErrorInfo, Others...>::find_interface(riid);
    }

private:
    bool has_dual_slots() const { return m_info->desc().is_dual() && m_dual.table != nullptr; }

    static const MemberCalls<Self>& hashed(std::span<const MemberBinding<Self>> bindings)
    {
        static const MemberCalls<Self> calls(bindings);
        return calls;
    }

    ComPtr<TypeInfo> m_info;
    const MemberCalls<Self>* m_calls;
    DualInterface m_dual;
};

}  // namespace taviform::com
