// Variant: the type code, the type name and the number of the held value.
#include "common/variant.h"

#include <array>

namespace taviform {

namespace {

// In the order of the alternatives of Variant's storage.
constexpr std::array<VarType, 12> type_of_alternative = {
    VarType::Empty, VarType::Null, VarType::I2,   VarType::I4,     VarType::R4,    VarType::R8,
    VarType::Currency, VarType::Date, VarType::Text, VarType::Object, VarType::Error, VarType::Bool,
};

}  // namespace

VarType Variant::type() const
{
    // The table is read by position, so an alternative added to the storage without an entry here
    // stops the build. Only the count is checked: two entries in the wrong order would still
    // compile and give wrong codes.
    static_assert(std::variant_size_v<decltype(m_value)> == type_of_alternative.size());
    // A held double is alternative 5, and entry 5 is R8.
    return type_of_alternative[m_value.index()];
}

// The views point at string literals, so they stay valid after the Variant is gone.
std::u16string_view Variant::type_name() const
{
    switch (type()) {
    case VarType::Empty: return u"Empty";
    case VarType::Null: return u"Null";
    case VarType::I2: return u"Integer";
    case VarType::I4: return u"Long";
    case VarType::R4: return u"Single";
    case VarType::R8: return u"Double";
    case VarType::Currency: return u"Currency";
    case VarType::Date: return u"Date";
    case VarType::Text: return u"String";
    case VarType::Object: return u"Object";
    case VarType::Error: return u"Error";
    case VarType::Bool: return u"Boolean";
    }
    return u"Empty";
}

// A narrower test than number_value, which also gives a number for Date and Bool.
bool Variant::is_numeric_type() const
{
    switch (type()) {
    case VarType::I2:
    case VarType::I4:
    case VarType::R4:
    case VarType::R8:
    case VarType::Currency:
        return true;
    default:
        return false;
    }
}

std::optional<double> number_value(const Variant& value)
{
    switch (value.type()) {
    case VarType::I2: return value.i2();
    case VarType::I4: return value.i4();
    case VarType::R4: return value.r4();
    case VarType::R8: return value.r8();
    // May round, so compare_numbers compares two Currency values by their units instead.
    case VarType::Currency: return value.currency().to_double();
    case VarType::Date: return value.date().serial;
    // True therefore equals an Integer -1 in VariantCompare and sorts below False.
    case VarType::Bool: return value.boolean() ? -1.0 : 0.0;
    default: return std::nullopt;
    }
}

}  // namespace taviform
