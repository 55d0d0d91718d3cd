// SharedLibrary: a module file loaded by the dynamic loader for as long as the object lives.
#pragma once

#include <string>

namespace taviform::com {

// Loaded with all its symbols bound at once and kept out of the global namespace, so that two
// modules may export the same entry points. A load that fails keeps the loader's reason.
class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& path);
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool is_loaded() const { return m_handle != nullptr; }
    // Why the load failed, as the loader put it; empty when it did not fail.
    const std::string& error() const { return m_error; }

    // The exported function of that name, or null (also when nothing is loaded).
    template<typename Function>
    Function entry_point(const char* name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    void* m_handle = nullptr;
    std::string m_error;
};

}  // namespace taviform::com
