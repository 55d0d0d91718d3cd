// Activation by ProgID and class identifier through the registry file and dlopen.
#include "platform/com/activation.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "common/text.h"
#include "platform/com/com_object.h"
#include "platform/com/error_info.h"
#include "platform/com/shared_library.h"

namespace taviform::com {

// Turns class names and identifiers into live objects by reading registry text and calling into
// shared modules. Creation runs from CoCreateInstance through CoGetClassObject, which finds the
// module's path in a registry snapshot, loads the module or reuses it, and asks its
// DllGetClassObject for the factory. Loaded modules sit in one process-wide table behind a mutex,
// which CoFreeUnusedLibraries prunes. The initialization calls keep no state, so nothing here
// depends on their order.
std::string clsid_key(const CLSID& clsid)
{
    return std::string(classes_root) + "\\CLSID\\" + guid_to_string(clsid);
}

std::string progid_key(std::string_view progid)
{
    return std::string(classes_root) + "\\" + std::string(progid);
}

// For the ProgID Demo.Control this reads the text of Demo.Control\CLSID under the classes root and
// parses it as an identifier; a missing text gives nullopt.
std::optional<CLSID> find_progid(const RegistryTree& registry, std::string_view progid)
{
    const auto text = registry.text(progid_key(progid) + "\\CLSID");
    if (!text)
        return std::nullopt;
    return guid_from_string(*text);
}

// Returns the path as registered, without looking at the file; a stale path shows up when the
// module is loaded.
std::optional<std::string> find_inproc_server(const RegistryTree& registry, const CLSID& clsid)
{
    return registry.text(clsid_key(clsid) + "\\InprocServer32");
}

namespace {

// Modules stay loaded until CoFreeUnusedLibraries finds them idle, so interface pointers that
// they handed out remain valid; the table is never destroyed, so none is let go at exit either.
struct LoadedModules {
    std::mutex mutex;
    // Keyed by the path's exact text. A map leaves its other entries in place when one is added,
    // which the pointers from load_module rely on.
    std::map<std::string, SharedLibrary> libraries;
};

LoadedModules& loaded_modules()
{
    static auto* modules = new LoadedModules;
    return *modules;
}

// The module of that path, loaded by an earlier call or now; null when it cannot be loaded.
const SharedLibrary* load_module(const std::string& path)
{
    LoadedModules& modules = loaded_modules();
    std::lock_guard lock(modules.mutex);
    if (const auto found = modules.libraries.find(path); found != modules.libraries.end())
        return &found->second;
    SharedLibrary library(path);
    // A failed load is not stored, so a later call with the same path tries again.
    if (!library.is_loaded())
        return nullptr;
    return &modules.libraries.emplace(path, std::move(library)).first->second;
}

// The error object of a registered module that does not load. A file that is gone was most likely
// moved with its installation, and registering it again where it is now mends that.
void describe_unloadable_module(const std::string& path)
{
    // Passing an error_code keeps a failing file query from throwing.
    std::error_code error;
    const Text quoted = u"\"" + to_text(path) + u"\"";
    // For a missing /opt/demo/m.so the message suggests registering FOLDER/m.so: the file name is
    // kept and the folder is left for the user to fill in.
    if (!std::filesystem::exists(path, error))
        set_error_info(IID{}, u"Taviform",
                       u"the module registered for this class is no longer where it was registered, " + quoted +
                           u"; if it was moved, register it again where it is now: taviform register " +
                           u"FOLDER/" + to_text(std::filesystem::path(path).filename().string()));
    else
        set_error_info(IID{}, u"Taviform", u"the module registered for this class, " + quoted + u", cannot be loaded");
}

}  // namespace

// The early returns leave *object untouched, so a caller that needs null on failure clears it
// first, as CoGetClassObject does.
HRESULT get_module_class_object(const std::string& module_path, const CLSID& clsid, const IID& iid,
                                void** object)
{
    const SharedLibrary* module = load_module(module_path);
    if (module == nullptr)
        return CO_E_DLLNOTFOUND;
    const auto get_class_object = module->entry_point<DllGetClassObjectFunction>("DllGetClassObject");
    if (get_class_object == nullptr)
        return CO_E_ERRORINDLL;
    return get_class_object(clsid, iid, object);
}

}  // namespace taviform::com

using namespace taviform;
using namespace taviform::com;

// Repeated calls also give S_OK, since no count is kept for CoUninitialize to balance.
TAVIFORM_EXPORT HRESULT CoInitialize(void*)
{
    return S_OK;
}

TAVIFORM_EXPORT HRESULT CoInitializeEx(void*, DWORD)
{
    return S_OK;
}

TAVIFORM_EXPORT void CoUninitialize() {}

TAVIFORM_EXPORT void* CoTaskMemAlloc(size_t size)
{
    // malloc(0) may return null, which a caller would take for exhausted memory, so an empty
    // request gets one byte.
    return std::malloc(size == 0 ? 1 : size);
}

TAVIFORM_EXPORT void* CoTaskMemRealloc(void* block, size_t size)
{
    // A size of zero could make realloc free the block; one byte keeps it allocated. When realloc
    // fails, the old block is still the caller's.
    return std::realloc(block, size == 0 ? 1 : size);
}

TAVIFORM_EXPORT void CoTaskMemFree(void* block)
{
    std::free(block);
}

// *clsid is written only on success. An unreadable registry and an unknown ProgID give different
// errors.
TAVIFORM_EXPORT HRESULT CLSIDFromProgID(LPCOLESTR progid, CLSID* clsid)
{
    if (progid == nullptr || clsid == nullptr)
        return E_INVALIDARG;
    return guarded([&] {
        const auto registry = RegistryFile().snapshot();
        if (!registry)
            return REGDB_E_READREGDB;
        const auto found = find_progid(*registry, to_utf8(progid));
        if (!found)
            return CO_E_CLASSSTRING;
        *clsid = *found;
        return S_OK;
    });
}

TAVIFORM_EXPORT HRESULT ProgIDFromCLSID(const CLSID& clsid, LPOLESTR* progid)
{
    // A reference parameter arrives as a pointer, so a C caller can pass null for the identifier.
    if (progid == nullptr || is_null_reference(&clsid))
        return E_INVALIDARG;
    return guarded([&] {
        const auto registry = RegistryFile().snapshot();
        if (!registry)
            return REGDB_E_READREGDB;
        const auto name = registry->text(clsid_key(clsid) + "\\ProgID");
        if (!name)
            return REGDB_E_CLASSNOTREG;
        const Text text = to_text(*name);
        // The size counts the terminating zero: a ProgID of 12 units takes 13 * 2 = 26 bytes. The
        // caller frees the copy with CoTaskMemFree.
        auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
        if (copy == nullptr)
            return E_OUTOFMEMORY;
        std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
        *progid = copy;
        return S_OK;
    });
}

TAVIFORM_EXPORT HRESULT CoGetClassObject(const CLSID& clsid, DWORD context, void*, const IID& iid,
                                         void** object)
{
    // Checked before the write that follows it; from there on, the failures found here leave null
    // in *object.
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (is_null_reference(&clsid) || is_null_reference(&iid))
        return E_INVALIDARG;
    // One shared bit is enough: CLSCTX_ALL (0x17) contains 0x1 and passes, while 0x4 alone is
    // refused before the registry is read.
    if ((context & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    return guarded([&] {
        const auto registry = RegistryFile().snapshot();
        if (!registry)
            return REGDB_E_READREGDB;
        const auto module = find_inproc_server(*registry, clsid);
        if (!module)
            return REGDB_E_CLASSNOTREG;
        const HRESULT hr = get_module_class_object(*module, clsid, iid, object);
        // Only a load failure gets a description here; other results are passed on as they came.
        if (hr == CO_E_DLLNOTFOUND)
            describe_unloadable_module(*module);
        return hr;
    });
}

TAVIFORM_EXPORT HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context,
                                         const IID& iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (is_null_reference(&clsid) || is_null_reference(&iid))
        return E_INVALIDARG;
    // Holds the factory's reference until return, so it is released whether or not CreateInstance
    // succeeds.
    ComPtr<IClassFactory> factory;
    if (const HRESULT hr = CoGetClassObject(clsid, context, nullptr, IClassFactory::iid,
                                            factory.put_void());
        FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, iid, object);
}

TAVIFORM_EXPORT void CoFreeUnusedLibraries()
{
    LoadedModules& modules = loaded_modules();
    std::lock_guard lock(modules.mutex);
    std::erase_if(modules.libraries, [](const auto& entry) {
        // A module without this entry point cannot say that it is idle and stays loaded, as does
        // one that answers anything but S_OK.
        const auto can_unload = entry.second.template entry_point<DllCanUnloadNowFunction>("DllCanUnloadNow");
        return can_unload != nullptr && can_unload() == S_OK;
    });
}
