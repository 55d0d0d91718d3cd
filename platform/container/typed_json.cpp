// The tagged JSON encoding of Variants: the writer and the strict and lenient readers.
#include "platform/container/typed_json.h"

#include <array>
#include <cmath>
#include <limits>

#include "common/automation_error.h"

namespace taviform {
namespace {

// Turns a Variant into a JSON object with a type tag under "vt" and its payload under "v", and
// back again. This table serves both directions: tag_of looks up the tag when writing,
// var_type_from_tag the type when reading. Both readers share tagged_from_json, which checks the
// shape of the object and hands the payload to payload_from_json; the lenient reader first takes
// bare strings, booleans, nulls and numbers. A value of the wrong shape ends in shape_error, whose
// place argument tells the caller where in the document it stood.
constexpr std::array<std::pair<VarType, std::string_view>, 11> tags{{
    {VarType::Empty, "EMPTY"},
    {VarType::Null, "NULL"},
    {VarType::I2, "I2"},
    {VarType::I4, "I4"},
    {VarType::R4, "R4"},
    {VarType::R8, "R8"},
    {VarType::Currency, "CY"},
    {VarType::Date, "DATE"},
    {VarType::Text, "BSTR"},
    {VarType::Bool, "BOOL"},
    {VarType::Error, "ERROR"},
}};

// Which shorthands a reader takes besides the tagged form.
enum class Reading { Strict, Lenient };

// Being noreturn, it can end a function that returns a value, as in double_from_json, without a
// return statement after it.
[[noreturn]] void shape_error(const std::string& place, const std::string& problem)
{
    throw JsonShapeError(place + ": " + problem);
}

// Doubles that JSON numbers cannot carry travel as these texts.
template<typename Json>
Json double_to_json(double value)
{
    // Left as a number, a NaN or an infinity would be written out by the JSON library as null, and
    // the value would be lost.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

std::string_view tag_of(VarType type)
{
    for (const auto& [t, tag] : tags)
        if (t == type)
            return tag;
    // Object has no row in the table, so its tag is one that var_type_from_tag does not know and
    // the readers refuse.
    return "DISPATCH";
}

template<typename Json>
double double_from_json(const Json& v, const std::string& place)
{
    if (v.is_number())
        return v.template get<double>();
    // Just the three spellings that double_to_json writes are taken, case included; a number in
    // quotes such as "1.5" falls through to the error.
    if (v.is_string()) {
        const auto& text = v.template get_ref<const std::string&>();
        if (text == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity")
            return std::numeric_limits<double>::infinity();
        if (text == "-Infinity")
            return -std::numeric_limits<double>::infinity();
    }
    shape_error(place, "a number is expected");
}

// A JSON integer or a number with a whole value (8.0): writers in other languages may not tell them
// apart.
template<typename Json>
int64_t integer_from_json(const Json& v, int64_t min, int64_t max, const std::string& place)
{
    if (v.is_number_float()) {
        const double d = v.template get<double>();
        // 8.5 truncates to 8 and is refused, while 8.0 passes. A NaN also fails here, as it is
        // unequal to itself.
        if (d != std::trunc(d))
            shape_error(place, "a whole number is expected");
        // The range must be checked before the cast, since converting a double that does not fit
        // the integer type is undefined. The bounds passed in this code have at most 32 bits, so a
        // double holds them exactly.
        if (d < static_cast<double>(min) || d > static_cast<double>(max))
            shape_error(place, "the number is out of range");
        return static_cast<int64_t>(d);
    }
    if (!v.is_number_integer())
        shape_error(place, "a whole number is expected");
    const std::optional<int64_t> n = whole_number_within(v, min, max);
    if (!n)
        shape_error(place, "the number is out of range");
    return *n;
}

// "1234.5000": the exact amount with four decimals.
std::string currency_text(Currency amount)
{
    int64_t units = amount.units();
    // The subtraction is done unsigned because negating the lowest int64_t would overflow.
    uint64_t magnitude = units < 0 ? uint64_t(0) - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    std::string fraction = std::to_string(magnitude % 10'000);
    // The fraction is padded on the left: -5 units give the digit "5", then "0005", and the result
    // is "-0.0005". The sign is added separately because the whole part, 0, could not carry it.
    fraction.insert(0, 4 - fraction.size(), '0');
    return (units < 0 ? "-" : "") + std::to_string(magnitude / 10'000) + "." + fraction;
}

template<typename Json>
Currency currency_from_json(const Json& v, Reading reading, const std::string& place)
{
    // A bare number is taken in lenient reading alone; a double cannot hold every 64-bit count of
    // ten-thousandths exactly, whereas the text form can.
    if (reading == Reading::Lenient && v.is_number()) {
        try {
            return Currency::from_double(v.template get<double>());
        } catch (const AutomationError&) {
            // The conversion's own error is replaced, so that the caller gets a JsonShapeError
            // with the place in it.
            shape_error(place, "the amount is out of range");
        }
    }
    // A value that is not a string and a text that does not parse both become nullopt and share
    // one message.
    auto amount = v.is_string() ? Currency::from_plain_text(to_text(v.template get<std::string>())) : std::nullopt;
    if (!amount)
        shape_error(place, "a currency amount as text (\"1234.5000\") is expected");
    return *amount;
}

template<typename Json>
Variant payload_from_json(VarType type, const Json& v, Reading reading, DateSerials dates, const std::string& place)
{
    switch (type) {
    // The bounds are those of the target type, so the narrowing cast cannot change the number:
    // 40000 is refused for I2, not wrapped.
    case VarType::I2: return static_cast<int16_t>(integer_from_json(v, INT16_MIN, INT16_MAX, place));
    case VarType::I4: return static_cast<int32_t>(integer_from_json(v, INT32_MIN, INT32_MAX, place));
    case VarType::Error:
        return Variant::error(static_cast<int32_t>(integer_from_json(v, INT32_MIN, INT32_MAX, place)));
    case VarType::R4: {
        double d = double_from_json(v, place);
        // NaN and the infinities are let through, as a float can hold them; a finite double beyond
        // the float range, such as 1e300, is refused before the cast.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            shape_error(place, "the number is out of range");
        return static_cast<float>(d);
    }
    case VarType::R8: return double_from_json(v, place);
    case VarType::Date: {
        const bool is_any = dates == DateSerials::Any;
        // The number test comes first because get<double> throws the library's own exception on a
        // string. The texts for NaN and the infinities are therefore not accepted as dates.
        if (!v.is_number() || (!is_any && !is_valid_date_serial(v.template get<double>())))
            shape_error(place, is_any ? "a date serial is expected"
                                      : "a date serial from 1 January 100 to 31 December 9999 is expected");
        return Date{v.template get<double>()};
    }
    case VarType::Currency: return currency_from_json(v, reading, place);
    case VarType::Text:
        if (!v.is_string())
            shape_error(place, "a string is expected");
        return to_text(v.template get<std::string>());
    case VarType::Bool:
        if (!v.is_boolean())
            shape_error(place, "true or false is expected");
        return v.template get<bool>();
    // Empty and Null do not get this far, since tagged_from_json returns them before it looks for
    // a payload.
    default: shape_error(place, "this value type carries no value");
    }
}

template<typename Json>
Variant tagged_from_json(const Json& j, Reading reading, DateSerials dates, const std::string& place)
{
    if (!j.is_object())
        shape_error(place, "a tagged value {\"vt\": ..., \"v\": ...} is expected");
    auto vt = j.find("vt");
    if (vt == j.end() || !vt->is_string())
        shape_error(place, "the value type \"vt\" is missing");
    // This runs before the search for "v", so a misspelt {"vt": "I2", "value": 3} is reported as
    // an unexpected field "value", not as a missing one.
    for (const auto& [key, unused] : j.items())
        if (key != "vt" && key != "v")
            shape_error(place, "unexpected field \"" + key + "\"");
    const std::string& tag = vt->template get_ref<const std::string&>();
    auto type = var_type_from_tag(tag);
    if (!type)
        shape_error(place, "unknown value type \"" + tag + "\"");
    auto v = j.find("v");
    if (*type == VarType::Empty || *type == VarType::Null) {
        // The presence of the key counts, not its content: {"vt": "NULL", "v": null} is refused
        // too.
        if (v != j.end())
            shape_error(place, tag + " carries no value");
        return *type == VarType::Empty ? Variant() : Variant::null();
    }
    if (v == j.end())
        shape_error(place, "the value \"v\" is missing");
    return payload_from_json(*type, *v, reading, dates, place + ".v");
}

}  // namespace

template<JsonValue Json>
std::optional<int64_t> whole_number_within(const Json& v, int64_t min, int64_t max)
{
    if (!v.is_number_integer())
        return std::nullopt;
    // An unsigned value is compared as unsigned before it is read as int64_t; otherwise
    // 18446744073709551615 would turn into -1 and could pass the range. The test for a negative
    // max keeps that bound from becoming a huge number in the cast.
    if (v.is_number_unsigned() && (max < 0 || v.template get<uint64_t>() > static_cast<uint64_t>(max)))
        return std::nullopt;
    const int64_t n = v.template get<int64_t>();
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

std::string var_type_tag(VarType type) { return std::string(tag_of(type)); }

std::optional<VarType> var_type_from_tag(std::string_view tag)
{
    // The comparison is exact, so "i2" is unknown and gives nullopt.
    for (const auto& [t, name] : tags)
        if (name == tag)
            return t;
    return std::nullopt;
}

template<JsonValue Json>
Json variant_to_json(const Variant& value)
{
    Json out{{"vt", tag_of(value.type())}};
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null: break;
    case VarType::I2: out["v"] = value.i2(); break;
    case VarType::I4: out["v"] = value.i4(); break;
    // Widening a float to double is exact, so payload_from_json gets the same float back when it
    // narrows the number.
    case VarType::R4: out["v"] = double_to_json<Json>(value.r4()); break;
    case VarType::R8: out["v"] = double_to_json<Json>(value.r8()); break;
    case VarType::Currency: out["v"] = currency_text(value.currency()); break;
    case VarType::Date: out["v"] = value.date().serial; break;
    case VarType::Text: out["v"] = to_utf8(value.text()); break;
    case VarType::Bool: out["v"] = value.boolean(); break;
    case VarType::Error: out["v"] = value.error_scode(); break;
    // The object built so far is given up with the exception, so no half-written value reaches the
    // caller.
    case VarType::Object: throw JsonShapeError("an object reference has no JSON form");
    }
    return out;
}

template<JsonValue Json>
Variant variant_from_json(const Json& j, const std::string& place)
{
    return tagged_from_json(j, Reading::Strict, DateSerials::Valid, place);
}

template<JsonValue Json>
Variant variant_from_json_lenient(const Json& j, const std::string& place, DateSerials dates)
{
    if (j.is_string())
        return to_text(j.template get<std::string>());
    if (j.is_boolean())
        return j.template get<bool>();
    // A bare null means Null; Empty can be given in its tagged form alone.
    if (j.is_null())
        return Variant::null();
    // Integers are tested before is_number, which is true for them as well, so that 8 becomes I4
    // and 8.0 becomes R8.
    if (j.is_number_integer()) {
        const std::optional<int64_t> n = whole_number_within(j, INT32_MIN, INT32_MAX);
        // An integer outside 32 bits becomes R8, so 3000000000 is kept as a double. A bare number
        // does not give I2; that takes the tag.
        return n ? Variant(static_cast<int32_t>(*n)) : Variant(j.template get<double>());
    }
    if (j.is_number())
        return j.template get<double>();
    // What is left is an object or an array, and the array fails the object test there.
    return tagged_from_json(j, Reading::Lenient, dates, place);
}

// The template bodies are in this source file, so other sources can link just to the
// instantiations listed here; a further JSON type needs its own lines.
template nlohmann::json variant_to_json<nlohmann::json>(const Variant&);
template nlohmann::ordered_json variant_to_json<nlohmann::ordered_json>(const Variant&);
template Variant variant_from_json(const nlohmann::json&, const std::string&);
template Variant variant_from_json(const nlohmann::ordered_json&, const std::string&);
template Variant variant_from_json_lenient(const nlohmann::json&, const std::string&, DateSerials);
template Variant variant_from_json_lenient(const nlohmann::ordered_json&, const std::string&, DateSerials);
template std::optional<int64_t> whole_number_within(const nlohmann::json&, int64_t, int64_t);
template std::optional<int64_t> whole_number_within(const nlohmann::ordered_json&, int64_t, int64_t);

}  // namespace taviform
