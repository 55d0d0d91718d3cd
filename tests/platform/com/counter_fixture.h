// A small type library and an object bound to it, shared by the runtime's tests.
#pragma once

#include <memory>
#include <vector>

#include "common/variant_convert.h"
#include "platform/com/bstr.h"
#include "platform/com/connection_points.h"
#include "platform/com/variant_bridge.h"
#include "invoke_helpers.h"
#include "platform/com/table_dispatch.h"

namespace taviform::com::testing {

// Describes a type library as plain data and defines the Counter object that serves it. The
// description and the object meet in two places: the constructor picks types by index, and
// binding_table pairs a DISPID and invoke kind with a lambda, so both must be kept in step with
// counter_library. The lambdas work on the Counter's public fields. Putting Count also goes
// outward, first to property sinks and then to event sinks, through connection points that
// m_points holds.
inline constexpr GUID libid_counter = make_guid("7D1E0A10-5B2C-4E3F-9A41-0C2B3D4E5F60");
inline constexpr GUID iid_counter = make_guid("7D1E0A11-5B2C-4E3F-9A41-0C2B3D4E5F60");
inline constexpr GUID clsid_counter = make_guid("7D1E0A12-5B2C-4E3F-9A41-0C2B3D4E5F60");
inline constexpr GUID iid_counter_events = make_guid("7D1E0A13-5B2C-4E3F-9A41-0C2B3D4E5F60");

// Returns a new description by value, so a caller may alter its copy before building a library
// from it. Position matters: _Counter is type 0, the coclass type 1 and __Counter type 2.
inline LibraryDesc counter_library()
{
    LibraryDesc lib{.name = u"Counting", .guid = libid_counter, .flags = LIBFLAG_FCONTROL,
                    .help = u"Counting Library "};
    lib.types.push_back(TypeDesc{
        .name = u"_Counter",
        .kind = TKIND_DISPATCH,
        .flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
                 TYPEFLAG_FDISPATCHABLE,
        .guid = iid_counter,
        .members = {
            {.name = u"Name", .access = Access::GetPut, .type = ValueType::Text, .dispid = 0x68030000,
             .help = u"Returns/sets the name."},
            {.name = u"Count", .access = Access::GetPut, .type = ValueType::I2, .dispid = 0x68030001,
             .flags = FUNCFLAG_FBINDABLE | FUNCFLAG_FDEFAULTBIND},
            {.name = u"Size", .access = Access::Get, .type = ValueType::I4, .dispid = 0x68030002},
            {.name = u"Font", .access = Access::GetPutRef, .type = ValueType::Font, .dispid = DISPID_FONT},
            {.name = u"Add", .access = Access::Method, .type = ValueType::I4,
             .params = {{u"amount", ValueType::I2, true, false}, {u"times", ValueType::Variant, true, true}},
             .dispid = 0x60030000},
            {.name = u"Item", .access = Access::GetPut, .type = ValueType::Text,
             .params = {{u"Index", ValueType::I2, true, false}}, .dispid = 0x68030003},
            {.name = u"BackColor", .access = Access::GetPut, .type = ValueType::OleColor, .dispid = 0x68030004},
            {.name = u"Reset", .access = Access::Method, .dispid = 0x60030001, .help = u"Starts again."},
        },
    });
    // The interfaces are named by text, which allows __Counter to be listed here before its own
    // description is added. FSOURCE marks it as the interface the object calls rather than
    // implements.
    lib.types.push_back(TypeDesc{
        .name = u"Counter",
        .kind = TKIND_COCLASS,
        .flags = TYPEFLAG_FCONTROL,
        .guid = clsid_counter,
        .implements = {{u"_Counter", IMPLTYPEFLAG_FDEFAULT},
                       {u"__Counter", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}},
    });
    // Sinks are called through IDispatch by these DISPIDs, so they must match the numbers given to
    // fire: 1 for Change and 2 for KeyPress.
    lib.types.push_back(TypeDesc{
        .name = u"__Counter",
        .kind = TKIND_DISPATCH,
        .flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE,
        .guid = iid_counter_events,
        .members = {
            {.name = u"Change", .dispid = 1, .help = u"Occurs when the count changes."},
            {.name = u"KeyPress", .params = {{u"KeyAscii", ValueType::I2, true, false}}, .dispid = 2},
        },
    });
    return lib;
}

inline ComPtr<TypeLibrary> counter_type_library()
{
    return make_type_library(counter_library());
}

// An object with the _Counter interface and the __Counter events. While `is_design_mode` is set,
// putting Count raises error 382, as run-time-only setters do.
class Counter : public DispatchObject<Counter, IConnectionPointContainer> {
public:
    // Type 0 supplies the members callers can invoke and type 2 the outgoing events. The order of
    // the two add calls is visible outside, as enumeration lists the event point first and the
    // notification point second.
    explicit Counter(const ComPtr<TypeLibrary>& library)
        : DispatchObject(library->type_info(0), binding_table())
    {
        m_events = &m_points.add(this, library->type_info(2));
        m_notify = &m_points.add(this, IPropertyNotifySink::iid);
    }

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override
    {
        return m_points.enum_connection_points(points);
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override
    {
        return m_points.find_connection_point(riid, point);
    }

    // Raises KeyPress and returns the key as the sinks left it.
    int16_t key_press(int16_t key)
    {
        std::vector<Variant> args{Variant(key)};
        // The vector goes in modifiable: a sink's write through the reference lands in args[0],
        // which is read after all sinks have run.
        m_events->fire(2, args);
        return CInt(args[0]);
    }
    ConnectionPoint& events() { return *m_events; }

    Text name = u"first";
    // Assigning this field directly raises nothing; notifications come from the property put.
    int16_t count = 0;
    std::vector<Text> items{u"a", u"b", u"c"};
    ObjectRef font;
    int32_t back_colour = 0;
    bool is_design_mode = false;
    // The arguments of the latest Add as they arrived, copied before the binding negates the first
    // one.
    CallArgs last_add;

private:
    // Turns an Item index into a checked position counted from 0. With the three initial items 0
    // to 2 pass, while -1 and 3 raise InvalidPropertyValue.
    static int16_t index_of(const Counter& self, const Variant& index)
    {
        const int16_t i = index.i2();
        // The sign is tested first, so the cast to size_t sees no negative number.
        if (i < 0 || static_cast<size_t>(i) >= self.items.size())
            raise_error(error::InvalidPropertyValue);
        return i;
    }

    static std::span<const MemberBinding<Counter>> binding_table();

    ConnectionPointList m_points;
    // Points at an entry inside m_points, like m_notify, and is valid as long as that list keeps
    // the entry in place.
    ConnectionPoint* m_events = nullptr;
    ConnectionPoint* m_notify = nullptr;
};

inline std::span<const MemberBinding<Counter>> Counter::binding_table()
{
    // Static, because the returned span refers to this array and must outlive the call.
    static const MemberBinding<Counter> bindings[] = {
        {0x68030000, INVOKE_PROPERTYGET, [](Counter& c, CallArgs&) { return Variant(c.name); }},
        {0x68030000, INVOKE_PROPERTYPUT, [](Counter& c, CallArgs& a) { c.name = a[0].text(); return Variant(); }},
        {0x68030001, INVOKE_PROPERTYGET, [](Counter& c, CallArgs&) { return Variant(c.count); }},
        {0x68030001, INVOKE_PROPERTYPUT,
         [](Counter& c, CallArgs& a) {
             // Refuses before anything changes, so the count keeps its old value and no sink is
             // told.
             if (c.is_design_mode)
                 raise_error(error::NotInDesignMode);
             // Stored before the sinks are called, so one that reads Count while handling
             // OnChanged or Change finds the new value.
             c.count = a[0].i2();
             c.m_notify->for_each_sink<IPropertyNotifySink>([](IPropertyNotifySink& sink) { sink.OnChanged(0x68030001); });
             std::vector<Variant> none;
             c.m_events->fire(1, none);
             return Variant();
         }},
        {0x68030002, INVOKE_PROPERTYGET, [](Counter& c, CallArgs&) { return Variant(static_cast<int32_t>(c.items.size())); }},
        {DISPID_FONT, INVOKE_PROPERTYGET, [](Counter& c, CallArgs&) { return Variant(c.font); }},
        {DISPID_FONT, INVOKE_PROPERTYPUTREF, [](Counter& c, CallArgs& a) { c.font = a[0].object(); return Variant(); }},
        {0x60030000, INVOKE_FUNC,
         [](Counter& c, CallArgs& a) {
             // Copied here because a[0] is overwritten below.
             c.last_add = a;
             // An omitted `times` counts as 1. From a count of 0, Add(5) leaves 5, returns 5 and
             // hands back -5 in its first argument.
             const int16_t times = a.is_missing(1) ? int16_t{1} : CInt(a[1]);
             // The sum is worked out as int and cut to 16 bits: 32767 plus 1 becomes -32768. Add
             // tells no sink about the change.
             c.count = static_cast<int16_t>(c.count + a[0].i2() * times);
             a[0] = Variant(static_cast<int16_t>(-a[0].i2()));  // handed back negated, by reference
             return Variant(static_cast<int32_t>(c.count));
         }},
        {0x68030003, INVOKE_PROPERTYGET, [](Counter& c, CallArgs& a) { return Variant(c.items[static_cast<size_t>(index_of(c, a[0]))]); }},
        {0x68030003, INVOKE_PROPERTYPUT,
         [](Counter& c, CallArgs& a) {
             // Parameters come first and the put value last, so a[0] is the index and a[1] the
             // text. A bad index raises before any item is touched.
             c.items[static_cast<size_t>(index_of(c, a[0]))] = a[1].text();
             return Variant();
         }},
        {0x68030004, INVOKE_PROPERTYGET, [](Counter& c, CallArgs&) { return Variant(c.back_colour); }},
        {0x68030004, INVOKE_PROPERTYPUT, [](Counter& c, CallArgs& a) { c.back_colour = a[0].i4(); return Variant(); }},
        // Reset has no binding: a described member that the object does not serve.
    };
    return bindings;
}

}  // namespace taviform::com::testing
