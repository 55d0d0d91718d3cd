// Loading and letting go of a module file through the dynamic loader.
#include "platform/com/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace taviform::com {

// Wraps one dlopen handle, which the object owns until its destructor or a move assignment closes
// it. A null handle means that nothing is loaded, after a failed load or a move away, and closing
// and symbol lookup check for it.
SharedLibrary::SharedLibrary(const std::string& path) : m_handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (m_handle == nullptr) {
        // Read before any other loader call, since dlerror reports only the latest failure and
        // clears it.
        const char* reason = ::dlerror();
        m_error = reason != nullptr ? reason : "the loader gave no reason";
    }
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle != nullptr)
        ::dlclose(m_handle);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_error(std::move(other.m_error))
{
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        if (m_handle != nullptr)
            ::dlclose(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

void* SharedLibrary::symbol(const char* name) const
{
    return m_handle != nullptr ? ::dlsym(m_handle, name) : nullptr;
}

}  // namespace taviform::com
