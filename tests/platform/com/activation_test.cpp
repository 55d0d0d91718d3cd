// Activation through the registry file: ProgID to class identifier, dlopen of the module, its class
// factory, and the module's type library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "counter_fixture.h"
#include "platform/com/activation.h"
#include "platform/com/error_info.h"
#include "platform/com/typelib_loader.h"

namespace taviform::com {
namespace {

// Each test starts from a private registry file that maps one ProgID and two class identifiers to
// the same test module. The tests follow a client's path from name to identifier, from identifier
// to module path, then to class factory and object, and check which error comes back where that
// path breaks. The last test adds the module's type library to the file and removes it again. Only
// the counter's class is served by the module; clsid_stranger is registered for it but refused,
// which separates a registry failure from a module failure.
constexpr GUID clsid_stranger = make_guid("7D1E0A1F-5B2C-4E3F-9A41-0C2B3D4E5F60");

// Points the process's registry at a file of the test's own for the test's duration.
class Activation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process reuse the name, so TearDown has to remove the folder.
        folder = std::filesystem::temp_directory_path() / ("tf-activation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The value is copied into a string because the pointer from getenv may go stale once
        // setenv changes the same variable.
        if (const char* old = std::getenv("TAVIFORM_REGISTRY"))
            saved = old;
        ::setenv("TAVIFORM_REGISTRY", (folder / "registry.reg").c_str(), 1);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a half-written registry.
        ASSERT_EQ(RegistryFile().update([](RegistryTree& registry) {
            registry.set_value(progid_key("Counting.Counter") + "\\CLSID", "",
                               RegistryValue::string(guid_to_string(testing::clsid_counter)));
            registry.set_value(clsid_key(testing::clsid_counter) + "\\InprocServer32", "",
                               RegistryValue::string(TEST_MODULE_PATH));
            registry.set_value(clsid_key(testing::clsid_counter) + "\\ProgID", "",
                               RegistryValue::string("Counting.Counter"));
            // This class gets a module path but no ProgID. Activation therefore gets as far as the
            // module before it fails.
            registry.set_value(clsid_key(clsid_stranger) + "\\InprocServer32", "",
                               RegistryValue::string(TEST_MODULE_PATH));
        }),
                  S_OK);
    }
    void TearDown() override
    {
        // An empty optional means the variable was not set before. Setting it to an empty string
        // instead would leave the environment changed.
        if (saved)
            ::setenv("TAVIFORM_REGISTRY", saved->c_str(), 1);
        else
            ::unsetenv("TAVIFORM_REGISTRY");
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::optional<std::string> saved;
};

TEST_F(Activation, AProgIdLeadsThroughTheRegistryToAWorkingObject)
{
    CLSID clsid{};
    // The name is stored as "Counting.Counter" and looked up in lower case, so the match must
    // ignore case. The reverse lookup below gives the stored spelling.
    ASSERT_EQ(CLSIDFromProgID(u"counting.counter", &clsid), S_OK);
    EXPECT_EQ(clsid, testing::clsid_counter);
    LPOLESTR progid = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(clsid, &progid), S_OK);
    EXPECT_EQ(Text(progid), u"Counting.Counter");
    // The string comes from the COM task allocator and belongs to the caller, so it needs
    // CoTaskMemFree, not SysFreeString.
    CoTaskMemFree(progid);

    ComPtr<IDispatch> counter;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IDispatch::iid, counter.put_void()), S_OK);
    ASSERT_TRUE(counter);
    ScopedVariant name(Variant(Text(u"from the module")));
    // Writing the name and reading it back shows that calls reach a live object in the loaded
    // module, beyond a successful creation.
    ASSERT_EQ(testing::invoke(*counter.get(), 0x68030000, DISPATCH_PROPERTYPUT, {*name})->hr, S_OK);
    auto back = testing::invoke(*counter.get(), 0x68030000, DISPATCH_PROPERTYGET);
    ASSERT_EQ(back->hr, S_OK);
    EXPECT_EQ(bstr_text(back->result->bstrVal), u"from the module");

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IClassFactory::iid, factory.put_void()), S_OK);
    ComPtr<IUnknown> aggregated;
    // A non-null first argument asks for aggregation. Any live object will do as the outer one,
    // since the factory has to refuse before using it.
    EXPECT_EQ(factory->CreateInstance(counter.get(), IUnknown::iid, aggregated.put_void()), CLASS_E_NOAGGREGATION);
}

TEST_F(Activation, FailuresSayWhatIsMissing)
{
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Counting.Nothing", &clsid), CO_E_CLASSSTRING);
    ComPtr<IUnknown> object;
    const CLSID unregistered = make_guid("00000000-1111-2222-3333-444444444444");
    EXPECT_EQ(CoCreateInstance(unregistered, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, object.put_void()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(clsid_stranger, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, object.put_void()),
              CLASS_E_CLASSNOTAVAILABLE)
        << "the module refuses a class it does not serve";
    ASSERT_EQ(RegistryFile().update([](RegistryTree& registry) {
        registry.set_value(clsid_key(clsid_stranger) + "\\InprocServer32", "",
                           RegistryValue::string("/nonexistent/module.so"));
    }),
              S_OK);
    EXPECT_EQ(CoCreateInstance(clsid_stranger, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, object.put_void()),
              CO_E_DLLNOTFOUND);
    EXPECT_FALSE(object);
    EXPECT_EQ(take_error_description(),
              u"the module registered for this class is no longer where it was registered, "
              u"\"/nonexistent/module.so\"; if it was moved, register it again where it is now: "
              u"taviform register FOLDER/module.so");

    const auto not_a_module = folder / "not-a-module.so";
    std::ofstream(not_a_module) << "text";
    ASSERT_EQ(RegistryFile().update([&](RegistryTree& registry) {
        registry.set_value(clsid_key(clsid_stranger) + "\\InprocServer32", "",
                           RegistryValue::string(not_a_module.string()));
    }),
              S_OK);
    EXPECT_EQ(CoCreateInstance(clsid_stranger, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, object.put_void()),
              CO_E_DLLNOTFOUND);
    EXPECT_EQ(take_error_description(),
              u"the module registered for this class, \"" + to_text(not_a_module.string()) + u"\", cannot be loaded");
}

TEST_F(Activation, TheTypeLibraryLoadsFromTheModuleAndRegistersAndUnregisters)
{
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(LoadTypeLib(to_text(TEST_MODULE_PATH).c_str(), lib.put()), S_OK);
    ASSERT_EQ(lib->GetTypeInfoCount(), 3u);

    ASSERT_EQ(RegisterTypeLib(lib.get(), to_text(TEST_MODULE_PATH).c_str(), nullptr), S_OK);
    auto registry = RegistryFile().read();
    ASSERT_TRUE(registry.has_value());
    const std::string key = typelib_key(testing::libid_counter, 1, 0);
    // The default value is the library's help string, with its trailing space kept, and not its
    // name "Counting".
    EXPECT_EQ(registry->text(key), "Counting Library ");
    // The locale 0x0409 becomes the key name "409": hexadecimal without the leading zero.
    EXPECT_EQ(registry->text(key + "\\409\\win64"), TEST_MODULE_PATH) << "under the library's locale";
    EXPECT_EQ(registry->text(key + "\\FLAGS"), "2");
    const std::string events = std::string(classes_root) + "\\Interface\\" + guid_to_string(testing::iid_counter_events);
    EXPECT_EQ(registry->text(events), "__Counter");
    EXPECT_EQ(registry->text(events + "\\TypeLib"), guid_to_string(testing::libid_counter));

    ComPtr<ITypeLib> registered;
    ASSERT_EQ(LoadRegTypeLib(testing::libid_counter, 1, 0, 0x0409, registered.put()), S_OK);
    EXPECT_EQ(registered->GetTypeInfoCount(), 3u);

    ASSERT_EQ(UnRegisterTypeLib(testing::libid_counter, 1, 0, 0x0409, SYS_WIN64), S_OK);
    // The earlier tree is a reading from before the removal, so the file must be read again to see
    // the effect.
    registry = RegistryFile().read();
    // Version 1.0 was the only one registered, so the key of the whole library has to go, not just
    // the version below it.
    EXPECT_FALSE(registry->has_key(std::string(classes_root) + "\\TypeLib\\" + guid_to_string(testing::libid_counter)));
    EXPECT_FALSE(registry->has_key(events));
    EXPECT_TRUE(registry->has_key(clsid_key(testing::clsid_counter))) << "other registrations stay";
    EXPECT_EQ(LoadRegTypeLib(testing::libid_counter, 1, 0, 0x0409, registered.put()), TYPE_E_LIBNOTREGISTERED);
}

}  // namespace
}  // namespace taviform::com
