// The fixed identifiers of the Taviform library, its interfaces and its classes (never change).
#pragma once

#include "platform/com/guid.h"

namespace taviform::server {

using com::make_guid;

// Holds the ids of the type library, its interfaces and its classes as compile-time constants that
// several source files can include. Registration writes the library id into the registry, where
// clients look it up, so a changed value would cut off those already built or registered against
// it.
inline constexpr com::GUID LIBID_Taviform = make_guid("B8DD6BBD-4383-44C5-8604-01272A2F6CAC");

inline constexpr com::IID IID__TCalXT = make_guid("A38384A6-09AD-4B84-9E3A-4772B6E732BE");
inline constexpr com::IID DIID___TCalXT = make_guid("DA0E5D0C-8637-4685-9627-392E7534EA31");
inline constexpr com::CLSID CLSID_TCalXT = make_guid("20C95D97-DE7D-4E92-BC1C-B28A79790AC5");

inline constexpr com::IID IID__TaviText = make_guid("2E3359D5-2E9C-4300-9AF9-7B9FF31B4AEC");
inline constexpr com::IID DIID___TaviText = make_guid("EEC84B78-A115-4041-BAD7-9EF9C5D3A0FE");
inline constexpr com::CLSID CLSID_TaviText = make_guid("25E41C6D-8CF5-43A7-AC4C-C092FEC75107");

// The page classes have an interface id and a class id only, without the DIID that the two
// controls have.
inline constexpr com::IID IID__Behaviour = make_guid("92CABEFB-1D7C-4802-BE83-41B2642FAC22");
inline constexpr com::CLSID CLSID_Behaviour = make_guid("E48CA996-FFB6-4601-A9DD-B2E342E5CE92");

inline constexpr com::IID IID__Validation = make_guid("33CFE7C3-B6F7-497D-99AB-4E1318554042");
inline constexpr com::CLSID CLSID_Validation = make_guid("70577A88-AA15-4DFD-900C-A110C275EC36");

}  // namespace taviform::server
