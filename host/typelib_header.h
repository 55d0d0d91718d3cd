// The C and C++ header of a type library, as an interface compiler writes it.
#pragma once

#include <iosfwd>
#include <string>

#include "host/typelib_reader.h"

namespace taviform {

// The identifiers of the library, its classes and interfaces; each interface as a C struct of
// function pointers and a C++ abstract class (through the declaration macros of the runtime's
// public header); the dispatch identifiers as constants, and the events of the event interfaces.
// `source` names the file the library was read from, for the header's first line.
void print_header(const ListedLibrary& library, const std::string& source, std::ostream& out);

}  // namespace taviform
