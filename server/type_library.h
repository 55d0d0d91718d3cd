// The Taviform type library: the ten type descriptions, every member in slot order with its
// DISPID, type, parameters, flags and help string.
#pragma once

#include "platform/com/type_library.h"
#include "platform/com/typelib_objects.h"

namespace taviform::server {

// Positions of the type descriptions in the library.
namespace type_index {
inline constexpr size_t _TCalXT = 0;
inline constexpr size_t TCalXT = 1;
inline constexpr size_t _TaviText = 2;
inline constexpr size_t TaviText = 3;
inline constexpr size_t _Behaviour = 4;
inline constexpr size_t Behaviour = 5;
inline constexpr size_t _Validation = 6;
inline constexpr size_t Validation = 7;
inline constexpr size_t __TCalXT = 8;
inline constexpr size_t __TaviText = 9;
}  // namespace type_index

// The ITypeLib over the tables, built once and shared by every object of the module.
const com::ComPtr<com::TypeLibrary>& taviform_type_library();
// Its tables.
const com::LibraryDesc& taviform_library_desc();

}  // namespace taviform::server
