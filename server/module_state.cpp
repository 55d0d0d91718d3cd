// Object and lock counting, and the module's path.
#include "server/module_state.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>

namespace taviform::server {

namespace {
// Keeps one atomic count, moved by ModuleReference objects and by direct lock and unlock calls,
// and asks the dynamic loader for the module's path.
std::atomic<long> references{0};
}  // namespace

void lock_module()
{
    ++references;
}

void unlock_module()
{
    --references;
}

ModuleReference::ModuleReference()
{
    lock_module();
}

// A copy is an object of its own and counts again, matching its own destructor.
ModuleReference::ModuleReference(const ModuleReference&) : ModuleReference() {}

ModuleReference::~ModuleReference()
{
    unlock_module();
}

bool is_module_in_use()
{
    return references.load() > 0;
}

std::string module_path()
{
    Dl_info info{};
    // The address of a function in this module makes the loader name this file, not the host
    // program.
    if (::dladdr(reinterpret_cast<void*>(&module_path), &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(info.dli_fname), error);
    return error ? std::string(info.dli_fname) : path.string();
}

}  // namespace taviform::server
