// The vtable half of a dual interface, built from its type description.
//
// The slots are IUnknown's and IDispatch's, then one for every function of the description in its
// order (a property's get and put apart), each taking its parameters, then a pointer for the
// result, and returning an HRESULT. A slot call packs its arguments into the DISPPARAMS that
// Invoke takes and calls the object's own Invoke, so both bindings share every conversion, check
// and error; an exception becomes its HRESULT and this thread's error object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/com/interfaces.h"
#include "platform/com/type_library.h"

namespace taviform::com {

using VtableSlot = void (*)();

class DualVtable;

// What a QueryInterface for the dual interface's identifier gives: its first word is the vtable,
// and every call reaches `owner`, whose reference count it shares.
struct DualInterface {
    const VtableSlot* vtable;
    IDispatch* owner;
    const DualVtable* table;
};

class DualVtable {
public:
    // Null when some function's parameters have a form no slot is built for; the object then
    // answers only IDispatch.
    static std::unique_ptr<DualVtable> build(const TypeDesc& type);

    const IID& iid() const { return m_iid; }
    const VtableSlot* slots() const { return m_slots.data(); }
    size_t slot_count() const { return m_slots.size(); }
    const FunctionSlot& function(size_t index) const { return m_functions[index]; }
    // The function that the `n`th slot of a form of parameters stands for.
    size_t function_of(size_t form, size_t n) const { return m_function_of[form][n]; }

private:
    DualVtable() = default;

    IID m_iid{};
    std::vector<VtableSlot> m_slots;
    std::vector<FunctionSlot> m_functions;
    std::vector<std::vector<size_t>> m_function_of;
};

// One argument of a slot call as the machine passed it.
union SlotArgument {
    void* pointer;
    int16_t i16;
    int32_t i32;
    int64_t i64;
    float f32;
    double f64;
    const VARIANT* variant;  // a VARIANT passed by value, in the slot's frame
};

// Calls the function behind a slot through the owner's Invoke.
HRESULT call_dual_slot(const DualInterface& self, size_t function, const SlotArgument* args, size_t count);

}  // namespace taviform::com
