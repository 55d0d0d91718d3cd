// A control's members described once: its properties and methods with what is saved of them, and
// its events.
//
// A control keeps one table in its own layer; the Automation layer derives the type description,
// the dispatch of calls and the saved keys of a host's property bag from it, the control's
// setters notify through their rows, and its saving, restoring and initialisation walk the rows.
#pragma once

#include <cstdint>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

#include "common/colour.h"
#include "common/date.h"
#include "common/text.h"
#include "common/variant.h"
#include "common/variant_convert.h"
#include "platform/container/event_row.h"
#include "platform/container/member_types.h"
#include "platform/ui/types.h"

namespace taviform {

// How a member is reached: a method, or a property with a get and maybe a put or a putref. A
// Saved row is no member of the interface: state the control saves that no property offers.
enum class MemberAccess : uint8_t { Method, Get, GetPut, GetPutRef, Saved };

// Whether a row is saved, and how reading the saved properties gives its value back.
enum class Restore : uint8_t {
    NotSaved,
    WrittenOnly,
    ThroughStore,   // the setter's store: no notification and no further effects
    IntoMember,     // straight into the member: no notification, no validation, no design-mode refusal
    ThroughSetter,  // the whole setter, notification included (the font)
};

// What a member offers a data-bound or browsing host.
namespace member_flag {
inline constexpr uint16_t Bindable = 1;
inline constexpr uint16_t DefaultBind = 2;
inline constexpr uint16_t NonBrowsable = 4;
}  // namespace member_flag

// The default of a saved key: not written when the value equals it, read when the key is absent.
// Only constants and today's date, so that a table of keys can be a constant.
class SavedDefault {
public:
    constexpr SavedDefault(int16_t value) : m_kind(Kind::I2), m_number(value) {}
    constexpr SavedDefault(int32_t value) : m_kind(Kind::I4), m_number(value) {}
    constexpr SavedDefault(bool value) : m_kind(Kind::Bool), m_number(value ? 1 : 0) {}
    constexpr SavedDefault(const char16_t* text) : m_kind(Kind::String), m_text(text) {}
    constexpr SavedDefault(Date date) : m_kind(Kind::Date), m_date(date.serial) {}
    static constexpr SavedDefault today() { return SavedDefault(Kind::Today); }

    Variant value() const;

private:
    enum class Kind : uint8_t { I2, I4, Bool, String, Date, Today };
    constexpr explicit SavedDefault(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    int32_t m_number = 0;
    const char16_t* m_text = u"";
    double m_date = 0;
};

template<typename Accessor>
struct accessor_class;
template<typename Control, typename Field>
struct accessor_class<Field Control::*> {
    using type = Control;
};
template<typename Control, typename Result, typename... Args>
struct accessor_class<Result (Control::*)(Args...) const> {
    using type = Control;
    using result = Result;
    static constexpr size_t arity = sizeof...(Args);
};
template<typename Control, typename Result, typename... Args>
struct accessor_class<Result (Control::*)(Args...)> {
    using type = Control;
    using result = Result;
    static constexpr size_t arity = sizeof...(Args);
};

// The value of a saved entry as the row's type holds it: a bag gives back what it was given or
// what a host wrote, so the reading converts, and a value that does not convert fails the read.
inline Variant saved_value(MemberType type, const Variant& value)
{
    switch (type) {
    case MemberType::I2: return Variant(CInt(value));
    case MemberType::I4:
    case MemberType::Colour: return Variant(CLng(value));
    case MemberType::Bool: return Variant(CBool(value));
    case MemberType::Text: return Variant(CStr(value));
    case MemberType::Date: return Variant(CDate(value));
    default: return value;
    }
}

// A saved row restored straight into the data member `Field`, converted to the member's type.
template<auto Field>
void assign_member(typename accessor_class<decltype(Field)>::type& control, const Variant& value)
{
    using Held = std::remove_reference_t<decltype(control.*Field)>;
    if constexpr (std::is_same_v<Held, int16_t>)
        control.*Field = CInt(value);
    else if constexpr (std::is_same_v<Held, bool>)
        control.*Field = CBool(value);
    else if constexpr (std::is_same_v<Held, Colour>)
        control.*Field = static_cast<Colour>(CLng(value));
    else if constexpr (std::is_same_v<Held, Text>)
        control.*Field = CStr(value);
    else if constexpr (std::is_same_v<Held, Date>)
        control.*Field = CDate(value);
    else
        control.*Field = value;
}

// One property or method. The call's arguments come in declaration order, each already of its
// parameter's type, with a put's new value last; a by-reference argument the accessor changes
// goes back to the caller. A Font property has the font accessors instead of get and put.
//
// A put is the row's setter in its two halves: `store`, then the property-changed notification
// (set_property), then the further `effects`. A saved row is saved under its name with its
// default, and read back as `restore` says; `restore_member` is what IntoMember runs.
template<typename Control, typename Id>
struct MemberRow {
    Id id;
    const char16_t* name;
    int32_t dispid;
    MemberAccess access;
    MemberType type;
    const char16_t* help = u"";
    uint16_t flags = 0;
    std::span<const MemberParam> params = {};
    Variant (*get)(Control&, std::span<Variant>) = nullptr;  // a property's get, or the method
    void (*store)(Control&, std::span<Variant>) = nullptr;
    void (*effects)(Control&, std::span<Variant>) = nullptr;
    Font (*get_font)(const Control&) = nullptr;
    void (*put_font)(Control&, const Font&) = nullptr;
    Restore restore = Restore::NotSaved;
    SavedDefault fallback = int16_t{0};
    void (*restore_member)(Control&, const Variant&) = nullptr;

    bool is_settable() const { return store != nullptr; }
    bool is_interface_member() const { return access != MemberAccess::Saved; }
    bool is_read_back() const { return restore != Restore::NotSaved && restore != Restore::WrittenOnly; }

    // The saved forms of a row, chained onto the row that describes the member. The tables are
    // constants, so a row that cannot be read back as it says does not compile.
    constexpr MemberRow saved(Restore how, SavedDefault fallback_value) const
    {
        if (how == Restore::IntoMember)
            throw "a row read back into its member names it: saved_in or saved_into";
        if (how == Restore::ThroughStore && access != MemberAccess::GetPut && access != MemberAccess::Saved)
            throw "a row read back through its store has none";
        MemberRow row = *this;
        row.restore = how;
        row.fallback = fallback_value;
        return row;
    }
    constexpr MemberRow saved_into(void (*into)(Control&, const Variant&), SavedDefault fallback_value) const
    {
        MemberRow row = *this;
        row.restore = Restore::IntoMember;
        row.fallback = fallback_value;
        row.restore_member = into;
        return row;
    }
    template<auto Field>
    constexpr MemberRow saved_in(SavedDefault fallback_value) const
    {
        return saved_into(&assign_member<Field>, fallback_value);
    }
};

// The rows of plain properties, from the control's typed accessors: a row's value travels as a
// Variant of the row's type, a Colour as the I4 of its bits.
template<MemberType Type, typename Value>
Variant member_variant(const Value& value)
{
    if constexpr (Type == MemberType::Colour)
        return Variant(static_cast<int32_t>(value));
    else
        return Variant(value);
}

template<MemberType Type>
auto member_value(const Variant& value)
{
    if constexpr (Type == MemberType::I2)
        return value.i2();
    else if constexpr (Type == MemberType::I4)
        return value.i4();
    else if constexpr (Type == MemberType::Bool)
        return value.boolean();
    else if constexpr (Type == MemberType::Text)
        return value.text();
    else if constexpr (Type == MemberType::Date)
        return value.date();
    else if constexpr (Type == MemberType::Colour)
        return static_cast<Colour>(value.i4());
    else
        return value;
}

template<auto Getter, MemberType Type>
Variant call_get(typename accessor_class<decltype(Getter)>::type& control, std::span<Variant>)
{
    if constexpr (std::is_member_object_pointer_v<decltype(Getter)>)
        return member_variant<Type>(control.*Getter);
    else
        return member_variant<Type>((control.*Getter)());
}

// A store is a member function or, for a property that is only its member, the member itself.
template<auto Store, MemberType Type>
void call_store(typename accessor_class<decltype(Store)>::type& control, std::span<Variant> args)
{
    if constexpr (std::is_member_object_pointer_v<decltype(Store)>)
        control.*Store = member_value<Type>(args.back());
    else
        (control.*Store)(member_value<Type>(args.back()));
}

// The further effects, given the new value when they take it: what a notification handler did
// meanwhile does not change what they do.
template<auto Effects, MemberType Type>
void call_effects(typename accessor_class<decltype(Effects)>::type& control, std::span<Variant> args)
{
    if constexpr (accessor_class<decltype(Effects)>::arity == 0)
        (control.*Effects)();
    else
        (control.*Effects)(member_value<Type>(args.back()));
}

// A property with a get, and a put when `Store` is given, whose further effects are `Effects`.
template<MemberType Type, auto Getter, auto Store = nullptr, auto Effects = nullptr, typename Id>
constexpr auto property_row(Id id, const char16_t* name, int32_t dispid, const char16_t* help = u"",
                            uint16_t flags = 0)
{
    using Control = typename accessor_class<decltype(Getter)>::type;
    MemberRow<Control, Id> row{id, name, dispid, MemberAccess::Get, Type, help, flags};
    row.get = &call_get<Getter, Type>;
    if constexpr (!std::is_same_v<decltype(Store), std::nullptr_t>) {
        row.access = MemberAccess::GetPut;
        row.store = &call_store<Store, Type>;
    }
    if constexpr (!std::is_same_v<decltype(Effects), std::nullptr_t>)
        row.effects = &call_effects<Effects, Type>;
    return row;
}

// A property that is its data member `Field`: read from it, stored into it and saved from it,
// restored straight into it, with the further effects `Effects` of a set.
template<MemberType Type, auto Field, auto Effects = nullptr, typename Id>
constexpr auto member_row(Id id, const char16_t* name, int32_t dispid, SavedDefault fallback,
                          const char16_t* help = u"", uint16_t flags = 0)
{
    return property_row<Type, Field, Field, Effects>(id, name, dispid, help, flags).template saved_in<Field>(fallback);
}

// State the control saves that no property offers: read through `store` like a property's.
template<MemberType Type, typename Control, typename Id>
constexpr MemberRow<Control, Id> saved_row(Id id, const char16_t* name, Variant (*get)(Control&, std::span<Variant>),
                                           void (*store)(Control&, std::span<Variant>))
{
    return MemberRow<Control, Id>{.id = id, .name = name, .dispid = 0, .access = MemberAccess::Saved, .type = Type,
                                  .get = get, .store = store};
}

// The one way a property is set, whoever sets it: the store, the notification, the further effects.
template<typename Control, typename Id>
void set_property(const MemberRow<Control, Id>& row, Control& control, std::span<Variant> args)
{
    row.store(control, args);
    control.property_changed(row);
    if (row.effects != nullptr)
        row.effects(control, args);
}

// The font's setter: the font, then the notification.
template<typename Control, typename Id>
void set_font_property(const MemberRow<Control, Id>& row, Control& control, const Font& font)
{
    row.put_font(control, font);
    control.property_changed(row);
}

// A typed setter's arguments as the row takes them; a Colour travels as the I4 of its bits.
template<typename Value>
Variant argument_variant(Value value)
{
    if constexpr (std::is_same_v<Value, Colour>)
        return Variant(static_cast<int32_t>(value));
    else if constexpr (std::is_convertible_v<Value, TextView> && !std::is_same_v<Value, Variant>)
        return Variant(Text(TextView(value)));
    else
        return Variant(std::move(value));
}

// A typed setter through its row, as the control's own code and its C++ callers set it.
template<typename Control, typename Id, typename... Values>
void set_property_to(const MemberRow<Control, Id>& row, Control& control, Values... values)
{
    Variant args[] = {argument_variant(std::move(values))...};
    set_property(row, control, args);
}

template<auto Method>
Variant call_method(typename accessor_class<decltype(Method)>::type& control, std::span<Variant> args)
{
    using Signature = accessor_class<decltype(Method)>;
    return [&]<size_t... I>(std::index_sequence<I...>) {
        if constexpr (std::is_void_v<typename Signature::result>) {
            (control.*Method)(args[I]...);
            return Variant();
        } else {
            return Variant((control.*Method)(args[I]...));
        }
    }(std::make_index_sequence<Signature::arity>());
}

// A method whose arguments, in the order of `params`, are the Variants `Method` takes; it
// answers a Variant, or nothing when `Method` returns void.
template<auto Method, typename Id>
constexpr auto method_row(Id id, const char16_t* name, int32_t dispid, std::span<const MemberParam> params = {},
                          const char16_t* help = u"")
{
    using Signature = accessor_class<decltype(Method)>;
    static_assert(std::is_void_v<typename Signature::result> || std::is_same_v<typename Signature::result, Variant>,
                  "a method answers a Variant or nothing");
    MemberRow<typename Signature::type, Id> row{id, name, dispid, MemberAccess::Method,
                                                std::is_void_v<typename Signature::result> ? MemberType::Void
                                                                                           : MemberType::Variant,
                                                help};
    row.params = params;
    row.get = &call_method<Method>;
    return row;
}


// A control's members and its events, each row found by its identifier. A table is a constant:
// its rows must stand in the order of their identifiers and name every event, or it does not
// compile.
template<typename Control, typename Id, typename EventId>
class MemberTable {
public:
    using Row = MemberRow<Control, Id>;

    consteval MemberTable(std::span<const Row> members, std::span<const EventRow> events, EventId last_event)
        : m_members(members), m_events(events)
    {
        for (size_t i = 0; i < members.size(); ++i) {
            if (static_cast<size_t>(members[i].id) != i)
                throw "a member row stands out of the order of its identifier";
        }
        if (events.size() != static_cast<size_t>(last_event) + 1)
            throw "an event has no row";
        for (const EventRow& event : events) {
            if (event.params.size() != event.call_types.size())
                throw "an event's parameters are not those of its handler";
            for (size_t i = 0; i < event.params.size(); ++i) {
                if (event.params[i].type != event.call_types[i])
                    throw "an event's parameter has another type than its handler's";
            }
        }
    }

    std::span<const Row> members() const { return m_members; }
    const Row& member(Id id) const { return m_members[static_cast<size_t>(id)]; }
    // The rows before `id`, and from `id` on: the order of reading may break the rows there.
    std::span<const Row> before(Id id) const { return m_members.first(static_cast<size_t>(id)); }
    std::span<const Row> from(Id id) const { return m_members.subspan(static_cast<size_t>(id)); }
    std::span<const EventRow> events() const { return m_events; }
    const EventRow& event(EventId id) const { return m_events[static_cast<size_t>(id)]; }

private:
    std::span<const Row> m_members;
    std::span<const EventRow> m_events;
};

}  // namespace taviform
