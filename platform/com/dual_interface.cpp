// Dual vtables: slot functions for each form of parameters, and the call through Invoke.
#include "platform/com/dual_interface.h"

#include <array>
#include <string>
#include <tuple>
#include <utility>

#include "platform/com/bstr.h"
#include "platform/com/error_info.h"
#include "platform/com/variant_bridge.h"

namespace taviform::com {

namespace {

// The forms of parameters a slot can have, as the machine passes them: pointers (by-reference
// arguments, texts, objects and the result), then at most one 16-, 32- or 64-bit integer, float,
// double or VARIANT passed by value. Every member of an Automation interface has one of them.
template<typename... Args>
struct Form {};
using P = void*;
using Forms = std::tuple<Form<>, Form<P>, Form<P, P>, Form<P, P, P>, Form<P, P, P, P>,  //
                         Form<int16_t>, Form<int32_t>, Form<int64_t>, Form<float>, Form<double>, Form<VARIANT>,
                         Form<P, int16_t>, Form<P, int32_t>, Form<P, int64_t>, Form<P, float>, Form<P, double>,
                         Form<P, VARIANT>, Form<P, P, int16_t>, Form<P, P, int32_t>, Form<P, P, int64_t>,
                         Form<P, P, float>, Form<P, P, double>, Form<P, P, VARIANT>>;
constexpr size_t form_count = std::tuple_size_v<Forms>;
// Slots of one form in one interface; a larger interface gets no vtable.
constexpr size_t slots_per_form = 96;

// The letters must agree with those of the ValueType overload below, because build pairs functions
// with forms by comparing the two strings.
template<typename T>
constexpr char code_of()
{
    if constexpr (std::is_same_v<T, P>)
        return 'p';
    else if constexpr (std::is_same_v<T, int16_t>)
        return 's';
    else if constexpr (std::is_same_v<T, int32_t>)
        return 'i';
    else if constexpr (std::is_same_v<T, int64_t>)
        return 'l';
    else if constexpr (std::is_same_v<T, float>)
        return 'f';
    else if constexpr (std::is_same_v<T, double>)
        return 'd';
    else
        return 'v';
}

// Overload resolution picks the SlotArgument member from the machine type, and pack later reads
// the same member back from the parameter's ValueType. The two choices have to correspond.
SlotArgument argument(void* value) { SlotArgument a; a.pointer = value; return a; }
SlotArgument argument(int16_t value) { SlotArgument a; a.i16 = value; return a; }
SlotArgument argument(int32_t value) { SlotArgument a; a.i32 = value; return a; }
SlotArgument argument(int64_t value) { SlotArgument a; a.i64 = value; return a; }
SlotArgument argument(float value) { SlotArgument a; a.f32 = value; return a; }
SlotArgument argument(double value) { SlotArgument a; a.f64 = value; return a; }
// Stores only an address. It points at slot_function's own parameter, which lives until the call
// through Invoke has returned.
SlotArgument argument(const VARIANT& value) { SlotArgument a; a.variant = &value; return a; }

// The `N`th slot of form `F`: which function it stands for is looked up in the caller's table.
template<size_t F, size_t N, typename... Args>
HRESULT slot_function(DualInterface* self, Args... args)
{
    // The extra element keeps the array from having length zero for the empty form; the count
    // passed on leaves it out.
    const SlotArgument packed[sizeof...(Args) + 1] = {argument(args)...};
    // A vtable call does not tell the callee which slot was used. Each F and N pair is therefore a
    // separate function with its own address, and the table of the interface being called maps the
    // pair to a function index.
    return call_dual_slot(*self, self->table->function_of(F, N), packed, sizeof...(Args));
}

// Expands N over the index sequence, giving slots_per_form distinct functions that share one
// signature.
template<size_t F, typename... Args, size_t... N>
std::array<VtableSlot, slots_per_form> pool_of(Form<Args...>, std::index_sequence<N...>)
{
    return {reinterpret_cast<VtableSlot>(&slot_function<F, N, Args...>)...};
}

template<typename... Args>
std::string codes_of(Form<Args...>)
{
    // One letter for each parameter in order: Form<P, int16_t> gives "ps", and Form<> the empty
    // string.
    return {code_of<Args>()...};
}

// Both arrays are indexed by the form's position in Forms, so codes[f] describes the signature of
// every function in slots[f].
struct FormPools {
    std::array<std::string, form_count> codes;
    std::array<std::array<VtableSlot, slots_per_form>, form_count> slots;
};

template<size_t... F>
FormPools make_pools(std::index_sequence<F...>)
{
    return {{codes_of(std::tuple_element_t<F, Forms>{})...},
            {pool_of<F>(std::tuple_element_t<F, Forms>{}, std::make_index_sequence<slots_per_form>())...}};
}

const FormPools& pools()
{
    // Built on first use and then shared by all interfaces. This works because the functions hold
    // no interface data; they find it through `self`.
    static const FormPools made = make_pools(std::make_index_sequence<form_count>());
    return made;
}

// How a parameter of the type travels: by-reference ones and results as pointers.
char code_of(ValueType type, bool is_pointer)
{
    // Tested before the type, as a reference is a pointer whatever it refers to.
    if (is_pointer)
        return 'p';
    // Grouped by how the value is passed: a Bool is a 16-bit integer and a Date a double. Types
    // not listed, such as texts and objects, travel as pointers.
    switch (type) {
    case ValueType::I2:
    case ValueType::Bool: return 's';
    case ValueType::I4:
    case ValueType::OleColor: return 'i';
    case ValueType::Currency: return 'l';
    case ValueType::R4: return 'f';
    case ValueType::R8:
    case ValueType::Date: return 'd';
    case ValueType::Variant: return 'v';
    default: return 'p';
    }
}

bool has_result(const FunctionSlot& slot)
{
    // For a put, the member's type is no sign of a result, so puts are ruled out first. codes_of
    // and call_dual_slot both rely on this answer and must agree on whether a trailing result
    // pointer exists.
    return !is_put(slot.kind) && slot.member->type != ValueType::Void;
}

// Builds the string that build looks up among the forms. A by-reference parameter followed by an
// I4 by value, with no result, gives "pi", which is Form<P, int32_t>. Order counts, and the result
// pointer comes last.
std::string codes_of(const FunctionSlot& slot)
{
    std::string codes;
    for (const ParamDesc& param : call_params(*slot.member, slot.kind))
        codes += code_of(param.type, param.is_by_reference);
    if (has_result(slot))
        codes += 'p';
    return codes;
}

// The seven slots of IUnknown and IDispatch, passed on to the owner.
HRESULT dual_query(DualInterface* self, REFIID riid, void** object) { return self->owner->QueryInterface(riid, object); }
// References are counted on the owner; the dual interface keeps no count of its own here.
ULONG dual_add_ref(DualInterface* self) { return self->owner->AddRef(); }
ULONG dual_release(DualInterface* self) { return self->owner->Release(); }
HRESULT dual_type_info_count(DualInterface* self, UINT* count) { return self->owner->GetTypeInfoCount(count); }
HRESULT dual_type_info(DualInterface* self, UINT index, LCID lcid, ITypeInfo** info)
{
    return self->owner->GetTypeInfo(index, lcid, info);
}
HRESULT dual_ids_of_names(DualInterface* self, REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids)
{
    return self->owner->GetIDsOfNames(riid, names, count, lcid, ids);
}
HRESULT dual_invoke(DualInterface* self, DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                    VARIANT* result, EXCEPINFO* exception, UINT* arg_error)
{
    return self->owner->Invoke(id, riid, lcid, flags, params, result, exception, arg_error);
}

// The VARIANTARG that Invoke reads an argument from; E_POINTER for a missing reference.
HRESULT pack(const ParamDesc& param, const SlotArgument& arg, VARIANT& v)
{
    VariantInit(&v);
    if (param.is_by_reference) {
        if (arg.pointer == nullptr) {
            // A missing optional argument is sent as VT_ERROR with DISP_E_PARAMNOTFOUND, the
            // Automation mark for an omitted argument.
            if (!param.is_optional)
                return E_POINTER;
            v.vt = VT_ERROR;
            v.scode = DISP_E_PARAMNOTFOUND;
            return S_OK;
        }
        // Invoke gets the caller's own pointer, so whatever it writes lands directly in the
        // caller's variable and needs no copying back.
        v.vt = static_cast<VARTYPE>(VT_BYREF | variant_type_of(param.type));
        v.byref = arg.pointer;
        return S_OK;
    }
    v.vt = variant_type_of(param.type);
    switch (param.type) {
    case ValueType::I2: v.iVal = arg.i16; break;
    case ValueType::Bool: v.boolVal = arg.i16; break;
    case ValueType::I4: v.lVal = arg.i32; break;
    // The color arrives in a signed 32-bit register form; the cast keeps its bits, so -1 becomes
    // 0xFFFFFFFF.
    case ValueType::OleColor: v.ulVal = static_cast<ULONG>(arg.i32); break;
    case ValueType::Currency: v.cyVal.int64 = arg.i64; break;
    case ValueType::R4: v.fltVal = arg.f32; break;
    case ValueType::R8: v.dblVal = arg.f64; break;
    case ValueType::Date: v.date = arg.f64; break;
    // Replaces the whole VARIANT, including the vt set above. The copy is shallow and the caller
    // still owns the contents.
    case ValueType::Variant: v = *arg.variant; break;
    default: v.byref = arg.pointer; break;  // a text or an object: the pointer itself
    }
    return S_OK;
}

// Hands the result over to the caller's pointer; Invoke has converted it to the member's type.
void unpack(ValueType type, const VARIANT& result, void* target)
{
    // These are plain copies that move ownership: a text, object or VARIANT now belongs to the
    // caller, so `result` must not be cleared afterwards.
    switch (type) {
    case ValueType::I2: *static_cast<SHORT*>(target) = result.iVal; break;
    case ValueType::Bool: *static_cast<VARIANT_BOOL*>(target) = result.boolVal; break;
    case ValueType::I4: *static_cast<LONG*>(target) = result.lVal; break;
    case ValueType::OleColor: *static_cast<ULONG*>(target) = result.ulVal; break;
    case ValueType::Currency: *static_cast<CY*>(target) = result.cyVal; break;
    case ValueType::R4: *static_cast<float*>(target) = result.fltVal; break;
    case ValueType::R8: *static_cast<double*>(target) = result.dblVal; break;
    case ValueType::Date: *static_cast<DATE*>(target) = result.date; break;
    case ValueType::Variant: *static_cast<VARIANT*>(target) = result; break;
    default: *static_cast<void**>(target) = result.byref; break;
    }
}

WORD invoke_flags(INVOKEKIND kind)
{
    switch (kind) {
    case INVOKE_PROPERTYGET: return DISPATCH_PROPERTYGET;
    case INVOKE_PROPERTYPUT: return DISPATCH_PROPERTYPUT;
    case INVOKE_PROPERTYPUTREF: return DISPATCH_PROPERTYPUTREF;
    default: return DISPATCH_METHOD;
    }
}

// The exception's HRESULT; its source and description become this thread's error object.
HRESULT raise_exception(EXCEPINFO& exception, REFIID iid)
{
    // The strings are copied into the error object before they are freed below.
    set_error_info(iid, bstr_text(exception.bstrSource), bstr_text(exception.bstrDescription));
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    // An exception that carries no scode still has to come back as a failure, so DISP_E_EXCEPTION
    // stands in for 0.
    return exception.scode != 0 ? exception.scode : DISP_E_EXCEPTION;
}

}  // namespace

// Gives each function the next unused slot function of its form. Returns null when a function has
// no matching form or its form's pool is used up, so callers must be ready for an interface
// without a vtable.
std::unique_ptr<DualVtable> DualVtable::build(const TypeDesc& type)
{
    std::unique_ptr<DualVtable> table(new DualVtable());
    table->m_iid = type.guid;
    table->m_functions = function_slots(type);
    // The order is fixed by the binary layout of IUnknown and IDispatch. The interface's own
    // functions follow, function 0 at slot 7.
    table->m_slots = {
        reinterpret_cast<VtableSlot>(&dual_query),           reinterpret_cast<VtableSlot>(&dual_add_ref),
        reinterpret_cast<VtableSlot>(&dual_release),         reinterpret_cast<VtableSlot>(&dual_type_info_count),
        reinterpret_cast<VtableSlot>(&dual_type_info),       reinterpret_cast<VtableSlot>(&dual_ids_of_names),
        reinterpret_cast<VtableSlot>(&dual_invoke),
    };
    table->m_function_of.resize(form_count);
    const FormPools& made = pools();
    for (size_t function = 0; function < table->m_functions.size(); ++function) {
        const std::string codes = codes_of(table->m_functions[function]);
        size_t form = 0;
        while (form < form_count && made.codes[form] != codes)
            ++form;
        // The first test must come first, since form_count is not a valid index into
        // m_function_of. The 97th function of one form fails the second.
        if (form == form_count || table->m_function_of[form].size() == slots_per_form)
            return nullptr;
        // The list's size before the push is the N of the slot function taken. If functions 0 and
        // 2 share a form, its list becomes {0, 2}: function 2 gets N = 1, and function_of(form, 1)
        // leads back to 2.
        table->m_slots.push_back(made.slots[form][table->m_function_of[form].size()]);
        table->m_function_of[form].push_back(function);
    }
    return table;
}

// Turns a vtable call into IDispatch::Invoke: packs the arguments, calls the owner, then
// translates an exception or hands over the result.
HRESULT call_dual_slot(const DualInterface& self, size_t function, const SlotArgument* args, size_t count)
{
    const FunctionSlot& slot = self.table->function(function);
    const MemberDesc& member = *slot.member;
    const std::vector<ParamDesc> params = call_params(member, slot.kind);
    // codes_of puts the result pointer last, so it is the final argument and lies beyond the ones
    // described by `params`.
    void* result_target = has_result(slot) ? args[count - 1].pointer : nullptr;
    // Checked before Invoke, so a call with nowhere to put its result does not run the member at
    // all.
    if (has_result(slot) && result_target == nullptr)
        return E_POINTER;
    return guarded([&] {
        // Invoke takes the arguments last first.
        std::vector<VARIANT> passed(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            // With three parameters, the first goes to passed[2] and the last to passed[0]. A
            // missing required reference ends the call here. `passed` is never cleared, because
            // its contents belong to the caller.
            if (const HRESULT hr = pack(params[i], args[i], passed[params.size() - 1 - i]); FAILED(hr))
                return hr;
        }
        // Automation expects the new value of a property put as a named argument with this
        // identifier. Named arguments come first in the array, and the reversal has put the last
        // parameter, the value, at passed[0].
        DISPID value_name = DISPID_PROPERTYPUT;
        const bool is_put_call = is_put(slot.kind);
        DISPPARAMS dp{passed.data(), is_put_call ? &value_name : nullptr, static_cast<UINT>(passed.size()),
                      is_put_call ? 1u : 0u};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO exception{};
        UINT arg_error = 0;
        HRESULT hr = self.owner->Invoke(member.dispid, IID_NULL, 0x0409, invoke_flags(slot.kind), &dp,
                                        result_target ? &result : nullptr, &exception, &arg_error);
        // A vtable caller receives no EXCEPINFO, so the details go to the thread's error object
        // and the exception's own code is returned. This also frees the exception's strings.
        if (hr == DISP_E_EXCEPTION)
            hr = raise_exception(exception, self.table->iid());
        if (FAILED(hr)) {
            // On failure the caller's result variable is left untouched, so anything Invoke stored
            // in `result` is released here.
            VariantClear(&result);
            return hr;
        }
        if (result_target != nullptr)
            unpack(member.type, result, result_target);
        return S_OK;
    });
}

}  // namespace taviform::com
