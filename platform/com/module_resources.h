// Resources of a module: named, numbered blocks of bytes that a module publishes through one
// exported function, and reading them from a module file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
// One resource: its type name ("TYPELIB", "BITMAP", "VERSION"), its number and its bytes.
struct TaviformResource {
    const char* type;
    uint32_t id;
    const void* data;
    uint64_t size;
};
struct TaviformResourceTable {
    uint32_t count;
    const TaviformResource* entries;
};
}

namespace taviform::com {

// The module exports `const TaviformResourceTable* TaviformModuleResources(void)` with C linkage;
// the table and its bytes stay valid while the module is loaded.
using ModuleResourcesFunction = const TaviformResourceTable* (*)();
inline constexpr const char* module_resources_symbol = "TaviformModuleResources";

// A copy of a resource of a module file, which is loaded for the read and let go again; nullopt
// when the module cannot be loaded, publishes no resources or lacks this one.
std::optional<std::vector<uint8_t>> read_module_resource(const std::string& module_path,
                                                         std::string_view type, uint32_t id);

}  // namespace taviform::com
