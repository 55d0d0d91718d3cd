// A type library read through ITypeLib and ITypeInfo alone into plain values, for printing.
#pragma once

#include <string>
#include <vector>

#include "platform/com/typeinfo_types.h"

namespace taviform {

struct ListedParam {
    std::string name;   // empty for the new value of a put
    std::string type;   // as written in interface definitions: "short", "BSTR*", "Font*"
    com::USHORT flags;  // PARAMFLAG_*
};

// One function slot: a property's get and put are two of them, sharing the DISPID.
struct ListedFunction {
    std::string name;
    std::string help;
    com::MEMBERID id;
    com::INVOKEKIND kind;
    com::WORD flags;          // FUNCFLAG_*
    std::string result_type;  // "void" when there is none
    std::vector<ListedParam> params;
};

struct ListedImplemented {
    std::string name;
    com::INT flags;       // IMPLTYPEFLAG_*
    com::TYPEKIND kind;   // of the implemented type
    com::WORD type_flags; // of the implemented type
};

struct ListedType {
    std::string name;
    std::string help;
    com::TYPEKIND kind;
    com::WORD flags;  // TYPEFLAG_*
    com::GUID guid;
    com::WORD major;
    com::WORD minor;
    std::vector<ListedFunction> functions;
    std::vector<ListedImplemented> implemented;
};

struct ListedLibrary {
    std::string name;
    std::string help;
    com::GUID guid;
    com::WORD major;
    com::WORD minor;
    com::LCID lcid;
    com::WORD flags;  // LIBFLAG_*
    std::vector<ListedType> types;
};

// A dispatch interface whose members are also vtable slots after those of IDispatch.
bool is_dual(const ListedType& type);
// The parameters of a member's vtable slot: the listed ones (a put's new value named "value"), then
// the result, if any, as a last out parameter; the slot itself returns an HRESULT.
std::vector<ListedParam> vtable_params(const ListedFunction& function);

// Reads the library of a module or library file through LoadTypeLib; the first failing call's
// HRESULT when it cannot.
com::HRESULT read_type_library(const std::string& path, ListedLibrary& library);

}  // namespace taviform
