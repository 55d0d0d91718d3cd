// The typed-value JSON encoding of Variants, shared by the host protocols and form files.
#include "host/json_variant.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/automation_error.h"

namespace taviform {

namespace {


// Currency with all four decimals, "1234.5000", "-0.0001".
std::string currency_text(Currency value)
{
    const int64_t units = value.units();
    // Negated as unsigned because the lowest int64_t has no positive counterpart; the subtraction
    // wraps to the right magnitude.
    const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    std::string fraction = std::to_string(magnitude % 10000);
    // Restores the leading zeros that to_string drops: -1 unit has the fraction "1", padded to
    // "0001". The sign comes from units, since the whole part 0 would lose it, giving "-0.0001".
    fraction.insert(0, 4 - fraction.size(), '0');
    return (units < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

template<typename Json>
Json tagged(const char* vt, Json v)
{
    Json out;
    // "vt" is inserted first because ordered_json writes keys in insertion order.
    out["vt"] = vt;
    out["v"] = std::move(v);
    return out;
}

template<typename Json>
double number_of(const Json& v, const char* vt)
{
    // Checked first so that a wrong kind is reported as JsonVariantError rather than as the JSON
    // library's own exception.
    if (!v.is_number())
        throw JsonVariantError(std::string("\"v\" of ") + vt + " must be a number");
    return v.template get<double>();
}

template<typename Int, typename Json>
Int integer_of(const Json& v, const char* vt)
{
    const double d = number_of(v, vt);
    // The range is tested before the cast, since converting an out-of-range double to an integer
    // is undefined. For I2, 8 and 8.0 pass, while 8.5 and 40000 are refused. A NaN fails the first
    // comparison. A double holds every 16-bit and 32-bit integer exactly, so the detour loses
    // nothing.
    if (d != std::trunc(d) || d < std::numeric_limits<Int>::min() || d > std::numeric_limits<Int>::max())
        throw JsonVariantError(std::string("\"v\" of ") + vt + " must be a whole number in its range");
    return static_cast<Int>(d);
}

template<typename Json>
Currency currency_of(const Json& v)
{
    if (v.is_string()) {
        if (const auto c = Currency::from_plain_text(to_text(v.template get<std::string>())))
            return *c;
        throw JsonVariantError("\"v\" of CY must be a decimal text with up to four decimals");
    }
    // Only the AutomationError of the conversion is translated here; the JsonVariantError that
    // number_of throws for a wrong kind passes through with its own message.
    try {
        return Currency::from_double(number_of(v, "CY"));
    } catch (const AutomationError&) {
        throw JsonVariantError("\"v\" of CY is out of range");
    }
}

template<typename Json>
Variant plain_from_json(const Json& j)
{
    if (j.is_null())
        return Variant::null();
    if (j.is_boolean())
        return Variant(j.template get<bool>());
    if (j.is_string())
        return Variant(to_text(j.template get<std::string>()));
    // Only numbers stored as integers qualify: 70000 becomes I4, but 8.0 is stored as floating
    // point and becomes R8, as does 3000000000, which is beyond 32 bits.
    if (j.is_number_integer() && j.template get<int64_t>() >= INT32_MIN && j.template get<int64_t>() <= INT32_MAX)
        return Variant(static_cast<int32_t>(j.template get<int64_t>()));
    if (j.is_number())
        return Variant(j.template get<double>());
    throw JsonVariantError("a value must be a tagged object, a string, a number, a Boolean or null");
}

template<typename Json>
Variant tagged_from_json(const std::string& vt, const Json& v)
{
    // EMPTY and NULL ignore v, so the caller may pass a null placeholder for it.
    if (vt == "EMPTY")
        return Variant();
    if (vt == "NULL")
        return Variant::null();
    if (vt == "I2")
        return Variant(integer_of<int16_t>(v, "I2"));
    if (vt == "I4")
        return Variant(integer_of<int32_t>(v, "I4"));
    if (vt == "R4")
        return Variant(static_cast<float>(number_of(v, "R4")));
    if (vt == "R8")
        return Variant(number_of(v, "R8"));
    if (vt == "CY")
        return Variant(currency_of(v));
    if (vt == "DATE")
        return Variant(Date{number_of(v, "DATE")});
    // The kind is part of the condition for BOOL and BSTR, so a mismatch falls through to the
    // final throw, whose message therefore names both causes.
    if (vt == "BOOL" && v.is_boolean())
        return Variant(v.template get<bool>());
    if (vt == "BSTR" && v.is_string())
        return Variant(to_text(v.template get<std::string>()));
    // The code must be given as a signed number: -2147352572 is accepted, its unsigned form
    // 2147614724 is out of range.
    if (vt == "ERROR")
        return Variant::error(integer_of<int32_t>(v, "ERROR"));
    throw JsonVariantError("unknown \"vt\" or a \"v\" of the wrong kind: " + vt);
}

}  // namespace

template<JsonValue Json>
Json variant_to_json(const Variant& value)
{
    switch (value.type()) {
    // The nested braces make an object with one key, because the JSON library reads a list of
    // pairs that start with a string as an object.
    case VarType::Empty: return Json{{"vt", "EMPTY"}};
    case VarType::Null: return Json{{"vt", "NULL"}};
    case VarType::I2: return tagged<Json>("I2", value.i2());
    case VarType::I4: return tagged<Json>("I4", value.i4());
    // Widening a float to double is exact, so narrowing it again on reading gives the same float.
    case VarType::R4: return tagged<Json>("R4", static_cast<double>(value.r4()));
    case VarType::R8: return tagged<Json>("R8", value.r8());
    case VarType::Currency: return tagged<Json>("CY", currency_text(value.currency()));
    case VarType::Date: return tagged<Json>("DATE", value.date().serial);
    case VarType::Text: return tagged<Json>("BSTR", to_utf8(value.text()));
    case VarType::Bool: return tagged<Json>("BOOL", value.boolean());
    case VarType::Error: return tagged<Json>("ERROR", value.error_scode());
    case VarType::Object: break;
    }
    throw JsonVariantError("an object reference has no JSON form");
}

template<JsonValue Json>
Variant variant_from_json(const Json& j)
{
    // Arrays also take this path and are refused there; an object must be tagged.
    if (!j.is_object())
        return plain_from_json(j);
    const auto vt = j.find("vt");
    if (vt == j.end() || !vt->is_string())
        throw JsonVariantError("a tagged value needs a \"vt\" text");
    const auto v = j.find("v");
    const std::string type = vt->template get<std::string>();
    // Only a missing "v" is caught here. An explicit null counts as present and is left to the
    // check of its type.
    if (v == j.end() && type != "EMPTY" && type != "NULL")
        throw JsonVariantError("a tagged value of type " + type + " needs a \"v\"");
    return tagged_from_json(type, v == j.end() ? Json() : *v);
}

// The header only declares the templates, so other source files can link only to the forms
// instantiated here. These cover both types that JsonValue admits; a type added there needs its
// own lines.
template nlohmann::json variant_to_json<nlohmann::json>(const Variant&);
template nlohmann::ordered_json variant_to_json<nlohmann::ordered_json>(const Variant&);
template Variant variant_from_json<nlohmann::json>(const nlohmann::json&);
template Variant variant_from_json<nlohmann::ordered_json>(const nlohmann::ordered_json&);

}  // namespace taviform
