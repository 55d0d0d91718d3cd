// A control's members described once: its properties and methods, its events and its saved keys.
//
// A control keeps one table of each in its own layer; the Automation layer derives the type
// description, the dispatch of calls and the saved keys of a host's property bag from them, and
// the control names a changed property by its row rather than by a text.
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
#include "platform/container/property_bag.h"
#include "platform/ui/types.h"

namespace taviform {

// The type of a property, a method's result or a parameter. A Colour is the 32-bit colour
// number; a Font is the control's font, which only the font accessors of a row carry.
// Member names are enumerators in a namespace of their own, where a member called Text does not
// shadow the type Text.
namespace member_names {
enum class MemberType : uint8_t { Void, I2, I4, R4, R8, Currency, Date, Text, Bool, Variant, Colour, Font };
}
using member_names::MemberType;

// How a member is reached: a method, or a property with a get and maybe a put or a putref.
enum class MemberAccess : uint8_t { Method, Get, GetPut, GetPutRef };

// What a member offers a data-bound or browsing host.
namespace member_flag {
inline constexpr uint16_t Bindable = 1;
inline constexpr uint16_t DefaultBind = 2;
inline constexpr uint16_t NonBrowsable = 4;
}  // namespace member_flag

struct MemberParam {
    const char16_t* name;
    MemberType type;
    bool is_by_reference = true;
    bool is_optional = false;  // may be missing: passed as Variant::missing()
};

// One property or method. The call's arguments come in declaration order, each already of its
// parameter's type, with a put's new value last; a by-reference argument the accessor changes
// goes back to the caller. A Font property has the font accessors instead of get and put.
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
    void (*put)(Control&, std::span<Variant>) = nullptr;
    Font (*get_font)(const Control&) = nullptr;
    void (*put_font)(Control&, const Font&) = nullptr;
};

struct EventRow {
    const char16_t* name;
    int32_t dispid;
    const char16_t* help = u"";
    std::span<const MemberParam> params = {};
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

template<typename Accessor>
struct accessor_class;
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

template<auto Getter, MemberType Type>
Variant call_get(typename accessor_class<decltype(Getter)>::type& control, std::span<Variant>)
{
    return member_variant<Type>((control.*Getter)());
}

template<auto Putter, MemberType Type>
void call_put(typename accessor_class<decltype(Putter)>::type& control, std::span<Variant> args)
{
    (control.*Putter)(member_value<Type>(args.back()));
}

// A property with a get, and a put when `Putter` is given.
template<MemberType Type, auto Getter, auto Putter = nullptr, typename Id>
constexpr auto property_row(Id id, const char16_t* name, int32_t dispid, const char16_t* help = u"",
                            uint16_t flags = 0)
{
    using Control = typename accessor_class<decltype(Getter)>::type;
    MemberRow<Control, Id> row{id, name, dispid, MemberAccess::Get, Type, help, flags};
    row.get = &call_get<Getter, Type>;
    if constexpr (!std::is_same_v<decltype(Putter), std::nullptr_t>) {
        row.access = MemberAccess::GetPut;
        row.put = &call_put<Putter, Type>;
    }
    return row;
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

// One key of the saved properties, in the place the control writes it. `restore` is null for a
// key that is written and never read. A font key has the font accessors instead and defaults to
// the ambient font.
template<typename Control>
struct SavedKeyRow {
    const char16_t* key;
    SavedDefault fallback = int16_t{0};
    Variant (*save)(const Control&) = nullptr;
    void (*restore)(Control&, const Variant&) = nullptr;
    Font (*save_font)(const Control&) = nullptr;
    void (*restore_font)(Control&, const Font&) = nullptr;

    bool is_font() const { return save_font != nullptr; }
};

// Writes every key in its place.
template<typename Control>
void write_saved_keys(PropertyBag& bag, std::span<const SavedKeyRow<Control>> keys, const Control& control)
{
    for (const SavedKeyRow<Control>& key : keys) {
        if (key.is_font())
            bag.write_font(key.key, key.save_font(control), control.ambient_font());
        else
            bag.write(key.key, key.save(control), key.fallback.value());
    }
}

// Reads the keys in their places; a restore that fails stops the reading at its key.
template<typename Control>
void read_saved_keys(const PropertyBag& bag, std::span<const SavedKeyRow<Control>> keys, Control& control)
{
    for (const SavedKeyRow<Control>& key : keys) {
        if (key.is_font())
            key.restore_font(control, bag.read_font(key.key, control.ambient_font()));
        else if (key.restore != nullptr)
            key.restore(control, bag.read(key.key, key.fallback.value()));
    }
}

// The place of a key in its table (the tables are constants, so this runs at compile time).
template<typename Control>
constexpr size_t saved_key_place(std::span<const SavedKeyRow<Control>> keys, std::u16string_view key)
{
    for (size_t i = 0; i < keys.size(); ++i) {
        if (std::u16string_view(keys[i].key) == key)
            return i;
    }
    return keys.size();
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
    }

    std::span<const Row> members() const { return m_members; }
    const Row& member(Id id) const { return m_members[static_cast<size_t>(id)]; }
    std::span<const EventRow> events() const { return m_events; }
    const EventRow& event(EventId id) const { return m_events[static_cast<size_t>(id)]; }

private:
    std::span<const Row> m_members;
    std::span<const EventRow> m_events;
};

}  // namespace taviform
