// Reading a resource from a module file through its exported resource table.
#include "platform/com/module_resources.h"

#include <dlfcn.h>

namespace taviform::com {

namespace {

// Holds a module loaded for a read; an already loaded module only gains a reference.
class LoadedModule {
public:
    explicit LoadedModule(const std::string& path) : m_handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    ~LoadedModule()
    {
        if (m_handle != nullptr)
            ::dlclose(m_handle);
    }
    void* symbol(const char* name) const { return m_handle ? ::dlsym(m_handle, name) : nullptr; }

private:
    void* m_handle;
};

}  // namespace

std::optional<std::vector<uint8_t>> read_module_resource(const std::string& module_path,
                                                         std::string_view type, uint32_t id)
{
    const LoadedModule module(module_path);
    const auto resources = reinterpret_cast<ModuleResourcesFunction>(module.symbol(module_resources_symbol));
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
