// Variants of the host protocol: request values (tagged or plain JSON, a font as an object) and
// answer values (always tagged; an object as the standard properties it answers).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "common/variant.h"

namespace taviform {

// A request value: the tagged encoding or its plain shorthand; a JSON object without "vt" is a
// font ({"Name": "Arial", "Size": 10, "Bold": true}, the fields not given from the default font).
// A value that encodes nothing fails with the host's BadField error naming `place`.
Variant request_value(const nlohmann::ordered_json& json, const std::string& place);

// An answer value: the tagged encoding; an object reference as {"vt":"DISPATCH","v":{...}} with the
// font properties of a font object, {} for another object and null for Nothing.
nlohmann::ordered_json answer_value(const Variant& value);

}  // namespace taviform
