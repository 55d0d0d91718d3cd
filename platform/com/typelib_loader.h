// Loading a type library from a file or a module, and its registration in the class registry.
#pragma once

#include <string>

#include "platform/com/registry.h"
#include "platform/com/typelib_objects.h"

TAVIFORM_EXPORT taviform::com::HRESULT LoadTypeLib(taviform::com::LPCOLESTR file,
                                                  taviform::com::ITypeLib** library);
TAVIFORM_EXPORT taviform::com::HRESULT LoadTypeLibEx(taviform::com::LPCOLESTR file, taviform::com::REGKIND kind,
                                                    taviform::com::ITypeLib** library);
TAVIFORM_EXPORT taviform::com::HRESULT LoadRegTypeLib(const taviform::com::GUID& libid,
                                                     taviform::com::WORD major, taviform::com::WORD minor,
                                                     taviform::com::LCID lcid,
                                                     taviform::com::ITypeLib** library);
TAVIFORM_EXPORT taviform::com::HRESULT RegisterTypeLib(taviform::com::ITypeLib* library,
                                                      taviform::com::LPCOLESTR full_path,
                                                      taviform::com::LPCOLESTR help_dir);
TAVIFORM_EXPORT taviform::com::HRESULT UnRegisterTypeLib(const taviform::com::GUID& libid,
                                                        taviform::com::WORD major,
                                                        taviform::com::WORD minor,
                                                        taviform::com::LCID lcid,
                                                        taviform::com::SYSKIND syskind);

namespace taviform::com {

// The type library of a file: a binary type library itself, or a module whose resource
// "TYPELIB" 1 holds one. TYPE_E_CANTLOADLIBRARY when there is none, TYPE_E_INVDATAREAD when the
// bytes are damaged.
HRESULT load_type_library(const std::string& path, ComPtr<TypeLibrary>& library);

// HKEY_CLASSES_ROOT\TypeLib\{libid}\<major>.<minor>, the versions written in hex.
std::string typelib_key(const GUID& libid, WORD major, WORD minor);
// Writes the library's registration (help string, flags, win64 path, help folder) and one
// Interface key per dispatch interface, naming the library.
void register_type_library(RegistryTree& registry, ITypeLib& library, const std::string& path,
                           const std::string& help_dir);
// Removes exactly what register_type_library wrote for that version.
void unregister_type_library(RegistryTree& registry, const GUID& libid, WORD major, WORD minor);

}  // namespace taviform::com
