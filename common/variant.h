// Variant: the Automation tagged value as a C++ value class.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "common/currency.h"
#include "common/date.h"
#include "common/text.h"

namespace taviform {

// The Automation type codes (the VT numbers of the binary VARIANT). The enumerators keep the
// Automation names, so `Text` here names the code and not the string type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    I2 = 2,
    I4 = 3,
    R4 = 4,
    R8 = 5,
    Currency = 6,
    Date = 7,
    Text = 8,
    Object = 9,
    Error = 10,
    Bool = 11,
};
#pragma GCC diagnostic pop

// An object reference held by a Variant. The Automation runtime derives from it to hold a counted
// interface pointer; the reference is released when the last Variant holding it goes.
class Object {
public:
    virtual ~Object() = default;
};
using ObjectRef = std::shared_ptr<Object>;

// The scode of the "missing optional parameter" error value.
inline constexpr int32_t missing_parameter_scode = static_cast<int32_t>(0x80020004u);

class Variant {
public:
    struct EmptyTag {
        friend constexpr bool operator==(EmptyTag, EmptyTag) = default;
    };
    struct NullTag {
        friend constexpr bool operator==(NullTag, NullTag) = default;
    };
    struct ErrorValue {
        int32_t scode = 0;
        friend constexpr bool operator==(ErrorValue, ErrorValue) = default;
    };

    Variant() = default;
    Variant(int16_t v) : m_value(v) {}
    Variant(int32_t v) : m_value(v) {}
    Variant(float v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(Currency v) : m_value(v) {}
    Variant(Date v) : m_value(v) {}
    Variant(Text v) : m_value(std::move(v)) {}
    Variant(const char16_t* v) : m_value(Text(v)) {}
    Variant(bool v) : m_value(v) {}
    Variant(ObjectRef v) : m_value(std::move(v)) {}
    Variant(ErrorValue v) : m_value(v) {}

    static Variant null() { return Variant(NullTag{}); }
    static Variant error(int32_t scode) { return Variant(ErrorValue{scode}); }
    static Variant missing() { return error(missing_parameter_scode); }

    VarType type() const;
    // The Automation type name: "Empty", "Null", "Integer", "Long", "Single", "Double",
    // "Currency", "Date", "String", "Object", "Error", "Boolean".
    std::u16string_view type_name() const;

    bool is_empty() const { return type() == VarType::Empty; }
    bool is_null() const { return type() == VarType::Null; }
    bool is_missing() const { return type() == VarType::Error && error_scode() == missing_parameter_scode; }
    // I2, I4, R4, R8, Currency (not Date, Bool or Text).
    bool is_numeric_type() const;

    // Typed access; the type must match (asserted).
    int16_t i2() const { return std::get<int16_t>(m_value); }
    int32_t i4() const { return std::get<int32_t>(m_value); }
    float r4() const { return std::get<float>(m_value); }
    double r8() const { return std::get<double>(m_value); }
    Currency currency() const { return std::get<Currency>(m_value); }
    Date date() const { return std::get<Date>(m_value); }
    const Text& text() const { return std::get<Text>(m_value); }
    bool boolean() const { return std::get<bool>(m_value); }
    const ObjectRef& object() const { return std::get<ObjectRef>(m_value); }
    int32_t error_scode() const { return std::get<ErrorValue>(m_value).scode; }

    // Exact equality: the same type and the same value (objects by identity). Doubles compare by
    // value, so NaN differs from itself, and 0.0 equals -0.0.
    friend bool operator==(const Variant&, const Variant&) = default;

private:
    explicit Variant(NullTag tag) : m_value(tag) {}

    // Alternatives in VarType order, so index() maps onto the codes through a table.
    std::variant<EmptyTag, NullTag, int16_t, int32_t, float, double, Currency, Date, Text, ObjectRef,
                 ErrorValue, bool>
        m_value;
};

// The type name and the value as messages show them (a failing test among them): "Integer 8",
// "String \"abc\"", "Date Date{35958.5} (1998-06-12 12:00:00)", "Null".
std::ostream& operator<<(std::ostream& out, const Variant& value);

// The number a Variant of a number-like type holds, as a double: I2, I4, R4, R8, Currency (to the
// nearest double), a Date as its serial, a Bool as -1 or 0. nullopt for Empty, Null, Text, Object
// and Error, which each caller treats in its own way.
std::optional<double> number_value(const Variant& value);

}  // namespace taviform
