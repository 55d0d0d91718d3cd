// Registration by the module's entry points into a registry file of the test's own.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "module_fixture.h"
#include "platform/com/typelib_loader.h"

namespace taviform::server {
namespace {

using namespace com;

// Registers and unregisters the module against a registry file that belongs to the running test
// process. SetUp points TAVIFORM_REGISTRY at a file in a folder named after the process id, loads
// the module and looks up its two entry points. The tests call these and read the result back
// through RegistryFile and the COM lookup functions. TearDown unloads the module, puts the
// variable back and deletes the folder.
class Registration : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("tf-server-registry-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The value is copied into a string because the later setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv("TAVIFORM_REGISTRY"))
            saved = old;
        ::setenv("TAVIFORM_REGISTRY", (folder / "registry.reg").c_str(), 1);
        module = ::dlopen(TAVIFORM_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << ::dlerror();
        register_server = reinterpret_cast<HRESULT (*)()>(::dlsym(module, "DllRegisterServer"));
        unregister_server = reinterpret_cast<HRESULT (*)()>(::dlsym(module, "DllUnregisterServer"));
        // A failed assertion here skips the test body but TearDown still runs, which is why
        // TearDown tests the handle for null.
        ASSERT_TRUE(register_server && unregister_server);
    }
    void TearDown() override
    {
        if (module)
            ::dlclose(module);
        // The optional keeps "was not set" apart from "was set to an empty text", so an unset
        // variable is unset again.
        if (saved)
            ::setenv("TAVIFORM_REGISTRY", saved->c_str(), 1);
        else
            ::unsetenv("TAVIFORM_REGISTRY");
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::optional<std::string> saved;
    void* module = nullptr;
    HRESULT (*register_server)() = nullptr;
    HRESULT (*unregister_server)() = nullptr;
};

TEST_F(Registration, ProgIdsResolveAfterRegistrationAndNoLongerAfterUnregistration)
{
    // A key foreign to the module goes in first, so that the last check can tell removing its own
    // keys from emptying the registry.
    ASSERT_EQ(RegistryFile().update([](RegistryTree& registry) {
        registry.set_value(std::string(classes_root) + "\\Other.Thing\\CLSID", "", RegistryValue::string("{X}"));
    }),
              S_OK);
    ASSERT_EQ(register_server(), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Taviform.TCalXT", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TCalXT);
    const auto registry = RegistryFile().read();
    ASSERT_TRUE(registry.has_value());
    const std::string tavitext = clsid_key(CLSID_TaviText);
    const auto path = registry->text(tavitext + "\\InprocServer32");
    ASSERT_TRUE(path.has_value());
    // Compares the files themselves, so another spelling of the same path also passes.
    EXPECT_TRUE(std::filesystem::equivalent(*path, TAVIFORM_MODULE_PATH));
    EXPECT_TRUE(registry->has_key(tavitext + "\\Control"));
    // The numbers are the BITMAP resource ids in the module: 30000 for TaviText, 30001 for TCalXT.
    EXPECT_EQ(registry->text(tavitext + "\\ToolboxBitmap32"), *path + ", 30000");
    EXPECT_EQ(registry->text(clsid_key(CLSID_TCalXT) + "\\ToolboxBitmap32"), *path + ", 30001");
    EXPECT_FALSE(registry->has_key(clsid_key(CLSID_Behaviour) + "\\Control")) << "pages are no controls";
    EXPECT_EQ(registry->text(clsid_key(CLSID_Validation) + "\\ProgID"), "Taviform.Validation");

    ComPtr<IDispatch> calendar;
    // Uses the class id found through the ProgID, so lookup and creation are tested as one chain.
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::iid, calendar.put_void()), S_OK);
    ComPtr<ITypeLib> lib;
    EXPECT_EQ(LoadRegTypeLib(LIBID_Taviform, 1, 0, 0x0409, lib.put()), S_OK);
    calendar = nullptr;

    ASSERT_EQ(unregister_server(), S_OK);
    EXPECT_EQ(CLSIDFromProgID(u"Taviform.TCalXT", &clsid), CO_E_CLASSSTRING);
    const auto after = RegistryFile().read();
    for (const CLSID& removed : {CLSID_TaviText, CLSID_TCalXT, CLSID_Behaviour, CLSID_Validation})
        EXPECT_FALSE(after->has_key(clsid_key(removed)));
    EXPECT_FALSE(after->has_key(std::string(classes_root) + "\\TypeLib\\" + guid_to_string(LIBID_Taviform)));
    EXPECT_EQ(after->text(std::string(classes_root) + "\\Other.Thing\\CLSID"), "{X}") << "others' keys stay";
}

TEST_F(Registration, ARegistryThatCannotBeWrittenFailsTheRegistration)
{
    std::filesystem::create_directories(folder / "registry.reg");  // a folder where the file should be
    // Any failing HRESULT will do; the test does not tie the module to one error code.
    EXPECT_TRUE(FAILED(register_server()));
}

}  // namespace
}  // namespace taviform::server
