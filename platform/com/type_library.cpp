// The queries over type-library tables and the standard OLE library's few types.
#include "platform/com/type_library.h"

#include <set>

#include "platform/com/interfaces.h"

namespace taviform::com {

// Answers questions about the type-library tables and supplies the small standard OLE library in
// the same form. The slot list and the call parameters are derived from a member's access kind, so
// a property is described once and expanded into its accessors here. MemberIndex gives hashed
// lookup by DISPID and name for Invoke and GetIDsOfNames, while find_type scans the library's
// types in order. check_library uses that scan to verify the references from classes to
// interfaces.
std::vector<FunctionSlot> function_slots(const TypeDesc& type)
{
    std::vector<FunctionSlot> slots;
    for (const MemberDesc& member : type.members) {
        if (member.access == Access::Method) {
            slots.push_back({&member, INVOKE_FUNC});
            continue;
        }
        // Every property has a get, so only the second accessor is tested for. The Font type
        // below, with eight GetPut members, gives sixteen slots.
        slots.push_back({&member, INVOKE_PROPERTYGET});
        if (member.has_put())
            slots.push_back({&member, INVOKE_PROPERTYPUT});
        if (member.has_putref())
            slots.push_back({&member, INVOKE_PROPERTYPUTREF});
    }
    return slots;
}

bool is_put(INVOKEKIND kind)
{
    return kind == INVOKE_PROPERTYPUT || kind == INVOKE_PROPERTYPUTREF;
}

// Works on a copy, so the member's table stays as it is. The added value parameter has no name,
// takes the property's type and is required and by value, which means it is never written back. An
// index property with one parameter therefore has two for a put and one for a get.
std::vector<ParamDesc> call_params(const MemberDesc& member, INVOKEKIND kind)
{
    std::vector<ParamDesc> params = member.params;
    if (is_put(kind))
        params.push_back({u"", member.type, false, false});
    return params;
}

MemberIndex::MemberIndex(const TypeDesc& type)
{
    for (const MemberDesc& member : type.members) {
        m_by_dispid.try_emplace(member.dispid, &member);
        m_by_name.try_emplace(name_fold(member.name), &member);
    }
}

const MemberDesc* MemberIndex::find(DISPID dispid) const
{
    const auto found = m_by_dispid.find(dispid);
    return found == m_by_dispid.end() ? nullptr : found->second;
}

const MemberDesc* MemberIndex::find(TextView name) const
{
    const auto found = m_by_name.find(name_fold(name));
    return found == m_by_name.end() ? nullptr : found->second;
}

HRESULT MemberIndex::ids_of_names(LPOLESTR* names, UINT count, DISPID* ids) const
{
    if (names == nullptr || ids == nullptr || count == 0)
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) {
        if (names[i] == nullptr)
            return E_INVALIDARG;
    }
    const MemberDesc* member = find(TextView(names[0]));
    ids[0] = member ? member->dispid : DISPID_UNKNOWN;
    HRESULT result = member ? S_OK : DISP_E_UNKNOWNNAME;
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        for (size_t p = 0; member != nullptr && p < member->params.size(); ++p) {
            if (name_equals(member->params[p].name, names[i]))
                ids[i] = static_cast<DISPID>(p);
        }
        if (ids[i] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

std::optional<size_t> find_type(const LibraryDesc& library, TextView name)
{
    for (size_t i = 0; i < library.types.size(); ++i) {
        if (name_equals(library.types[i].name, name))
            return i;
    }
    return std::nullopt;
}

// Font shares the code of Dispatch, so the mapping cannot be reversed for VT_DISPATCH. The switch
// has no default, and a value outside the enumeration falls through to VT_EMPTY.
VARTYPE variant_type_of(ValueType type)
{
    switch (type) {
    case ValueType::Void: return VT_EMPTY;
    case ValueType::I2: return VT_I2;
    case ValueType::I4: return VT_I4;
    case ValueType::R4: return VT_R4;
    case ValueType::R8: return VT_R8;
    case ValueType::Currency: return VT_CY;
    case ValueType::Date: return VT_DATE;
    case ValueType::Text: return VT_BSTR;
    case ValueType::Bool: return VT_BOOL;
    case ValueType::Variant: return VT_VARIANT;
    case ValueType::OleColor: return VT_UI4;
    case ValueType::Font:
    case ValueType::Dispatch: return VT_DISPATCH;
    case ValueType::Unknown: return VT_UNKNOWN;
    }
    return VT_EMPTY;
}

namespace {

// Returns the first fault as text, with the type's name in front, or an empty string when there is
// none.
std::string check_type(const LibraryDesc& library, const TypeDesc& type)
{
    const std::string name = to_utf8(type.name);
    if (type.kind == TKIND_COCLASS) {
        for (const ImplementedType& implemented : type.implements) {
            const auto index = find_type(library, implemented.name);
            if (!index)
                return name + " implements the unknown type " + to_utf8(implemented.name);
            // A name that exists is not enough: a class that lists an alias or another class is
            // also a fault.
            const TYPEKIND kind = library.types[*index].kind;
            if (kind != TKIND_DISPATCH && kind != TKIND_INTERFACE)
                return name + " implements " + to_utf8(implemented.name) + ", which is no interface";
        }
    } else if (!type.implements.empty()) {
        return name + " is no class but implements types";
    }
    // The set starts afresh for each type, so different types may use the same DISPID. The
    // accessors of one property share a single MemberDesc and do not count as a repeat.
    std::set<DISPID> dispids;
    for (const MemberDesc& member : type.members) {
        if (!dispids.insert(member.dispid).second)
            return name + "." + to_utf8(member.name) + " repeats a DISPID";
    }
    return {};
}

}  // namespace

std::string check_library(const LibraryDesc& library)
{
    for (const TypeDesc& type : library.types) {
        if (std::string fault = check_type(library, type); !fault.empty())
            return fault;
    }
    return {};
}

// Built on the first call and kept for the rest of the program, so callers may hold the reference.
// Initialisation of a local static is also sound when several threads call at once.
const LibraryDesc& standard_ole_library()
{
    static const LibraryDesc library = [] {
        LibraryDesc lib;
        lib.name = u"stdole";
        lib.guid = LIBID_stdole;
        lib.major = 2;
        lib.lcid = 0;
        lib.help = u"OLE Automation";
        // The order of these three entries must match the constants stdole_IDispatch,
        // stdole_OLE_COLOR and stdole_Font, which are positions 0, 1 and 2 in this list.
        lib.types.push_back({.name = u"IDispatch", .kind = TKIND_INTERFACE, .guid = IDispatch::iid});
        lib.types.push_back({.name = u"OLE_COLOR", .kind = TKIND_ALIAS, .guid = GUID_OLE_COLOR,
                             .alias_of = VT_UI4});
        lib.types.push_back({.name = u"Font", .kind = TKIND_DISPATCH, .guid = IID_IFontDisp,
                             .members = {
                                 {.name = u"Name", .access = Access::GetPut, .type = ValueType::Text, .dispid = 0},
                                 {.name = u"Size", .access = Access::GetPut, .type = ValueType::Currency, .dispid = 2},
                                 {.name = u"Bold", .access = Access::GetPut, .type = ValueType::Bool, .dispid = 3},
                                 {.name = u"Italic", .access = Access::GetPut, .type = ValueType::Bool, .dispid = 4},
                                 {.name = u"Underline", .access = Access::GetPut, .type = ValueType::Bool, .dispid = 5},
                                 {.name = u"Strikethrough", .access = Access::GetPut, .type = ValueType::Bool,
                                  .dispid = 6},
                                 {.name = u"Weight", .access = Access::GetPut, .type = ValueType::I2, .dispid = 7},
                                 {.name = u"Charset", .access = Access::GetPut, .type = ValueType::I2, .dispid = 8},
                             }});
        return lib;
    }();
    return library;
}

}  // namespace taviform::com
