// Variants in JSON: the tagged encoding {"vt":"I2","v":8} shared by form files and the host protocol.
#pragma once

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

// Tags: EMPTY, NULL, I2, I4, R4, R8, CY ("1234.5000", exact), DATE (the serial), BSTR, BOOL,
// ERROR (the scode). Doubles are written so that they read back exactly. An object reference has
// no encoding: JsonShapeError.
nlohmann::json variant_to_json(const Variant& value);
// Reads the tagged form only; `place` prefixes the message of a JsonShapeError.
Variant variant_from_json(const nlohmann::json& json, const std::string& place);
// Also accepts plain JSON as a shorthand: string -> BSTR, true/false -> BOOL, whole number -> I4
// (R8 beyond its range), other number -> R8, null -> NULL.
Variant variant_from_json_lenient(const nlohmann::json& json, const std::string& place);

// A JSON whole number from `min` to `max`; nullopt for anything else, also for an unsigned number
// beyond 63 bits, which a signed read would turn negative.
std::optional<int64_t> whole_number_within(const nlohmann::json& json, int64_t min, int64_t max);

// The tag of a type ("I2"), and the type of a tag (nullopt when unknown).
std::string var_type_tag(VarType type);
std::optional<VarType> var_type_from_tag(std::string_view tag);

}  // namespace taviform
