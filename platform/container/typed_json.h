// Variants in JSON: the tagged encoding {"vt":"I2","v":8} of form files and the host protocols.
//
//   {"vt":"I2","v":8}  {"vt":"I4","v":70000}  {"vt":"R4","v":0.5}  {"vt":"R8","v":0.1}
//   {"vt":"CY","v":"1234.5000"}  {"vt":"DATE","v":35958.5}  {"vt":"BSTR","v":"abc"}
//   {"vt":"BOOL","v":true}  {"vt":"EMPTY"}  {"vt":"NULL"}  {"vt":"ERROR","v":-2147352572}
//
// One writer and two readers: form files read the tagged form only, requests of the protocols
// may also use plain JSON. A JSON text is parsed before it reaches these, so the parser's own
// limits stay with the parsing.
#pragma once

#include <concepts>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "common/variant.h"

namespace taviform {

// A JSON value that does not encode what it should; the message names the place ("controls[2]
// .properties[5].value: unknown value type \"I8\"").
class JsonShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// nlohmann::ordered_json keeps "vt" before "v" as files and protocols write them.
template<typename Json>
concept JsonValue = std::same_as<Json, nlohmann::json> || std::same_as<Json, nlohmann::ordered_json>;

// The tagged form. Doubles are written so that they read back exactly; NaN and the infinities,
// which JSON numbers cannot carry, as "NaN", "Infinity" and "-Infinity". An object reference has
// no encoding: JsonShapeError.
template<JsonValue Json = nlohmann::ordered_json>
Json variant_to_json(const Variant& value);

// The tagged form only. A whole-number type takes any JSON number with a whole value in its range
// (8 and 8.0 alike); `place` prefixes the message of a JsonShapeError.
template<JsonValue Json>
Variant variant_from_json(const Json& json, const std::string& place);

// Which DATE serials a reader takes: those from 1 January 100 to 31 December 9999, or any number
// (an Automation date is a double, and a comparison orders those outside the range too).
enum class DateSerials { Valid, Any };

// Also the plain shorthand: string -> BSTR, true/false -> BOOL, whole number -> I4 (R8 beyond its
// range), other number -> R8, null -> NULL; and a CY amount given as a number.
template<JsonValue Json>
Variant variant_from_json_lenient(const Json& json, const std::string& place, DateSerials dates = DateSerials::Valid);

// A JSON whole number from `min` to `max`; nullopt for anything else, also for an unsigned number
// beyond 63 bits, which a signed read would turn negative.
template<JsonValue Json>
std::optional<int64_t> whole_number_within(const Json& json, int64_t min, int64_t max);

// The tag of a type ("I2"), and the type of a tag (nullopt when unknown).
std::string var_type_tag(VarType type);
std::optional<VarType> var_type_from_tag(std::string_view tag);

}  // namespace taviform
