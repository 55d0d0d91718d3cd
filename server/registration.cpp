// DllRegisterServer and DllUnregisterServer: the type library and the four classes in the registry.
#include <filesystem>

#include "platform/com/activation.h"
#include "platform/com/typelib_loader.h"
#include "server/classes.h"
#include "server/control_object.h"
#include "server/guids.h"
#include "server/module_state.h"
#include "server/type_library.h"

namespace taviform::server {

using namespace com;

namespace {

// Writes and removes the module's registry entries. Both exported functions run their work inside
// RegistryFile().update: registering writes the type library and then the keys of each served
// class, and unregistering removes the classes and then the library. Both sides build key names
// with the same helpers, so a change to a name here affects what a later removal finds.
std::string progid_of(const ServedClass& served)
{
    return std::string("Taviform.") + served.name;
}

void register_class(RegistryTree& registry, const ServedClass& served, const std::string& path)
{
    const std::string key = clsid_key(served.clsid);
    const std::string progid = progid_of(served);
    registry.set_value(key, "", RegistryValue::string(served.name));
    registry.set_value(key + "\\InprocServer32", "", RegistryValue::string(path));
    // Apartment tells COM that an object is to be called on the thread of the apartment that
    // created it.
    registry.set_value(key + "\\InprocServer32", "ThreadingModel", RegistryValue::string("Apartment"));
    registry.set_value(key + "\\ProgID", "", RegistryValue::string(progid));
    registry.set_value(key + "\\TypeLib", "", RegistryValue::string(guid_to_string(LIBID_Taviform)));
    registry.set_value(key + "\\Version", "", RegistryValue::string("1.0"));
    if (served.is_control) {
        registry.create_key(key + "\\Control");
        // The value is the module path, a comma and the picture's number, so picture 101 gives a
        // value ending in ", 101".
        registry.set_value(key + "\\ToolboxBitmap32", "",
                           RegistryValue::string(path + ", " + std::to_string(served.toolbox_picture)));
        registry.set_value(key + "\\MiscStatus", "", RegistryValue::string("0"));
        // Subkey 1 is the content aspect, and the parent's 0 is the default for other aspects. The
        // registry holds the number in decimal, so 0x20191 is written as 131473. GetMiscStatus
        // answers from the same constant, which keeps both in step.
        registry.set_value(key + "\\MiscStatus\\1", "", RegistryValue::string(std::to_string(control_misc_status)));
    }
    // The ProgID key leads to the CLSID and the CLSID key names the ProgID, so a class can be
    // looked up from either side.
    registry.set_value(progid_key(progid), "", RegistryValue::string(served.name));
    registry.set_value(progid_key(progid) + "\\CLSID", "", RegistryValue::string(guid_to_string(served.clsid)));
}

void register_module(RegistryTree& registry, const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    register_type_library(registry, *taviform_type_library().get(), path, folder);
    for (const ServedClass& served : served_classes())
        register_class(registry, served, path);
}

void unregister_module(RegistryTree& registry)
{
    for (const ServedClass& served : served_classes()) {
        registry.remove_key(clsid_key(served.clsid));
        registry.remove_key(progid_key(progid_of(served)));
    }
    // The library is removed by its GUID and version numbers, so these must still match the ones
    // it was registered under.
    const LibraryDesc& library = taviform_library_desc();
    unregister_type_library(registry, library.guid, library.major, library.minor);
}

}  // namespace

}  // namespace taviform::server

using namespace taviform;
using namespace taviform::com;

// A registry that cannot be read or written fails the call with the registry's error.
TAVIFORM_EXPORT HRESULT DllRegisterServer()
{
    return guarded([] {
        const std::string path = server::module_path();
        // module_path() is empty when the loader cannot name the module. Stopping here leaves the
        // registry untouched, since every class entry needs the path.
        if (path.empty())
            return E_UNEXPECTED;
        return RegistryFile().update([&](RegistryTree& registry) { server::register_module(registry, path); });
    });
}

TAVIFORM_EXPORT HRESULT DllUnregisterServer()
{
    return guarded([] { return RegistryFile().update([](RegistryTree& registry) { server::unregister_module(registry); }); });
}
