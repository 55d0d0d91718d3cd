// The classes of the module's type library and their properties with help strings, as JSON for
// the page's property browser.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace taviform {

// {"classes": [{"name", "progid", "control", "help", "properties": [{"name", "type", "help",
// "readonly", "hidden"}]}]}, and "values" with the property pages' list items for the members
// those lists set; no classes when the library cannot be loaded.
nlohmann::json describe_type_library(const std::string& module_path);

}  // namespace taviform
