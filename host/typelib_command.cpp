// The typelib command: the library read through LoadTypeLib and printed as a listing or as IDL.
#include "host/typelib_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <ostream>
#include <span>

#include "host/hresult_text.h"
#include "host/typelib_header.h"
#include "platform/com/guid.h"

namespace taviform {

using namespace com;

namespace {

// Pairs one bit of a flag word with the word printed for it. Each table below is scanned from top
// to bottom by flag_names, so its row order is the order of the printed words, whatever the
// numeric values of the bits.
struct FlagName {
    uint32_t bit;
    const char* name;
};

// Printed by both the listing and the interface-definition text, so a row added here changes both
// outputs.
constexpr FlagName library_flags[] = {
    {LIBFLAG_FRESTRICTED, "restricted"}, {LIBFLAG_FCONTROL, "control"},
    {LIBFLAG_FHIDDEN, "hidden"},         {LIBFLAG_FHASDISKIMAGE, "hasdiskimage"},
};
// Used by the listing alone. It shows creatability directly as "cancreate", which the table for
// interface definitions below leaves out.
constexpr FlagName type_flags[] = {
    {TYPEFLAG_FAPPOBJECT, "appobject"},         {TYPEFLAG_FCANCREATE, "cancreate"},
    {TYPEFLAG_FLICENSED, "licensed"},           {TYPEFLAG_FPREDECLID, "predeclid"},
    {TYPEFLAG_FHIDDEN, "hidden"},               {TYPEFLAG_FCONTROL, "control"},
    {TYPEFLAG_FDUAL, "dual"},                   {TYPEFLAG_FNONEXTENSIBLE, "nonextensible"},
    {TYPEFLAG_FOLEAUTOMATION, "oleautomation"}, {TYPEFLAG_FRESTRICTED, "restricted"},
    {TYPEFLAG_FAGGREGATABLE, "aggregatable"},   {TYPEFLAG_FREPLACEABLE, "replaceable"},
    {TYPEFLAG_FDISPATCHABLE, "dispatchable"},
};
// The type attributes that interface definitions write; creatability is written as its absence.
constexpr FlagName idl_type_flags[] = {
    {TYPEFLAG_FAPPOBJECT, "appobject"},         {TYPEFLAG_FLICENSED, "licensed"},
    {TYPEFLAG_FHIDDEN, "hidden"},               {TYPEFLAG_FCONTROL, "control"},
    {TYPEFLAG_FDUAL, "dual"},                   {TYPEFLAG_FNONEXTENSIBLE, "nonextensible"},
    {TYPEFLAG_FOLEAUTOMATION, "oleautomation"}, {TYPEFLAG_FRESTRICTED, "restricted"},
    {TYPEFLAG_FAGGREGATABLE, "aggregatable"},   {TYPEFLAG_FREPLACEABLE, "replaceable"},
};
// Shared by list_function and function_attributes. The kind of access (get, put, putref) isn't a
// flag here: it comes from the function's INVOKEKIND through access_name.
constexpr FlagName function_flags[] = {
    {FUNCFLAG_FRESTRICTED, "restricted"},   {FUNCFLAG_FSOURCE, "source"},
    {FUNCFLAG_FBINDABLE, "bindable"},       {FUNCFLAG_FREQUESTEDIT, "requestedit"},
    {FUNCFLAG_FDISPLAYBIND, "displaybind"}, {FUNCFLAG_FDEFAULTBIND, "defaultbind"},
    {FUNCFLAG_FHIDDEN, "hidden"},           {FUNCFLAG_FDEFAULTCOLLELEM, "defaultcollelem"},
    {FUNCFLAG_FUIDEFAULT, "uidefault"},     {FUNCFLAG_FNONBROWSABLE, "nonbrowsable"},
};
// These describe how a coclass implements an interface, not the interface itself. Both users cast
// the flags to uint32_t before the lookup.
constexpr FlagName implemented_flags[] = {
    {IMPLTYPEFLAG_FDEFAULT, "default"},
    {IMPLTYPEFLAG_FSOURCE, "source"},
    {IMPLTYPEFLAG_FRESTRICTED, "restricted"},
    {IMPLTYPEFLAG_FDEFAULTVTABLE, "defaultvtable"},
};
// "in" comes before "out", so a parameter with both bits prints as "[in, out]".
constexpr FlagName param_flags[] = {
    {PARAMFLAG_FIN, "in"},         {PARAMFLAG_FOUT, "out"},          {PARAMFLAG_FLCID, "lcid"},
    {PARAMFLAG_FRETVAL, "retval"}, {PARAMFLAG_FOPT, "optional"},     {PARAMFLAG_FHASDEFAULT, "hasdefault"},
};

// Collects the words of the set bits in table order. A bit without a row in the table is dropped
// silently, so a new flag stays invisible until its table gets a row. With param_flags, the value
// 3 (PARAMFLAG_FIN is 1, PARAMFLAG_FOUT is 2) gives "in" and "out"; 0 gives an empty list.
std::vector<std::string> flag_names(uint32_t flags, std::span<const FlagName> names)
{
    std::vector<std::string> set;
    for (const FlagName& flag : names) {
        if ((flags & flag.bit) != 0)
            set.emplace_back(flag.name);
    }
    return set;
}

// The separator goes in front of a part once some text has been gathered, so there is none at the
// start or the end, and an empty list gives an empty string. The test looks at the text and not at
// a position: leading empty parts would get no separator.
std::string joined(const std::vector<std::string>& parts, const char* separator = ", ")
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// " [a, b]", or nothing when no flag is set.
std::string bracketed(uint32_t flags, std::span<const FlagName> names)
{
    const std::vector<std::string> set = flag_names(flags, names);
    return set.empty() ? std::string() : " [" + joined(set) + "]";
}

// Puts the text in double quotes, with a backslash before each quote or backslash inside it: a"b
// becomes "a\"b". Other characters are copied as they are.
std::string quoted(const std::string& text)
{
    std::string escaped = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped + "\"";
}

std::string version(WORD major, WORD minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

const char* kind_name(TYPEKIND kind)
{
    // Indexed by the TYPEKIND value, so the order must follow that enumeration: TKIND_ENUM is 0,
    // TKIND_COCLASS is 5 and TKIND_UNION, the last, is 7.
    static const char* const names[] = {"enum", "record", "module", "interface",
                                        "dispatch", "coclass", "alias", "union"};
    // The range check comes before the lookup, so a kind outside the table prints "unknown"
    // instead of reading past the array.
    return kind >= 0 && kind <= TKIND_UNION ? names[kind] : "unknown";
}

// The words have two uses: the listing prints them as they stand, and function_attributes puts
// "prop" before them to form "propget", "propput" and "propputref".
const char* access_name(INVOKEKIND kind)
{
    switch (kind) {
    case INVOKE_PROPERTYGET:
        return "get";
    case INVOKE_PROPERTYPUT:
        return "put";
    case INVOKE_PROPERTYPUTREF:
        return "putref";
    case INVOKE_FUNC:
        break;
    }
    // Reached for INVOKE_FUNC and also for a value that is none of the enumerators.
    return "method";
}

// "[in, out] short* KeyAscii"; a put's unnamed new value is "[in] short".
std::string param_text(const ListedParam& param)
{
    // The brackets are written even when no flag is set, so a parameter without flags starts with
    // "[] ".
    std::string text = "[" + joined(flag_names(param.flags, param_flags)) + "] " + param.type;
    return param.name.empty() ? text : text + " " + param.name;
}

std::string params_text(const std::vector<ListedParam>& params)
{
    std::vector<std::string> parts;
    for (const ListedParam& param : params)
        parts.push_back(param_text(param));
    return joined(parts);
}

void list_function(const ListedFunction& function, std::ostream& out)
{
    // Member identifiers are signed and the standard ones are negative. The cast keeps their bit
    // pattern for the hexadecimal text: -4 is printed from 0xFFFFFFFC.
    out << "      " << hex_text(static_cast<uint32_t>(function.id), 8) << "  " << access_name(function.kind) << "  "
        << function.name << "(" << params_text(function.params) << ")";
    if (function.result_type != "void")
        out << " " << function.result_type;
    out << bracketed(function.flags, function_flags);
    if (!function.help.empty())
        out << "  " << quoted(function.help);
    out << "\n";
}

void list_type(size_t index, const ListedType& type, std::ostream& out)
{
    out << "  " << index << "  " << type.name << "  " << kind_name(type.kind) << "  " << guid_to_string(type.guid)
        << "  " << version(type.major, type.minor) << bracketed(type.flags, type_flags) << "\n";
    if (!type.help.empty())
        out << "      help " << quoted(type.help) << "\n";
    for (const ListedFunction& function : type.functions)
        list_function(function, out);
    // Only a coclass lists what it implements here; the base of a dual interface appears in the
    // interface-definition text instead, through idl_interface.
    if (type.kind == TKIND_COCLASS) {
        for (const ListedImplemented& implemented : type.implemented)
            out << "      implements " << implemented.name << bracketed(static_cast<uint32_t>(implemented.flags),
                                                                         implemented_flags) << "\n";
    }
}

// Interface definitions write a GUID without its braces.
std::string uuid(const GUID& guid)
{
    const std::string braced = guid_to_string(guid);
    // Drops the first and the last character: the 38 characters of a braced GUID leave 36.
    return braced.substr(1, braced.size() - 2);
}

// An attribute block: "[", one attribute a line, "]".
void attributes(const std::vector<std::string>& list, const std::string& indent, std::ostream& out)
{
    out << indent << "[\n";
    // The comma follows every entry but the last. Comparing i + 1 with the size avoids size() - 1,
    // which would wrap around for an empty list.
    for (size_t i = 0; i < list.size(); ++i)
        out << indent << "  " << list[i] << (i + 1 < list.size() ? "," : "") << "\n";
    out << indent << "]\n";
}

std::vector<std::string> type_attributes(const ListedType& type)
{
    std::vector<std::string> list{"uuid(" + uuid(type.guid) + ")", "version(" + version(type.major, type.minor) + ")"};
    if (!type.help.empty())
        list.push_back("helpstring(" + quoted(type.help) + ")");
    // Only a coclass can be marked so; an interface without TYPEFLAG_FCANCREATE gets no attribute
    // for it.
    if (type.kind == TKIND_COCLASS && (type.flags & TYPEFLAG_FCANCREATE) == 0)
        list.emplace_back("noncreatable");
    // The loop keeps the returned vector alive until it ends, so its strings can be moved out
    // rather than copied.
    for (std::string& flag : flag_names(type.flags, idl_type_flags))
        list.push_back(std::move(flag));
    return list;
}

// A TKIND_DISPATCH type with the dual bit is written as "interface"; without that bit it is a
// "dispinterface". Forward declarations, definitions and coclass entries all take the keyword from
// here, so they agree for the same kind and flags.
const char* interface_keyword(TYPEKIND kind, WORD flags)
{
    return kind == TKIND_DISPATCH && (flags & TYPEFLAG_FDUAL) == 0 ? "dispinterface" : "interface";
}

std::string function_attributes(const ListedFunction& function)
{
    std::vector<std::string> list{"id(" + hex_text(static_cast<uint32_t>(function.id), 8) + ")"};
    if (function.kind != INVOKE_FUNC)
        list.push_back(std::string("prop") + access_name(function.kind));
    for (std::string& flag : flag_names(function.flags, function_flags))
        list.push_back(std::move(flag));
    if (!function.help.empty())
        list.push_back("helpstring(" + quoted(function.help) + ")");
    return "[" + joined(list) + "]";
}

// The vtable form of a member: it returns HRESULT, and its parameters come from vtable_params
// instead of the list that dual_signature's counterpart for dispinterfaces prints.
std::string dual_signature(const ListedFunction& function)
{
    return "HRESULT " + function.name + "(" + params_text(vtable_params(function)) + ");";
}

std::string dispatch_signature(const ListedFunction& function)
{
    return function.result_type + " " + function.name + "(" + params_text(function.params) + ");";
}

void idl_interface(const ListedType& type, std::ostream& out)
{
    const bool dual = is_dual(type);
    out << "    " << interface_keyword(type.kind, type.flags) << " " << type.name;
    // The first implemented entry is written as the base interface. A type that isn't dual gets no
    // base, even if it has entries.
    if (dual && !type.implemented.empty())
        out << " : " << type.implemented.front().name;
    out << " {\n";
    // Members of a dispinterface sit one level deeper, under the "methods:" label written next.
    const char* indent = dual ? "        " : "            ";
    // The properties section stays empty: property accessors are written among the methods, told
    // apart by their propget, propput or propputref attribute.
    if (!dual)
        out << "        properties:\n        methods:\n";
    for (const ListedFunction& function : type.functions) {
        out << indent << function_attributes(function) << "\n";
        out << indent << (dual ? dual_signature(function) : dispatch_signature(function)) << "\n";
    }
    out << "    };\n";
}

void idl_coclass(const ListedType& type, std::ostream& out)
{
    out << "    coclass " << type.name << " {\n";
    for (const ListedImplemented& implemented : type.implemented) {
        const std::vector<std::string> set = flag_names(static_cast<uint32_t>(implemented.flags), implemented_flags);
        // The bracketed words tell how the coclass implements the interface, while the keyword
        // depends on the interface's own kind and type flags. The two flag words must not be
        // swapped.
        out << "        " << (set.empty() ? "" : "[" + joined(set) + "] ")
            << interface_keyword(implemented.kind, implemented.type_flags) << " " << implemented.name << ";\n";
    }
    out << "    };\n";
}

void idl_type(const ListedType& type, std::ostream& out)
{
    out << "\n";
    attributes(type_attributes(type), "    ", out);
    if (type.kind == TKIND_COCLASS)
        idl_coclass(type, out);
    else
        idl_interface(type, out);
}

std::vector<std::string> library_attributes(const ListedLibrary& library)
{
    std::vector<std::string> list{"uuid(" + uuid(library.guid) + ")",
                                  "version(" + version(library.major, library.minor) + ")"};
    if (!library.help.empty())
        list.push_back("helpstring(" + quoted(library.help) + ")");
    list.push_back("lcid(" + hex_text(library.lcid, 4) + ")");
    for (std::string& flag : flag_names(library.flags, library_flags))
        list.push_back(std::move(flag));
    return list;
}

}  // namespace

void print_idl(const ListedLibrary& library, std::ostream& out)
{
    attributes(library_attributes(library), "", out);
    out << "library " << library.name << "\n{\n";
    out << "    importlib(\"stdole2.tlb\");\n\n";
    // Interfaces are declared ahead of all definitions because a member or a coclass may name a
    // type that is defined further down; the definitions then keep the library's own order.
    for (const ListedType& type : library.types) {
        if (type.kind != TKIND_COCLASS)
            out << "    " << interface_keyword(type.kind, type.flags) << " " << type.name << ";\n";
    }
    for (const ListedType& type : library.types)
        idl_type(type, out);
    out << "};\n";
}

void print_listing(const ListedLibrary& library, std::ostream& out)
{
    out << "library " << library.name << "  " << guid_to_string(library.guid) << "  "
        << version(library.major, library.minor) << "  lcid " << hex_text(library.lcid, 4)
        << bracketed(library.flags, library_flags) << "\n";
    // Written even when the library has no help text, as empty quotes, unlike the help of a type
    // or a function.
    out << "  help " << quoted(library.help) << "\n";
    out << library.types.size() << " type descriptions:\n";
    for (size_t i = 0; i < library.types.size(); ++i)
        list_type(i, library.types[i], out);
}

// Both checks come before any printing, so on failure the output stream stays untouched, the
// message goes to the error stream and the return value tells which check failed.
int run_typelib(const TypelibOptions& options, std::ostream& out, std::ostream& err)
{
    std::error_code error;
    // The overload with an error code doesn't throw on a file-system error. It returns false then,
    // so a path that can't be examined is reported as not found too.
    if (!std::filesystem::exists(options.module, error)) {
        err << "taviform typelib: cannot find \"" << options.module << "\"\n";
        return typelib_missing;
    }
    ListedLibrary library;
    if (const HRESULT result = read_type_library(options.module, library); FAILED(result)) {
        err << "taviform typelib: cannot read a type library from \"" << options.module
            << "\": " << describe_hresult(result) << "\n";
        return typelib_unreadable;
    }
    switch (options.form) {
    case TypelibForm::Listing:
        print_listing(library, out);
        break;
    case TypelibForm::Idl:
        print_idl(library, out);
        break;
    case TypelibForm::Header:
        print_header(library, options.module, out);
        break;
    }
    return typelib_printed;
}

// The parser keeps references to the fields of `options` and fills them while it parses, so
// `options` must outlive the parsing and holds the user's choices only afterwards. The returned
// subcommand belongs to `app`.
CLI::App* add_typelib_subcommand(CLI::App& app, TypelibOptions& options)
{
    CLI::App* command = app.add_subcommand("typelib", "Print the type library of a module, read back from the file");
    command->add_option("MODULE", options.module, "The module, or a type-library file")->required();
    command->add_flag_callback(
        "--idl", [&options] { options.form = TypelibForm::Idl; },
        "Print it as interface-definition text instead of a listing");
    command->add_flag_callback(
        "--header", [&options] { options.form = TypelibForm::Header; },
        "Print it as a C and C++ header: identifiers, vtables, dispatch identifiers");
    // Both flags set the same field, so giving them together is a parse error rather than one
    // silently overriding the other. This must follow both registrations, because get_option
    // throws for a name not yet added.
    command->get_option("--idl")->excludes(command->get_option("--header"));
    return command;
}

}  // namespace taviform
