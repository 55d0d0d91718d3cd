// LoadTypeLib and the type-library registration functions.
#include "platform/com/typelib_loader.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/com/bstr.h"
#include "platform/com/module_resources.h"
#include "platform/com/typelib_binary.h"

namespace taviform::com {

namespace {

// Turns a path into a type library object and keeps the class registry's record of such libraries.
// Loading peeks at a file's first bytes, takes either the whole file or a module's resource,
// parses the bytes into tables and wraps them in a TypeLibrary. Registering writes a TypeLib key
// and the Interface keys that point back to it; unregistering finds those Interface keys again by
// library id and version text. The exported functions check pointers, convert text and run this
// work inside guarded; LoadRegTypeLib passes the path that RegisterTypeLib stored on to
// LoadTypeLib.
std::optional<std::vector<uint8_t>> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool starts_with_magic(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= typelib_magic.size() &&
           std::equal(typelib_magic.begin(), typelib_magic.end(), bytes.begin(),
                      [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
}

std::string hex(uint32_t number)
{
    // A 32-bit number needs at most eight hex digits and the terminator, so 16 characters suffice.
    // The digits are lowercase without leading zeros: 0x0409 gives "409" and 10 gives "a".
    char text[16];
    std::snprintf(text, sizeof text, "%x", number);
    return text;
}

std::string interface_key(const GUID& iid)
{
    return std::string(classes_root) + "\\Interface\\" + guid_to_string(iid);
}

}  // namespace

HRESULT load_type_library(const std::string& path, ComPtr<TypeLibrary>& library)
{
    // Only a binary type library is read whole; a module is asked for its resource instead.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return TYPE_E_CANTLOADLIBRARY;
    // Zero-filled, so a file shorter than the magic leaves zero bytes that cannot match it and is
    // tried as a module.
    std::vector<uint8_t> head(typelib_magic.size());
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    in.close();
    auto bytes = starts_with_magic(head) ? read_file(path) : read_module_resource(path, "TYPELIB", 1);
    if (!bytes)
        return TYPE_E_CANTLOADLIBRARY;
    auto desc = parse_library(*bytes);
    if (!desc)
        return TYPE_E_INVDATAREAD;
    // Assigned only once parsing has succeeded; on the failure paths the caller's pointer keeps
    // its old value.
    library = make_type_library(std::move(*desc));
    return S_OK;
}

std::string typelib_key(const GUID& libid, WORD major, WORD minor)
{
    return std::string(classes_root) + "\\TypeLib\\" + guid_to_string(libid) + "\\" + hex(major) + "." +
           hex(minor);
}

namespace {

// The Interface key of one dispatch interface of the library, naming the library.
void register_interface(RegistryTree& registry, ITypeLib& library, UINT index, const TLIBATTR& lib)
{
    ComPtr<ITypeInfo> info;
    TYPEATTR* type = nullptr;
    if (FAILED(library.GetTypeInfo(index, info.put())) || FAILED(info->GetTypeAttr(&type)))
        return;
    // Copied so that the attributes can be released at once, before the early return for other
    // kinds of type.
    const TYPEATTR attrs = *type;
    info->ReleaseTypeAttr(type);
    if (attrs.typekind != TKIND_DISPATCH)
        return;
    BSTR type_name = nullptr;
    library.GetDocumentation(static_cast<INT>(index), &type_name, nullptr, nullptr, nullptr);
    const UniqueBstr owned_type_name(type_name);
    const std::string interface = interface_key(attrs.guid);
    const bool is_dual = (attrs.wTypeFlags & TYPEFLAG_FDUAL) != 0;
    registry.set_value(interface, "", RegistryValue::string(to_utf8(bstr_text(type_name))));
    // A dual interface is also called through its vtable, so it gets the automation marshaller's
    // class; a pure dispatch interface needs only the one for IDispatch.
    registry.set_value(interface + "\\ProxyStubClsid32", "",
                       RegistryValue::string(guid_to_string(is_dual ? CLSID_PSOAInterface : CLSID_PSDispatch)));
    registry.set_value(interface + "\\TypeLib", "", RegistryValue::string(guid_to_string(lib.guid)));
    registry.set_value(interface + "\\TypeLib", "Version",
                       RegistryValue::string(hex(lib.wMajorVerNum) + "." + hex(lib.wMinorVerNum)));
}

}  // namespace

void register_type_library(RegistryTree& registry, ITypeLib& library, const std::string& path,
                           const std::string& help_dir)
{
    TLIBATTR* attr = nullptr;
    if (FAILED(library.GetLibAttr(&attr)))
        throw AutomationError(error::InvalidProcedureCall);
    const TLIBATTR lib = *attr;
    library.ReleaseTLibAttr(attr);
    BSTR name = nullptr;
    BSTR help = nullptr;
    library.GetDocumentation(-1, &name, &help, nullptr, nullptr);
    const UniqueBstr owned_name(name);
    const UniqueBstr owned_help(help);
    const std::string key = typelib_key(lib.guid, lib.wMajorVerNum, lib.wMinorVerNum);
    // The help string serves as the library's title; the name stands in when it is empty.
    const Text shown = bstr_text(help).empty() ? bstr_text(name) : bstr_text(help);
    registry.set_value(key, "", RegistryValue::string(to_utf8(shown)));
    registry.set_value(key + "\\FLAGS", "", RegistryValue::string(std::to_string(lib.wLibFlags)));
    // With lcid 0x0409 the path lands under "409\win64", the same spelling LoadRegTypeLib builds
    // when it looks the library up.
    registry.set_value(key + "\\" + hex(lib.lcid) + "\\win64", "", RegistryValue::string(path));
    registry.set_value(key + "\\HELPDIR", "", RegistryValue::string(help_dir));
    for (UINT i = 0; i < library.GetTypeInfoCount(); ++i)
        register_interface(registry, library, i, lib);
}

void unregister_type_library(RegistryTree& registry, const GUID& libid, WORD major, WORD minor)
{
    const std::string version = hex(major) + "." + hex(minor);
    const std::string interfaces = std::string(classes_root) + "\\Interface";
    for (const std::string& iid : registry.subkeys(interfaces)) {
        const std::string key = interfaces + "\\" + iid + "\\TypeLib";
        const auto owner = registry.text(key);
        const auto owner_version = registry.text(key, "Version");
        // An interface that another version has since claimed stays: removing 1.0 leaves a key
        // whose Version is "1.1". A key with no Version is matched on the library id alone.
        if (owner && guid_from_string(*owner) == libid && (!owner_version || *owner_version == version))
            registry.remove_key(interfaces + "\\" + iid);
    }
    registry.remove_key(typelib_key(libid, major, minor));
    const std::string library_key = std::string(classes_root) + "\\TypeLib\\" + guid_to_string(libid);
    // Other versions are subkeys beside the removed one, so the shared library key goes only with
    // the last of them.
    if (registry.subkeys(library_key).empty())
        registry.remove_key(library_key);
}

}  // namespace taviform::com

using namespace taviform;
using namespace taviform::com;

TAVIFORM_EXPORT HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library)
{
    if (file == nullptr || library == nullptr)
        return E_INVALIDARG;
    *library = nullptr;
    return guarded([&] {
        ComPtr<TypeLibrary> loaded;
        const HRESULT hr = load_type_library(to_utf8(file), loaded);
        // detach passes the reference to the caller, who must release it; on failure the result
        // stays null.
        if (SUCCEEDED(hr))
            *library = loaded.detach();
        return hr;
    });
}

TAVIFORM_EXPORT HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** library)
{
    const HRESULT hr = LoadTypeLib(file, library);
    // Only REGKIND_REGISTER touches the registry; for the other kinds loading is all that happens.
    if (FAILED(hr) || kind != REGKIND_REGISTER)
        return hr;
    return RegisterTypeLib(*library, file, nullptr);
}

TAVIFORM_EXPORT HRESULT LoadRegTypeLib(const GUID& libid, WORD major, WORD minor, LCID lcid,
                                       ITypeLib** library)
{
    if (library == nullptr)
        return E_INVALIDARG;
    return guarded([&] {
        const auto registry = RegistryFile().snapshot();
        if (!registry)
            return TYPE_E_REGISTRYACCESS;
        const std::string key = typelib_key(libid, major, minor);
        auto path = registry->text(key + "\\" + hex(lcid) + "\\win64");
        // No entry for the exact language: fall back to the neutral one, language id 0.
        if (!path)
            path = registry->text(key + "\\0\\win64");
        if (!path)
            return TYPE_E_LIBNOTREGISTERED;
        return LoadTypeLib(to_text(*path).c_str(), library);
    });
}

TAVIFORM_EXPORT HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR full_path, LPCOLESTR help_dir)
{
    if (library == nullptr || full_path == nullptr)
        return E_INVALIDARG;
    return guarded([&] {
        const std::string path = to_utf8(full_path);
        std::string folder = help_dir ? to_utf8(help_dir) : std::string();
        // A missing or empty help folder becomes the file's own folder: "/a/b.tlb" gives "/a", and
        // a path without a slash gives an empty string.
        if (folder.empty())
            folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
        const HRESULT hr = RegistryFile().update(
            [&](RegistryTree& registry) { register_type_library(registry, *library, path, folder); });
        return FAILED(hr) ? TYPE_E_REGISTRYACCESS : S_OK;
    });
}

// The language and system arguments are ignored; the library id and version alone select what is
// removed.
TAVIFORM_EXPORT HRESULT UnRegisterTypeLib(const GUID& libid, WORD major, WORD minor, LCID, SYSKIND)
{
    return guarded([&] {
        const HRESULT hr = RegistryFile().update(
            [&](RegistryTree& registry) { unregister_type_library(registry, libid, major, minor); });
        return FAILED(hr) ? TYPE_E_REGISTRYACCESS : S_OK;
    });
}
