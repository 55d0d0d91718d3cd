// Reading a resource from a module file through its exported resource table.
#include "platform/com/module_resources.h"

#include "platform/com/shared_library.h"

namespace taviform::com {

std::optional<std::vector<uint8_t>> read_module_resource(const std::string& module_path,
                                                         std::string_view type, uint32_t id)
{
    // An already loaded module only gains a reference for the read.
    const SharedLibrary module(module_path);
    const auto resources = module.entry_point<ModuleResourcesFunction>(module_resources_symbol);
    if (resources == nullptr)
        return std::nullopt;
    const TaviformResourceTable* table = resources();
    if (table == nullptr)
        return std::nullopt;
    for (uint32_t i = 0; i < table->count; ++i) {
        const TaviformResource& entry = table->entries[i];
        if (entry.id != id || entry.type == nullptr || type != entry.type)
            continue;
        const auto* bytes = static_cast<const uint8_t*>(entry.data);
        return std::vector<uint8_t>(bytes, bytes + entry.size);
    }
    return std::nullopt;
}

}  // namespace taviform::com
