// The module's classes and properties for the page's property browser, read from its type library.
#include "host/serve_typeinfo.h"

#include <map>

#include "common/text.h"
#include "pages/page_lists.h"
#include "platform/com/bstr.h"
#include "platform/com/com_object.h"
#include "platform/com/typelib_loader.h"

namespace taviform {
namespace {

using namespace com;

std::string type_name(VARTYPE vt)
{
    static const std::map<VARTYPE, std::string> names = {
        {VT_I2, "I2"}, {VT_I4, "I4"}, {VT_R4, "R4"}, {VT_R8, "R8"}, {VT_CY, "CY"},
        {VT_DATE, "DATE"}, {VT_BSTR, "BSTR"}, {VT_BOOL, "BOOL"}, {VT_VARIANT, "VARIANT"}};
    const auto found = names.find(vt);
    return found == names.end() ? "VARIANT" : found->second;
}

std::pair<std::string, std::string> documentation(ITypeInfo* info, MEMBERID id);

// A property's type by name: the Automation types, and the referenced type's own name for the
// colour and font types ("OLE_COLOR", "Font"), whose values the page edits in their own ways.
std::string type_of(ITypeInfo* info, const TYPEDESC& desc)
{
    if (desc.vt == VT_PTR && desc.lptdesc != nullptr)
        return type_of(info, *desc.lptdesc);
    if (desc.vt != VT_USERDEFINED)
        return type_name(desc.vt);
    ComPtr<ITypeInfo> referenced;
    if (FAILED(info->GetRefTypeInfo(desc.hreftype, referenced.put())))
        return "VARIANT";
    const std::string name = documentation(referenced.get(), MEMBERID_NIL).first;
    return name.empty() ? "VARIANT" : name;
}

std::pair<std::string, std::string> documentation(ITypeInfo* info, MEMBERID id)
{
    BSTR name = nullptr;
    BSTR doc = nullptr;
    if (FAILED(info->GetDocumentation(id, &name, &doc, nullptr, nullptr)))
        return {};
    UniqueBstr owned_name(name);
    UniqueBstr owned_doc(doc);
    return {to_utf8(bstr_text(name)), to_utf8(bstr_text(doc))};
}

// An enumerated property offers the items of the property page's list that sets it.
void add_page_list(nlohmann::json& property)
{
    const Text name = to_text(property["name"].get<std::string>());
    for (const page_lists::PropertyList& list : page_lists::by_property) {
        if (list.property != name)
            continue;
        nlohmann::json& values = property["values"] = nlohmann::json::array();
        for (std::u16string_view item : list.items)
            values.push_back(to_utf8(item));
    }
}

// The properties of a dispatch interface that are not indexed: each name once, read-only when it
// has no put.
nlohmann::json describe_properties(ITypeInfo* info)
{
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr)))
        return nlohmann::json::array();
    std::map<MEMBERID, nlohmann::json> properties;
    std::vector<MEMBERID> order;
    for (UINT i = 0; i < attr->cFuncs; ++i) {
        FUNCDESC* desc = nullptr;
        if (FAILED(info->GetFuncDesc(i, &desc)))
            continue;
        // An indexed property (a list's items) has no one value for the browser to show or edit.
        const bool is_get = desc->invkind == INVOKE_PROPERTYGET && desc->cParams == 0;
        const bool is_put =
            (desc->invkind == INVOKE_PROPERTYPUT || desc->invkind == INVOKE_PROPERTYPUTREF) && desc->cParams == 1;
        if ((is_get || is_put) && !properties.contains(desc->memid)) {
            const auto [name, help] = documentation(info, desc->memid);
            properties[desc->memid] = {{"name", name}, {"type", "VARIANT"}, {"help", help}, {"readonly", true},
                                       {"hidden", (desc->wFuncFlags & (FUNCFLAG_FHIDDEN | FUNCFLAG_FRESTRICTED)) != 0}};
            order.push_back(desc->memid);
        }
        if (is_get)
            properties[desc->memid]["type"] = type_of(info, desc->elemdescFunc.tdesc);
        if (is_put)
            properties[desc->memid]["readonly"] = false;
        info->ReleaseFuncDesc(desc);
    }
    info->ReleaseTypeAttr(attr);
    nlohmann::json out = nlohmann::json::array();
    for (MEMBERID id : order) {
        add_page_list(properties[id]);
        out.push_back(properties[id]);
    }
    return out;
}

// A coclass: its default interface's properties; a control is a class with an event interface.
nlohmann::json describe_class(ITypeInfo* coclass, const std::string& library)
{
    const auto [name, help] = documentation(coclass, MEMBERID_NIL);
    nlohmann::json entry{{"name", name}, {"progid", library + "." + name}, {"help", help},
                         {"control", false}, {"properties", nlohmann::json::array()}};
    TYPEATTR* attr = nullptr;
    if (FAILED(coclass->GetTypeAttr(&attr)))
        return entry;
    for (UINT i = 0; i < attr->cImplTypes; ++i) {
        INT flags = 0;
        HREFTYPE ref = 0;
        ComPtr<ITypeInfo> implemented;
        if (FAILED(coclass->GetImplTypeFlags(i, &flags)) || FAILED(coclass->GetRefTypeOfImplType(i, &ref)) ||
            FAILED(coclass->GetRefTypeInfo(ref, implemented.put())))
            continue;
        if (flags & IMPLTYPEFLAG_FSOURCE)
            entry["control"] = true;
        else if (flags & IMPLTYPEFLAG_FDEFAULT)
            entry["properties"] = describe_properties(implemented.get());
    }
    coclass->ReleaseTypeAttr(attr);
    return entry;
}

}  // namespace

nlohmann::json describe_type_library(const std::string& module_path)
{
    nlohmann::json classes = nlohmann::json::array();
    ComPtr<ITypeLib> library;
    const Text path = to_text(module_path);
    if (FAILED(LoadTypeLib(path.c_str(), library.put())))
        return {{"classes", classes}};
    BSTR name = nullptr;
    library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    UniqueBstr owned(name);
    const std::string library_name = to_utf8(bstr_text(name));
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        TYPEKIND kind{};
        ComPtr<ITypeInfo> info;
        if (SUCCEEDED(library->GetTypeInfoType(i, &kind)) && kind == TKIND_COCLASS &&
            SUCCEEDED(library->GetTypeInfo(i, info.put())))
            classes.push_back(describe_class(info.get(), library_name));
    }
    return {{"classes", classes}};
}

}  // namespace taviform
