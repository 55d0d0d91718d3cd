// The header printer: identifiers, vtables and dispatch identifiers of a type library.
#include "host/typelib_header.h"

#include <cctype>
#include <filesystem>
#include <ostream>
#include <regex>
#include <set>

#include "host/hresult_text.h"

namespace taviform {

using namespace com;

namespace {

// TAVIFORM_GUID(name, 0x..., 0x..., 0x..., 0x.., ...);
std::string guid_definition(const std::string& name, const GUID& guid)
{
    std::string text = "TAVIFORM_GUID(" + name + ", " + hex_text(guid.Data1, 8) + ", " + hex_text(guid.Data2, 4) + ", " +
                       hex_text(guid.Data3, 4);
    // Data4 goes out byte by byte in stored order, so the macro receives twelve arguments: the
    // name, three integers and eight bytes.
    for (const uint8_t byte : guid.Data4)
        text += ", " + hex_text(byte, 2);
    return text + ");";
}

// The C type of a type as the listing writes it: "long" is 32 bits in a type library.
std::string c_type(const std::string& listed)
{
    // Only a whole base name is matched. A name not in this table, such as "BSTR" or an interface,
    // passes through unchanged.
    static const std::pair<const char*, const char*> renamed[] = {
        {"short", "SHORT"}, {"long", "LONG"}, {"unsigned long", "ULONG"}, {"single", "FLOAT"}, {"CURRENCY", "CY"},
    };
    // Splits the pointer stars from the base name, since only the base is looked up: "long**"
    // gives stars = 4, base "long" and the result "LONG**". An empty text wraps npos + 1 to 0,
    // matches nothing and comes back as it was.
    const size_t stars = listed.find_last_not_of('*') + 1;
    const std::string base = listed.substr(0, stars);
    for (const auto& [from, to] : renamed) {
        if (base == from)
            return to + listed.substr(stars);
    }
    return listed;
}

std::string c_params(const std::vector<ListedParam>& params)
{
    // A "short" named index and a "BSTR*" named text give "SHORT index, BSTR* text". No parameters
    // give the empty text, which print_interface tests for.
    std::string text;
    for (const ListedParam& param : params)
        text += (text.empty() ? "" : ", ") + c_type(param.type) + " " + param.name;
    return text;
}

const char* slot_prefix(INVOKEKIND kind)
{
    // A property's get and put share one name in the library, and the prefix keeps their slots
    // apart: Data_Type becomes get_Data_Type and put_Data_Type. Without it the struct would
    // declare the same member twice. A plain method keeps its bare name.
    switch (kind) {
    case INVOKE_PROPERTYGET:
        return "get_";
    case INVOKE_PROPERTYPUT:
        return "put_";
    case INVOKE_PROPERTYPUTREF:
        return "putref_";
    case INVOKE_FUNC:
        break;
    }
    return "";
}

std::string identifier_prefix(const ListedType& type)
{
    if (type.kind == TKIND_COCLASS)
        return "CLSID_";
    // A dual interface may be listed as TKIND_DISPATCH, so the kind alone does not tell it from an
    // event interface; is_dual has to be asked as well.
    return is_dual(type) || type.kind == TKIND_INTERFACE ? "IID_" : "DIID_";
}

void print_identifiers(const ListedLibrary& library, std::ostream& out)
{
    out << "/* The library " << library.name << " " << library.major << "." << library.minor << " */\n"
        << guid_definition("LIBID_" + library.name, library.guid) << "\n";
    for (const ListedType& type : library.types) {
        if (type.kind == TKIND_COCLASS) {
            out << "/* The class " << type.name << ":";
            // A source interface is one the class calls on its clients rather than one it answers
            // itself, hence the mark in the comment.
            for (const ListedImplemented& implemented : type.implemented)
                out << " " << implemented.name << ((implemented.flags & IMPLTYPEFLAG_FSOURCE) != 0 ? " (events)" : "");
            out << " */\n";
        }
        out << guid_definition(identifier_prefix(type) + type.name, type.guid) << "\n";
    }
}

// One constant per member name: a property's get and put share theirs. An event's line shows
// the parameters its sink's Invoke receives.
void print_dispatch_identifiers(const ListedType& type, std::ostream& out)
{
    // C does not allow an enum without constants, so a type without functions prints nothing.
    if (type.functions.empty())
        return;
    out << "\n/* The dispatch identifiers of " << type.name << " */\nenum {\n";
    std::set<std::string> written;
    for (const ListedFunction& function : type.functions) {
        // The first function of a name wins and later ones are skipped, because a second constant
        // of the same name would not compile.
        if (!written.insert(function.name).second)
            continue;
        // Small and negative identifiers are written in decimal, those from 0x10000 up in
        // hexadecimal. A standard identifier such as -552 therefore stays "-552"; as 0xFFFFFDD8 it
        // would be a large unsigned number that no longer fits an int constant.
        out << "    DISPID_" << type.name << "_" << function.name << " = "
            << (function.id < 0x10000 ? std::to_string(function.id) : hex_text(static_cast<uint32_t>(function.id), 8)) << ",";
        if (!is_dual(type))
            out << "  /* " << function.name << "(" << c_params(function.params) << ") */";
        out << "\n";
    }
    out << "};\n";
}

void print_interface(const ListedType& type, std::ostream& out)
{
    out << "\n/* " << type.name << (is_dual(type) ? ": dual, its members after the slots of IDispatch"
                                                  : ": events, received through IDispatch::Invoke")
        << " */\n#define TAVIFORM_SELF " << type.name << "\nTAVIFORM_INTERFACE(" << type.name
        << ", IDispatch){\n    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS TAVIFORM_IDISPATCH_SLOTS)\n";
    // Slots are written in the library's order, which fixes each one's place in the vtable:
    // sorting or skipping a function here would make callers reach the wrong method. An event
    // interface gets the inherited slots alone, since its members arrive through Invoke.
    if (is_dual(type)) {
        for (const ListedFunction& function : type.functions) {
            const std::string params = c_params(vtable_params(function));
            // The underscore completes a macro name: TAVIFORM_THIS_ when parameters follow,
            // TAVIFORM_THIS when none do. This is the usual COM pair, whose first form also
            // supplies the comma after the C object pointer.
            out << "    TAVIFORM_METHOD(HRESULT, " << slot_prefix(function.kind) << function.name << ")(TAVIFORM_THIS"
                << (params.empty() ? "" : "_ " + params) << ") TAVIFORM_PURE;\n";
        }
    }
    // TAVIFORM_SELF is undefined again because the next interface defines it with another name.
    out << "TAVIFORM_END_INTERFACE(" << type.name << ");\n#undef TAVIFORM_SELF\n";
}

// The name of an interface in the names of its C macros and constants: "_TaviText" is "TaviText".
std::string plain_name(const std::string& name)
{
    // A name made of underscores alone gives npos, which is cut down to the size so that substr
    // returns the empty text instead of throwing.
    return name.substr(std::min(name.find_first_not_of('_'), name.size()));
}

std::string call_arguments(const std::vector<ListedParam>& params)
{
    // Each name brings its own leading comma because `This` always stands before it; an empty list
    // therefore adds nothing.
    std::string text;
    for (const ListedParam& param : params)
        text += ", " + param.name;
    return text;
}

// C calls every slot through the table, `ITaviText_get_Data_Type(box, &type)` for
// `box->lpVtbl->get_Data_Type(box, &type)`; C++ calls the member functions.
void print_call_macros(const ListedType& type, std::ostream& out)
{
    // The argument texts start with a comma, like those of call_arguments, so both can go through
    // the same print. The names are only macro parameters and need not match any declaration.
    static const std::pair<const char*, const char*> inherited[] = {
        {"QueryInterface", ", riid, object"},
        {"AddRef", ""},
        {"Release", ""},
        {"GetTypeInfoCount", ", count"},
        {"GetTypeInfo", ", index, lcid, info"},
        {"GetIDsOfNames", ", riid, names, count, lcid, ids"},
        {"Invoke", ", id, riid, lcid, flags, params, result, exception, arg_error"},
    };
    const std::string prefix = "I" + plain_name(type.name) + "_";
    // For AddRef of _TaviText this writes "#define ITaviText_AddRef(This)
    // ((This)->lpVtbl->AddRef(This))".
    const auto print = [&](const std::string& slot, const std::string& arguments) {
        out << "#define " << prefix << slot << "(This" << arguments << ") ((This)->lpVtbl->" << slot << "(This"
            << arguments << "))\n";
    };
    out << "\n/* The calls of " << type.name << " in C */\n#ifndef __cplusplus\n";
    for (const auto& [slot, arguments] : inherited)
        print(slot, arguments);
    // Slot names and parameters come from the same two helpers that print_interface uses. A change
    // on one side only would leave macros calling members that the struct does not have.
    for (const ListedFunction& function : type.functions)
        print(slot_prefix(function.kind) + function.name, call_arguments(vtable_params(function)));
    out << "#endif\n";
}

// A label of a documented value as part of an identifier: "Left & Date button" is
// "Left_Date_Button".
std::string value_identifier(const std::string& label)
{
    std::string identifier;
    bool word_start = true;
    for (const char c : label) {
        // A run of other characters only notes that a new word is due, so " & " yields one
        // underscore, not three. The cast matters: a negative char passed to isalnum is undefined.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            word_start = true;
            continue;
        }
        // The underscore is written when the next word begins, so marks before the first word or
        // after the last leave none: "(drop-down)" becomes "Drop_Down".
        if (word_start && !identifier.empty())
            identifier += '_';
        identifier += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_start = false;
    }
    return identifier;
}

// The values a member's help string lists as "(0=Text;1=Number;...)" or "(0=All buttons, 1 = ...)",
// as named constants; a help string with fewer than two such values lists none.
void print_documented_values(const ListedType& type, std::ostream& out)
{
    // Captures the number and then the label up to the next semicolon, comma or closing
    // parenthesis: "1 = Left button;" gives "1" and "Left button".
    static const std::regex value(R"((\d+)\s*=\s*([^;,)]+))");
    std::set<std::string> written;
    for (const ListedFunction& function : type.functions) {
        const size_t list = function.help.find('(');
        // The order of the two tests matters. A name is recorded only once a help string with a
        // parenthesis is found, so a get without a list does not keep the put of the same name
        // from supplying it.
        if (list == std::string::npos || !written.insert(function.name).second)
            continue;
        // The search starts at the first parenthesis, so an equation earlier in the help string is
        // not taken for a value.
        const std::string values = function.help.substr(list);
        std::vector<std::pair<std::string, std::string>> found;
        for (std::sregex_iterator it(values.begin(), values.end(), value), end; it != end; ++it)
            found.emplace_back(value_identifier((*it)[2]), (*it)[1]);
        if (found.size() < 2)
            continue;
        out << "\n/* The values of " << type.name << "." << function.name << ", as its help string lists them */\nenum {\n";
        // The member's name is part of each constant because C enum constants share one scope.
        // Value 2, "Left & Date button", of _TaviText.Button_Style becomes
        // TaviText_Button_Style_Left_Date_Button = 2.
        for (const auto& [label, number] : found)
            out << "    " << plain_name(type.name) << "_" << function.name << "_" << label << " = " << number << ",\n";
        out << "};\n";
    }
}

std::string guard_name(const std::string& library)
{
    std::string guard = "TAVIFORM_TYPELIB_";
    // Whatever cannot stand in a macro name becomes an underscore: "My Lib" gives
    // TAVIFORM_TYPELIB_MY_LIB_H.
    for (const char c : library)
        guard += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
    return guard + "_H";
}

}  // namespace

void print_header(const ListedLibrary& library, const std::string& source, std::ostream& out)
{
    const std::string guard = guard_name(library.name);
    out << "/* The interfaces of the type library " << library.name << ", written by `taviform typelib --header` "
        << "from " << std::filesystem::path(source).filename().string() << ". */\n"
        << "#ifndef " << guard << "\n#define " << guard << "\n\n#include \"taviform/automation.h\"\n\n";
    print_identifiers(library, out);
    out << "\n";
    // All the names are declared before any interface body, so a method may take a pointer to an
    // interface that comes later in the library. The typedef lets C use the name without "struct".
    for (const ListedType& type : library.types) {
        if (type.kind != TKIND_COCLASS)
            out << "typedef struct " << type.name << " " << type.name << ";\n";
    }
    for (const ListedType& type : library.types) {
        if (type.kind != TKIND_COCLASS) {
            print_dispatch_identifiers(type, out);
            print_documented_values(type, out);
        }
    }
    // Bodies come last, after the names they may refer to. Call macros follow for dual interfaces
    // only, as an event interface adds no slots of its own.
    for (const ListedType& type : library.types) {
        if (type.kind != TKIND_DISPATCH)
            continue;
        print_interface(type, out);
        if (is_dual(type))
            print_call_macros(type, out);
    }
    out << "\n#endif\n";
}

}  // namespace taviform
