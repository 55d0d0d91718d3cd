// The module's own state: the count of live objects and class-factory locks, and its file path.
#pragma once

#include <string>

namespace taviform::server {

// The one count of what keeps the module loaded: every object whose code is the module's holds a
// ModuleReference while it lives (controls, pages, fonts, class factories), and
// IClassFactory::LockServer takes and gives back a lock of the same count; DllCanUnloadNow
// answers S_OK only when the count is 0. The type information, connection points, enumerators and
// error objects that these objects hand out are the runtime's, over tables the runtime keeps, so
// they run no code of the module and do not hold it.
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
