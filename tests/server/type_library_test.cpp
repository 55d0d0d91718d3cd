// The type library read back from the module file: the ten descriptions, their members and DISPIDs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>

#include "module_fixture.h"
#include "platform/com/typelib_loader.h"

namespace taviform::server {
namespace {

using namespace com;

ComPtr<ITypeLib> module_library()
{
    // LoadTypeLib takes a UTF-16 path, hence the conversion. A failure is reported here, and the
    // caller still gets the null pointer.
    ComPtr<ITypeLib> lib;
    EXPECT_EQ(LoadTypeLib(to_text(TAVIFORM_MODULE_PATH).c_str(), lib.put()), S_OK);
    return lib;
}

// Returns the name of one type, or of the library itself for index -1, and also the help string if
// the caller passes a place for it. Both strings belong to the caller of GetDocumentation, so they
// are copied and then freed.
Text doc_name(ITypeLib& lib, INT index, Text* help = nullptr)
{
    BSTR name = nullptr;
    BSTR doc = nullptr;
    lib.GetDocumentation(index, &name, &doc, nullptr, nullptr);
    const Text result = bstr_text(name);
    if (help != nullptr)
        *help = bstr_text(doc);
    SysFreeString(name);
    SysFreeString(doc);
    return result;
}

TEST(ModuleTypeLibrary, ListsTheTenDescriptionsInOrder)
{
    const ComPtr<ITypeLib> lib = module_library();
    ASSERT_TRUE(lib);
    Text help;
    EXPECT_EQ(doc_name(*lib.get(), -1, &help), u"Taviform");
    EXPECT_EQ(help, u"Quennet Validation Control ") << "with its trailing blank";
    // The attributes are lent by the library and must go back through ReleaseTLibAttr on the same
    // object.
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, LIBID_Taviform);
    EXPECT_EQ(attr->lcid, 0x0409u);
    EXPECT_EQ(attr->wLibFlags, LIBFLAG_FCONTROL);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    lib->ReleaseTLibAttr(attr);

    // The words add up to 0x11D0 for the dual interfaces and 0x1090 for the event interfaces.
    // Event interfaces lack the dual and automation flags because they are called through
    // IDispatch alone.
    constexpr WORD dual = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
                          TYPEFLAG_FDISPATCHABLE;
    constexpr WORD events = TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;
    struct Expected {
        const char16_t* name;
        TYPEKIND kind;
        WORD flags;
        GUID guid;
        // How many interfaces the type refers to. A control class has 2, its own interface and its
        // events; a page class has 1; and each dispatch interface has 1, its base.
        WORD impl_types;
    };
    const Expected expected[] = {
        {u"_TCalXT", TKIND_DISPATCH, dual, IID__TCalXT, 1},
        {u"TCalXT", TKIND_COCLASS, TYPEFLAG_FCONTROL, CLSID_TCalXT, 2},
        {u"_TaviText", TKIND_DISPATCH, dual, IID__TaviText, 1},
        {u"TaviText", TKIND_COCLASS, TYPEFLAG_FCONTROL, CLSID_TaviText, 2},
        {u"_Behaviour", TKIND_DISPATCH, dual, IID__Behaviour, 1},
        {u"Behaviour", TKIND_COCLASS, 0, CLSID_Behaviour, 1},
        {u"_Validation", TKIND_DISPATCH, dual, IID__Validation, 1},
        {u"Validation", TKIND_COCLASS, 0, CLSID_Validation, 1},
        {u"__TCalXT", TKIND_DISPATCH, events, DIID___TCalXT, 1},
        {u"__TaviText", TKIND_DISPATCH, events, DIID___TaviText, 1},
    };
    // Fatal on purpose: the loop uses the table's positions as type indexes, which makes sense
    // only if both have the same length. The order of the rows is therefore part of what is
    // checked.
    ASSERT_EQ(lib->GetTypeInfoCount(), std::size(expected));
    for (UINT i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(to_utf8(expected[i].name));
        EXPECT_EQ(doc_name(*lib.get(), static_cast<INT>(i)), expected[i].name);
        ComPtr<ITypeInfo> info;
        ASSERT_EQ(lib->GetTypeInfo(i, info.put()), S_OK);
        TYPEATTR* type = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
        EXPECT_EQ(type->typekind, expected[i].kind);
        // The whole word is compared, so an extra flag fails just like a missing one.
        EXPECT_EQ(type->wTypeFlags, expected[i].flags);
        EXPECT_EQ(type->guid, expected[i].guid);
        EXPECT_EQ(type->cImplTypes, expected[i].impl_types);
        EXPECT_EQ(type->wMajorVerNum, 1);
        EXPECT_EQ(type->wTypeFlags & TYPEFLAG_FCANCREATE, 0) << "no class is marked creatable";
        info->ReleaseTypeAttr(type);
    }
}

// A control class lists its own interface first and its event interface second. Both carry the
// default flag, one for calls coming in and the other, marked as source, for calls going out.
TEST(ModuleTypeLibrary, ControlsImplementTheirInterfaceAndTheirEvents)
{
    const ComPtr<ITypeLib> lib = module_library();
    ComPtr<ITypeInfo> tavitext;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(CLSID_TaviText, tavitext.put()), S_OK);
    // IMPLTYPEFLAG_FDEFAULT is 1 and IMPLTYPEFLAG_FSOURCE is 2, so the expected flags are 1 and 3.
    const std::pair<const char16_t*, INT> expected[] = {{u"_TaviText", IMPLTYPEFLAG_FDEFAULT},
                                                        {u"__TaviText", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    for (UINT i = 0; i < 2; ++i) {
        HREFTYPE ref = 0;
        INT flags = 0;
        // The reference is a handle that means something only to the type information that gave
        // it, so GetRefTypeInfo is asked on the same object.
        ASSERT_EQ(tavitext->GetRefTypeOfImplType(i, &ref), S_OK);
        ASSERT_EQ(tavitext->GetImplTypeFlags(i, &flags), S_OK);
        EXPECT_EQ(flags, expected[i].second);
        ComPtr<ITypeInfo> implemented;
        ASSERT_EQ(tavitext->GetRefTypeInfo(ref, implemented.put()), S_OK);
        BSTR name = nullptr;
        implemented->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        EXPECT_EQ(bstr_text(name), expected[i].first);
        SysFreeString(name);
    }
}

// Every member of an interface in slot order, with its DISPID and accessors.
struct Slot {
    Text name;
    // The accessors of one property share this number and the name; only the kind tells them
    // apart.
    DISPID dispid;
    INVOKEKIND kind;
};

// Walks the functions by index, so a position in the result is also a valid index for GetFuncDesc.
// The AddItem check further down relies on that.
std::vector<Slot> slots_of(ITypeInfo& info)
{
    TYPEATTR* attr = nullptr;
    info.GetTypeAttr(&attr);
    // Only the count is needed, so it is copied out and the attributes are released before the
    // loop.
    const WORD count = attr->cFuncs;
    info.ReleaseTypeAttr(attr);
    std::vector<Slot> slots;
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* f = nullptr;
        info.GetFuncDesc(i, &f);
        BSTR name = nullptr;
        UINT names = 0;
        // GetNames puts the member's own name first and its parameters after it. Room for one
        // entry therefore fetches just the member's name.
        info.GetNames(f->memid, &name, 1, &names);
        // The values are copied before the name is freed and the description is released.
        slots.push_back({bstr_text(name), f->memid, f->invkind});
        SysFreeString(name);
        info.ReleaseFuncDesc(f);
    }
    return slots;
}

// The slots of one type as the checked-in listing of `taviform typelib` (golden/typelib.txt) has
// them: that one file states the binary interface, and the tests and com.md are held to it.
std::vector<Slot> golden_slots(std::string_view type_name)
{
    // If the listing can't be opened, the loop never runs and the result is empty, which
    // expect_golden_slots reports as a type missing from the listing.
    std::ifstream listing(TAVIFORM_GOLDEN_DIR "/typelib.txt");
    // A type line has two blanks, a number, two blanks and the name. A slot line starts with six
    // blanks, so it can't be taken for one.
    const std::regex type_line(R"(^  \d+  (\w+)  )");
    // A line such as "      0x68030019  get  Value(" yields the number, the accessor and the name.
    // The two blanks required after the accessor keep "put" from matching the front of "putref".
    const std::regex slot_line(R"(^      (0x[0-9A-F]{8})  (get|put|putref|method)  (\w+)\()");
    std::vector<Slot> slots;
    bool is_in_type = false;
    std::smatch match;
    for (std::string line; std::getline(listing, line);) {
        // Each type line switches collecting on or off, so the heading of the next type ends the
        // wanted one.
        if (std::regex_search(line, match, type_line))
            is_in_type = match.str(1) == type_name;
        else if (is_in_type && std::regex_search(line, match, slot_line)) {
            const std::string access = match[2];
            const INVOKEKIND kind = access == "get"      ? INVOKE_PROPERTYGET
                                    : access == "put"    ? INVOKE_PROPERTYPUT
                                    : access == "putref" ? INVOKE_PROPERTYPUTREF
                                                         : INVOKE_FUNC;
            // The number is read as unsigned because negative DISPIDs have their top bit set:
            // 0xFFFFFE00 is too large for a signed 32-bit value, and the cast turns it into -512.
            slots.push_back({to_text(std::string(match[3])),
                             static_cast<DISPID>(std::stoul(std::string(match[1]), nullptr, 16)), kind});
        }
    }
    return slots;
}

// Compares the two lists position by position, because a caller bound to the slots depends on
// their order as well as on their names. The assertions leave only this helper, so the caller
// still goes on to its other interfaces.
void expect_golden_slots(ITypeLib& lib, const GUID& guid, std::string_view type_name)
{
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(lib.GetTypeInfoOfGuid(guid, info.put()), S_OK);
    const std::vector<Slot> slots = slots_of(*info.get());
    const std::vector<Slot> wanted = golden_slots(type_name);
    // Without this check a misspelt type name could pass against an interface with no members.
    ASSERT_FALSE(wanted.empty()) << type_name << " is missing from the listing";
    ASSERT_EQ(slots.size(), wanted.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(to_utf8(wanted[i].name));
        EXPECT_EQ(slots[i].name, wanted[i].name);
        EXPECT_EQ(slots[i].dispid, wanted[i].dispid);
        EXPECT_EQ(slots[i].kind, wanted[i].kind);
    }
}

// Covers the two control interfaces and the two event interfaces. The pages' dual interfaces have
// no members, so the helper's check for an empty listing would reject them.
TEST(ModuleTypeLibrary, MembersStandInSlotOrderWithTheirDispids)
{
    const ComPtr<ITypeLib> lib = module_library();
    expect_golden_slots(*lib.get(), IID__TaviText, "_TaviText");
    expect_golden_slots(*lib.get(), IID__TCalXT, "_TCalXT");
    expect_golden_slots(*lib.get(), DIID___TaviText, "__TaviText");
    expect_golden_slots(*lib.get(), DIID___TCalXT, "__TCalXT");
}

TEST(ModuleTypeLibrary, CalendarAndEventMembersWithHelpStringsAndParameters)
{
    const ComPtr<ITypeLib> lib = module_library();
    ComPtr<ITypeInfo> calendar;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID__TCalXT, calendar.put()), S_OK);
    const std::vector<Slot> slots = slots_of(*calendar.get());
    // Fatal, because the next lines index into the list and must not read past its end.
    ASSERT_EQ(slots.size(), 15u);
    EXPECT_EQ(slots[8].name, u"reset");
    EXPECT_EQ(slots[8].dispid, 0x60030013);
    FUNCDESC* sel_date = nullptr;
    // Slot 11 is the get accessor of SelDate, which shows in its return type being the date
    // itself.
    ASSERT_EQ(calendar->GetFuncDesc(11, &sel_date), S_OK);
    EXPECT_EQ(sel_date->memid, 0x68030001);
    EXPECT_EQ(sel_date->wFuncFlags, FUNCFLAG_FBINDABLE | FUNCFLAG_FDEFAULTBIND | FUNCFLAG_FNONBROWSABLE);
    EXPECT_EQ(sel_date->elemdescFunc.tdesc.vt, VT_DATE);
    calendar->ReleaseFuncDesc(sel_date);
    BSTR help = nullptr;
    // The member is addressed by DISPID here and not by slot. The null arguments skip everything
    // except the help string.
    ASSERT_EQ(calendar->GetDocumentation(0x68030002, nullptr, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(bstr_text(help), u"Changes the appearance of the navigation bar (0=All buttons, 1 = Left & Date button, "
                               u"2= Right & Date button, 3 = Date button only");
    SysFreeString(help);

    ComPtr<ITypeInfo> events;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(DIID___TaviText, events.put()), S_OK);
    FUNCDESC* mouse_down = nullptr;
    ASSERT_EQ(events->GetFuncDesc(6, &mouse_down), S_OK);
    // The parameter count is checked before the third parameter is touched.
    ASSERT_EQ(mouse_down->cParams, 4);
    EXPECT_EQ(mouse_down->lprgelemdescParam[2].tdesc.vt, VT_PTR) << "events pass every argument by reference";
    // A by-reference argument is described in two steps: VT_PTR on the outside, and the type it
    // points to, here a float, behind lptdesc.
    EXPECT_EQ(mouse_down->lprgelemdescParam[2].tdesc.lptdesc->vt, VT_R4);
    events->ReleaseFuncDesc(mouse_down);

    ComPtr<ITypeInfo> tavitext;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID__TaviText, tavitext.put()), S_OK);
    const std::vector<Slot> members = slots_of(*tavitext.get());
    // The slot is found by name, and its position then serves as the function index, so this check
    // still works if AddItem moves.
    const auto add_at = std::find_if(members.begin(), members.end(), [](const Slot& s) { return s.name == u"AddItem"; });
    ASSERT_NE(add_at, members.end());
    FUNCDESC* add_item = nullptr;
    ASSERT_EQ(tavitext->GetFuncDesc(static_cast<UINT>(add_at - members.begin()), &add_item), S_OK);
    EXPECT_EQ(add_item->memid, 0x60030042);
    ASSERT_EQ(add_item->cParams, 2);
    // The flags are masked because a parameter can carry others as well, such as its direction;
    // only the optional bit matters here.
    EXPECT_EQ(add_item->lprgelemdescParam[0].paramdesc.wParamFlags & PARAMFLAG_FOPT, 0) << "Item is required";
    EXPECT_EQ(add_item->lprgelemdescParam[1].paramdesc.wParamFlags & PARAMFLAG_FOPT, PARAMFLAG_FOPT);
    tavitext->ReleaseFuncDesc(add_item);
}

}  // namespace
}  // namespace taviform::server
