// VariantCompare: Null, Empty, numbers by value, texts without regard to case, numbers before texts.
#include "common/variant_compare.h"

#include "common/automation_error.h"

namespace taviform {

namespace {

enum class Kind { Empty, Null, Number, Text };

Kind kind_of(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty: return Kind::Empty;
    case VarType::Null: return Kind::Null;
    case VarType::Text: return Kind::Text;
    case VarType::I2:
    case VarType::I4:
    case VarType::R4:
    case VarType::R8:
    case VarType::Currency:
    case VarType::Date:
    case VarType::Bool: return Kind::Number;
    case VarType::Object:
    case VarType::Error: break;
    }
    // An object or an error value has no order among the others.
    raise_error(error::TypeMismatch);
}

template<typename T>
CompareResult order(T a, T b)
{
    if (a < b)
        return CompareResult::Less;
    if (b < a)
        return CompareResult::Greater;
    // Unordered doubles (NaN) are equal to nothing.
    return a == b ? CompareResult::Equal : CompareResult::Null;
}

bool is_single_against_double(const Variant& single, const Variant& other)
{
    return single.type() == VarType::R4 && (other.type() == VarType::R8 || other.type() == VarType::Date);
}

CompareResult compare_numbers(const Variant& a, const Variant& b)
{
    // Two amounts compare exactly: a double cannot hold every Currency.
    if (a.type() == VarType::Currency && b.type() == VarType::Currency)
        return order(a.currency().units(), b.currency().units());
    const double x = number_value(a).value_or(0.0);  // Empty counts as 0
    const double y = number_value(b).value_or(0.0);
    // A single meets a double or a date at its own precision: single 1 equals double 1.00000001.
    if (is_single_against_double(a, b) || is_single_against_double(b, a))
        return order(static_cast<float>(x), static_cast<float>(y));
    return order(x, y);
}

const Text& text_value(const Variant& value)
{
    static const Text empty;
    return value.type() == VarType::Text ? value.text() : empty;
}

}  // namespace

CompareResult VariantCompare(const Variant& a, const Variant& b)
{
    const Kind ka = kind_of(a);
    const Kind kb = kind_of(b);
    if (ka == Kind::Null || kb == Kind::Null)
        return CompareResult::Null;
    if (ka == Kind::Text || kb == Kind::Text) {
        // A number is less than a text, which is not converted; Empty counts as the empty text.
        if (ka == Kind::Number)
            return CompareResult::Less;
        if (kb == Kind::Number)
            return CompareResult::Greater;
        return order(TextCompare(text_value(a), text_value(b)), 0);
    }
    return compare_numbers(a, b);
}

}  // namespace taviform
