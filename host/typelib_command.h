// `taviform typelib MODULE [--idl | --header]`: the type library read back from a module file, as a
// listing, as interface-definition text or as a C and C++ header.
#pragma once

#include <iosfwd>
#include <string>

#include "host/typelib_reader.h"

namespace CLI {
class App;
}

namespace taviform {

enum class TypelibForm { Listing, Idl, Header };

struct TypelibOptions {
    std::string module;  // a module, or a type-library file
    TypelibForm form = TypelibForm::Listing;
};

// Exit statuses.
inline constexpr int typelib_printed = 0;
inline constexpr int typelib_unreadable = 1;  // the file holds no type library, or a damaged one
inline constexpr int typelib_missing = 2;     // no such file

// Prints the library on `out`; on `err` why it cannot be read.
int run_typelib(const TypelibOptions& options, std::ostream& out, std::ostream& err);

// The listing: the library's attributes, then each type description with its index, kind, GUID,
// version, flags and help string, its members (DISPID, access, name, parameters, type, flags,
// help string) and the interfaces a class implements.
void print_listing(const ListedLibrary& library, std::ostream& out);
// The library as interface-definition text, the types in the library's order after forward
// declarations of every interface.
void print_idl(const ListedLibrary& library, std::ostream& out);

CLI::App* add_typelib_subcommand(CLI::App& app, TypelibOptions& options);

}  // namespace taviform
