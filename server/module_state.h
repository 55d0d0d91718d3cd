// The module's own state: the count of live objects and class-factory locks, and its file path.
#pragma once

#include <string>

namespace taviform::server {

// Held by every object of the module while it lives, and taken by IClassFactory::LockServer;
// DllCanUnloadNow answers S_OK only when none is held.
class ModuleReference {
public:
    ModuleReference();
    ModuleReference(const ModuleReference&);
    ModuleReference& operator=(const ModuleReference&) = default;
    ~ModuleReference();
};

void lock_module();
void unlock_module();
bool is_module_in_use();

// The absolute path of the module file, as the registry names it.
std::string module_path();

}  // namespace taviform::server
