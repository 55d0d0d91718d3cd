// Activation: ProgIDs and class identifiers through the registry, and class objects of modules
// loaded with dlopen.
#pragma once

#include <optional>
#include <string>

#include "platform/com/interfaces.h"
#include "platform/com/registry.h"

// The class-object entry point of an in-process module.
using DllGetClassObjectFunction = taviform::com::HRESULT (*)(const taviform::com::CLSID& clsid,
                                                           const taviform::com::IID& iid, void** object);
using DllCanUnloadNowFunction = taviform::com::HRESULT (*)();

TAVIFORM_EXPORT taviform::com::HRESULT CoInitialize(void* reserved);
TAVIFORM_EXPORT taviform::com::HRESULT CoInitializeEx(void* reserved, taviform::com::DWORD model);
TAVIFORM_EXPORT void CoUninitialize();
TAVIFORM_EXPORT void* CoTaskMemAlloc(size_t size);
TAVIFORM_EXPORT void* CoTaskMemRealloc(void* block, size_t size);
TAVIFORM_EXPORT void CoTaskMemFree(void* block);
TAVIFORM_EXPORT taviform::com::HRESULT CLSIDFromProgID(taviform::com::LPCOLESTR progid,
                                                      taviform::com::CLSID* clsid);
TAVIFORM_EXPORT taviform::com::HRESULT ProgIDFromCLSID(const taviform::com::CLSID& clsid,
                                                      taviform::com::LPOLESTR* progid);
TAVIFORM_EXPORT taviform::com::HRESULT CoGetClassObject(const taviform::com::CLSID& clsid,
                                                       taviform::com::DWORD context, void* server_info,
                                                       const taviform::com::IID& iid, void** object);
TAVIFORM_EXPORT taviform::com::HRESULT CoCreateInstance(const taviform::com::CLSID& clsid,
                                                       taviform::com::IUnknown* outer,
                                                       taviform::com::DWORD context,
                                                       const taviform::com::IID& iid, void** object);
TAVIFORM_EXPORT void CoFreeUnusedLibraries();

namespace taviform::com {

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_ALL = 0x17;

// Registry key paths of the registrations.
std::string clsid_key(const CLSID& clsid);                    // HKEY_CLASSES_ROOT\CLSID\{...}
std::string progid_key(std::string_view progid);              // HKEY_CLASSES_ROOT\<progid>

// The class identifier registered for a ProgID in a registry.
std::optional<CLSID> find_progid(const RegistryTree& registry, std::string_view progid);
// The module registered as the in-process server of a class.
std::optional<std::string> find_inproc_server(const RegistryTree& registry, const CLSID& clsid);

// The class object of a module file: loads the module (once per process) and asks its
// DllGetClassObject. CO_E_DLLNOTFOUND when the module cannot be loaded, CO_E_ERRORINDLL when it
// has no such entry point.
HRESULT get_module_class_object(const std::string& module_path, const CLSID& clsid, const IID& iid,
                                void** object);

}  // namespace taviform::com
