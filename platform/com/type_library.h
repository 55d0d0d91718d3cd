// A type library described as C++ tables: the library, its type descriptions, members and parameters.
//
// A module writes its type library once as a LibraryDesc; the ITypeLib and ITypeInfo objects, the
// binary resource and the table-driven IDispatch all read these same tables.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/text.h"
#include "platform/com/guid.h"
#include "platform/com/typeinfo_types.h"

namespace taviform::com {

// The type of a property, a method's result or a parameter. OleColor and Font are the standard
// OLE library's colour type (an alias of a 32-bit unsigned integer) and its font object.
enum class ValueType : uint8_t {
    Void,
    I2,
    I4,
    R4,
    R8,
    Currency,
    Date,
    Text,
    Bool,
    Variant,
    OleColor,
    Font,
    Dispatch,
    Unknown,
};

struct ParamDesc {
    Text name{};
    ValueType type = ValueType::Variant;
    bool is_by_reference = false;
    bool is_optional = false;  // may be missing: passed as the "parameter not found" error value

    friend bool operator==(const ParamDesc&, const ParamDesc&) = default;
};

// How a member is reached. A property's get and its put or putref share the DISPID and stand next
// to each other, the get first.
enum class Access : uint8_t { Method, Get, GetPut, GetPutRef };

struct MemberDesc {
    Text name{};
    Access access = Access::Method;
    ValueType type = ValueType::Void;  // the property's type, or the method's result
    std::vector<ParamDesc> params{};     // for a property: its index parameters
    DISPID dispid = 0;
    WORD flags = 0;  // FUNCFLAG_*
    Text help{};

    bool has_get() const { return access != Access::Method; }
    bool has_put() const { return access == Access::GetPut; }
    bool has_putref() const { return access == Access::GetPutRef; }
    friend bool operator==(const MemberDesc&, const MemberDesc&) = default;
};

// A coclass's interface, named by its type description in the same library.
struct ImplementedType {
    Text name{};
    INT flags = 0;  // IMPLTYPEFLAG_*

    friend bool operator==(const ImplementedType&, const ImplementedType&) = default;
};

struct TypeDesc {
    Text name{};
    TYPEKIND kind = TKIND_DISPATCH;
    WORD flags = 0;  // TYPEFLAG_*
    GUID guid{};
    Text help{};
    std::vector<MemberDesc> members{};
    std::vector<ImplementedType> implements{};
    WORD major = 1;
    WORD minor = 0;
    VARTYPE alias_of = VT_EMPTY;  // for TKIND_ALIAS

    bool is_dispatch() const { return kind == TKIND_DISPATCH; }
    bool is_dual() const { return (flags & TYPEFLAG_FDUAL) != 0; }
    friend bool operator==(const TypeDesc&, const TypeDesc&) = default;
};

struct LibraryDesc {
    Text name{};
    GUID guid{};
    WORD major = 1;
    WORD minor = 0;
    LCID lcid = 0x0409;
    WORD flags = 0;  // LIBFLAG_*
    Text help{};
    Text help_file{};
    std::vector<TypeDesc> types{};

    friend bool operator==(const LibraryDesc&, const LibraryDesc&) = default;
};

// One function slot of a dispatch interface: a method, or one accessor of a property.
struct FunctionSlot {
    const MemberDesc* member;
    INVOKEKIND kind;
};
// The function slots in order: each member in turn, a property's get before its put or putref.
std::vector<FunctionSlot> function_slots(const TypeDesc& type);
bool is_put(INVOKEKIND kind);
// The parameters of a call: the member's, and for a put the new value last.
std::vector<ParamDesc> call_params(const MemberDesc& member, INVOKEKIND kind);
// A type's members by DISPID and by name (its full case folding), hashed once per type; where two
// members share a key, the first is found.
class MemberIndex {
public:
    explicit MemberIndex(const TypeDesc& type);

    const MemberDesc* find(DISPID dispid) const;
    const MemberDesc* find(TextView name) const;
    // GetIDsOfNames: the member by its name, further names as the member's parameter positions;
    // DISP_E_UNKNOWNNAME with DISPID_UNKNOWN for each name not found.
    HRESULT ids_of_names(LPOLESTR* names, UINT count, DISPID* ids) const;

private:
    std::unordered_map<DISPID, const MemberDesc*> m_by_dispid;
    std::unordered_map<Text, const MemberDesc*> m_by_name;
};
// The type description of a name (without regard to case); nullopt when there is none.
std::optional<size_t> find_type(const LibraryDesc& library, TextView name);

// The VT code that a value of the type travels as in a VARIANT.
VARTYPE variant_type_of(ValueType type);

// Empty when the tables hang together (every implemented type exists, every coclass names only
// interfaces, DISPIDs of distinct members differ); otherwise a description of the first fault.
std::string check_library(const LibraryDesc& library);

// The standard OLE library that the tables refer to for IDispatch, OLE_COLOR and Font (with the
// standard font properties Name 0, Size 2, Bold 3, Italic 4, Underline 5, Strikethrough 6,
// Weight 7 and Charset 8).
const LibraryDesc& standard_ole_library();
inline constexpr size_t stdole_IDispatch = 0;
inline constexpr size_t stdole_OLE_COLOR = 1;
inline constexpr size_t stdole_Font = 2;

}  // namespace taviform::com
