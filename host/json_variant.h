// The typed-value JSON encoding of Variants, shared by the host protocols and form files.
//
//   {"vt":"I2","v":8}  {"vt":"I4","v":70000}  {"vt":"R4","v":0.5}  {"vt":"R8","v":0.1}
//   {"vt":"CY","v":"1234.5000"}  {"vt":"DATE","v":35958.5}  {"vt":"BSTR","v":"abc"}
//   {"vt":"BOOL","v":true}  {"vt":"EMPTY"}  {"vt":"NULL"}  {"vt":"ERROR","v":-2147352572}
//
// Written values are always tagged; doubles are written so that they read back exactly. Read
// values may also be plain JSON: a string is BSTR, true/false BOOL, a whole number that fits in
// 32 bits I4, any other number R8, null NULL.
#pragma once

#include <concepts>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "common/variant.h"

namespace taviform {

// A JSON value that encodes no Variant; what() says why.
class JsonVariantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Both work with nlohmann::json and with nlohmann::ordered_json, which keeps "vt" before "v" as
// the protocols write them.
template<typename Json>
concept JsonValue = std::same_as<Json, nlohmann::json> || std::same_as<Json, nlohmann::ordered_json>;

// The tagged form of a Variant. Object references have no JSON form: JsonVariantError.
template<JsonValue Json = nlohmann::ordered_json>
Json variant_to_json(const Variant& value);

// The Variant a tagged or plain JSON value encodes; JsonVariantError when it encodes none (an
// unknown "vt", a "v" of the wrong kind or out of the type's range, an array or a bare object).
template<JsonValue Json>
Variant variant_from_json(const Json& json);

}  // namespace taviform
