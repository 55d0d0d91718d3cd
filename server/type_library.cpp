// The tables of the Taviform type library; the controls' interfaces come from their member tables.
#include "server/type_library.h"

#include "calendar/tcalxt_members.h"
#include "server/guids.h"
#include "server/member_desc.h"
#include "textbox/members.h"

namespace taviform::server {

using namespace com;

namespace {

// Describes the type library as plain data and builds one shared library object from it. Small
// helpers fill in the kind and flags that belong to each sort of type, and the controls' members
// and events are taken from their own tables. The object is made on first request, and the
// module's TYPELIB resource is serialised from the same description, so the two agree.
constexpr WORD dual_flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE |
                            TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
// Event interfaces are called through Invoke on the sink, so the dual and Automation flags are
// left out.
constexpr WORD event_flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;

TypeDesc dual_interface(Text name, GUID guid, std::vector<MemberDesc> members)
{
    return TypeDesc{.name = std::move(name), .kind = TKIND_DISPATCH, .flags = dual_flags, .guid = guid,
                    .members = std::move(members)};
}

TypeDesc events_interface(Text name, GUID guid, std::vector<MemberDesc> members)
{
    return TypeDesc{.name = std::move(name), .kind = TKIND_DISPATCH, .flags = event_flags, .guid = guid,
                    .members = std::move(members)};
}

TypeDesc coclass(Text name, GUID guid, WORD flags, std::vector<ImplementedType> implements)
{
    return TypeDesc{.name = std::move(name), .kind = TKIND_COCLASS, .flags = flags, .guid = guid,
                    .implements = std::move(implements)};
}

// Both entries are defaults, one for each direction: the control implements the dual interface and
// calls the source interface on its sinks.
std::vector<ImplementedType> control_interfaces(Text dual, Text events)
{
    return {{std::move(dual), IMPLTYPEFLAG_FDEFAULT}, {std::move(events), IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
}

LibraryDesc describe_library()
{
    LibraryDesc lib;
    lib.name = u"Taviform";
    lib.guid = LIBID_Taviform;
    lib.lcid = 0x0409;
    lib.flags = LIBFLAG_FCONTROL;
    lib.help = u"Quennet Validation Control ";
    // The order must match the type_index constants: __TaviText is the tenth row and its index is
    // 9. A row inserted in the middle would shift the later ones, and control objects would name
    // the wrong description.
    lib.types = {
        dual_interface(u"_TCalXT", IID__TCalXT, describe_members(tcalxt_table.members())),
        coclass(u"TCalXT", CLSID_TCalXT, TYPEFLAG_FCONTROL, control_interfaces(u"_TCalXT", u"__TCalXT")),
        dual_interface(u"_TaviText", IID__TaviText, describe_members(tavi_text_table.members())),
        coclass(u"TaviText", CLSID_TaviText, TYPEFLAG_FCONTROL, control_interfaces(u"_TaviText", u"__TaviText")),
        dual_interface(u"_Behaviour", IID__Behaviour, {}),
        coclass(u"Behaviour", CLSID_Behaviour, 0, {{u"_Behaviour", IMPLTYPEFLAG_FDEFAULT}}),
        dual_interface(u"_Validation", IID__Validation, {}),
        coclass(u"Validation", CLSID_Validation, 0, {{u"_Validation", IMPLTYPEFLAG_FDEFAULT}}),
        events_interface(u"__TCalXT", DIID___TCalXT, describe_events(tcalxt_table.events())),
        events_interface(u"__TaviText", DIID___TaviText, describe_events(tavi_text_table.events())),
    };
    return lib;
}

}  // namespace

// The local static is initialised once, even if several threads make the first call together.
const ComPtr<TypeLibrary>& taviform_type_library()
{
    static const ComPtr<TypeLibrary> library = make_type_library(describe_library());
    return library;
}

// Goes through the shared object, so a first call here builds the library too.
const LibraryDesc& taviform_library_desc()
{
    return taviform_type_library()->desc();
}

}  // namespace taviform::server
