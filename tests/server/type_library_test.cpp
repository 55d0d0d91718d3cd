// The type library read back from the module file: the ten descriptions, their members and DISPIDs.
#include <gtest/gtest.h>

#include <algorithm>

#include "module_fixture.h"
#include "platform/com/typelib_loader.h"

namespace taviform::server {
namespace {

using namespace com;

// Loads the type library out of the module file and compares it with tables written out by hand.
// module_library opens it, doc_name reads a description's name and help text, and slots_of lists
// an interface's functions in slot order. The tests go from the library's own attributes to its
// descriptions, then to what the TaviText class implements, and last to members and parameters.
// Attribute and function records belong to the object that handed them out and go back to it after
// use.
ComPtr<ITypeLib> module_library()
{
    ComPtr<ITypeLib> lib;
    EXPECT_EQ(LoadTypeLib(to_text(TAVIFORM_MODULE_PATH).c_str(), lib.put()), S_OK);
    return lib;
}

// Index -1 names the library itself, 0 and up its descriptions. The help text is passed on only
// when the caller gives a place for it. Both strings are the caller's to free, so their texts are
// taken first.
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
    // Asks for the library's own name and help text through index -1.
    EXPECT_EQ(doc_name(*lib.get(), -1, &help), u"Taviform");
    EXPECT_EQ(help, u"Quennet Validation Control ") << "with its trailing blank";
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, LIBID_Taviform);
    EXPECT_EQ(attr->lcid, 0x0409u);
    EXPECT_EQ(attr->wLibFlags, LIBFLAG_FCONTROL);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    // The record must go back to the library that gave it; attr may not be used after this.
    lib->ReleaseTLibAttr(attr);

    // The flags of an interface that can be called both through its vtable and through Invoke.
    constexpr WORD dual = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
                          TYPEFLAG_FDISPATCHABLE;
    // Event interfaces are reached through Invoke alone, so they lack the dual and automation
    // flags.
    constexpr WORD events = TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;
    struct Expected {
        const char16_t* name;
        TYPEKIND kind;
        WORD flags;
        GUID guid;
        // Number of types listed as implemented. The two controls have 2, their interface and
        // their events; the two other classes have 1. An interface counts its base, which gives 1.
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
    // Must hold before the loop, which uses one index for both the table and the library.
    ASSERT_EQ(lib->GetTypeInfoCount(), std::size(expected));
    for (UINT i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(to_utf8(expected[i].name));
        // Name and type information are fetched by the same index, so this also shows that the two
        // agree on the order.
        EXPECT_EQ(doc_name(*lib.get(), static_cast<INT>(i)), expected[i].name);
        ComPtr<ITypeInfo> info;
        ASSERT_EQ(lib->GetTypeInfo(i, info.put()), S_OK);
        TYPEATTR* type = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
        EXPECT_EQ(type->typekind, expected[i].kind);
        EXPECT_EQ(type->wTypeFlags, expected[i].flags);
        EXPECT_EQ(type->guid, expected[i].guid);
        EXPECT_EQ(type->cImplTypes, expected[i].impl_types);
        EXPECT_EQ(type->wMajorVerNum, 1);
        EXPECT_EQ(type->wTypeFlags & TYPEFLAG_FCANCREATE, 0) << "no class is marked creatable";
        info->ReleaseTypeAttr(type);
    }
}

TEST(ModuleTypeLibrary, ControlsImplementTheirInterfaceAndTheirEvents)
{
    const ComPtr<ITypeLib> lib = module_library();
    ComPtr<ITypeInfo> tavitext;
    // Looks the class up by its GUID, so this test does not depend on its place in the library.
    ASSERT_EQ(lib->GetTypeInfoOfGuid(CLSID_TaviText, tavitext.put()), S_OK);
    // The source flag marks the interface the control calls and the host implements. Together with
    // the default flag it names the event set a host connects to when it asks for no other.
    const std::pair<const char16_t*, INT> expected[] = {{u"_TaviText", IMPLTYPEFLAG_FDEFAULT},
                                                        {u"__TaviText", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    for (UINT i = 0; i < 2; ++i) {
        HREFTYPE ref = 0;
        INT flags = 0;
        // Takes two steps: the class gives a reference for its i-th type, and GetRefTypeInfo turns
        // that into the type information whose name is compared.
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
    DISPID dispid;
    // Tells apart the accessors of a property, which share name and DISPID but take a slot each.
    INVOKEKIND kind;
};

// Index i of the result is function index i of the interface, so callers may use a position found
// here with GetFuncDesc.
std::vector<Slot> slots_of(ITypeInfo& info)
{
    TYPEATTR* attr = nullptr;
    info.GetTypeAttr(&attr);
    // The count is copied out because the record is given back before the loop starts.
    const WORD count = attr->cFuncs;
    info.ReleaseTypeAttr(attr);
    std::vector<Slot> slots;
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* f = nullptr;
        info.GetFuncDesc(i, &f);
        BSTR name = nullptr;
        UINT names = 0;
        // Room for one name is enough: the member's own name comes first, the parameter names
        // after it.
        info.GetNames(f->memid, &name, 1, &names);
        // Name, DISPID and kind are taken before the string and the record are released.
        slots.push_back({bstr_text(name), f->memid, f->invkind});
        SysFreeString(name);
        info.ReleaseFuncDesc(f);
    }
    return slots;
}

// A short table with one row per member is expanded into one entry per accessor and then compared
// slot by slot.
TEST(ModuleTypeLibrary, TaviTextMembersStandInSlotOrderWithTheirDispids)
{
    const ComPtr<ITypeLib> lib = module_library();
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID__TaviText, info.put()), S_OK);
    const std::vector<Slot> slots = slots_of(*info.get());
    struct Member {
        const char16_t* name;
        DISPID dispid;
        char access;  // m method, g get only, p get and put, r get and putref
    };
    // The rows stand in slot order, which is not DISPID order. The properties count down from
    // 0x68030026 at Alignment to 0x68030000 at ForeColor while the methods count up, and Font
    // carries the standard DISPID -512.
    const Member expected[] = {
        {u"c2asd", 0x60030027, 'm'}, {u"Check_List", 0x60030028, 'm'}, {u"Check_MinMax", 0x60030029, 'm'},
        {u"Format_Display", 0x6003002A, 'm'}, {u"Set_Buttons", 0x6003002B, 'm'}, {u"Alignment", 0x68030026, 'g'},
        {u"Appearance", 0x68030025, 'g'}, {u"BackColor", 0x68030024, 'p'}, {u"BorderStyle", 0x68030023, 'p'},
        {u"Enabled", 0x68030022, 'p'}, {u"Font", -512, 'r'}, {u"Locked", 0x68030021, 'p'},
        {u"MaxLength", 0x68030020, 'p'}, {u"MousePointer", 0x6803001F, 'p'}, {u"Refresh", 0x6003003D, 'm'},
        {u"ScrollBars", 0x6803001E, 'g'}, {u"SelLength", 0x6803001D, 'p'}, {u"SelStart", 0x6803001C, 'p'},
        {u"SelText", 0x6803001B, 'p'}, {u"Text", 0x6803001A, 'p'}, {u"Value", 0x68030019, 'p'},
        {u"Data_Type", 0x68030018, 'p'}, {u"Max", 0x68030017, 'p'}, {u"Min", 0x68030016, 'p'},
        {u"SQL_Phrase", 0x68030015, 'p'}, {u"SQL_Value", 0x68030014, 'p'}, {u"On_Entry", 0x68030013, 'p'},
        {u"ErrBackColor", 0x68030012, 'p'}, {u"ErrForeColor", 0x68030011, 'p'}, {u"DataOK", 0x68030010, 'p'},
        {u"DisplayFormat", 0x6803000F, 'p'}, {u"MultiLine", 0x6803000E, 'g'}, {u"AutoComplete", 0x6803000D, 'p'},
        {u"SetError", 0x60030041, 'm'}, {u"ToolTipText", 0x6803000C, 'p'}, {u"Show_Time", 0x6803000B, 'p'},
        {u"MsgError", 0x6803000A, 'p'}, {u"LimitToList", 0x68030009, 'p'}, {u"ShowErrors", 0x68030008, 'p'},
        {u"Button_Style", 0x68030007, 'p'}, {u"AddItem", 0x60030042, 'm'}, {u"Clear", 0x60030043, 'm'},
        {u"ItemData", 0x68030006, 'p'}, {u"List", 0x68030005, 'p'}, {u"ListCount", 0x68030004, 'g'},
        {u"ListIndex", 0x68030003, 'p'}, {u"NewIndex", 0x68030002, 'g'}, {u"Required", 0x68030001, 'p'},
        {u"ForeColor", 0x68030000, 'p'},
    };
    std::vector<Slot> wanted;
    // BackColor with 'p' gives a get and then a put, both 0x68030024. Font with 'r' gives a get
    // and a putref, Alignment with 'g' a get alone, and c2asd with 'm' a single function entry.
    for (const Member& m : expected) {
        if (m.access == 'm') {
            wanted.push_back({m.name, m.dispid, INVOKE_FUNC});
            continue;
        }
        wanted.push_back({m.name, m.dispid, INVOKE_PROPERTYGET});
        if (m.access == 'p')
            wanted.push_back({m.name, m.dispid, INVOKE_PROPERTYPUT});
        if (m.access == 'r')
            wanted.push_back({m.name, m.dispid, INVOKE_PROPERTYPUTREF});
    }
    // A missing or extra accessor shows up here, before it could shift the comparisons or take the
    // index past the end of wanted.
    ASSERT_EQ(slots.size(), wanted.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(to_utf8(wanted[i].name));
        EXPECT_EQ(slots[i].name, wanted[i].name);
        EXPECT_EQ(slots[i].dispid, wanted[i].dispid);
        EXPECT_EQ(slots[i].kind, wanted[i].kind);
    }
}

TEST(ModuleTypeLibrary, CalendarAndEventMembersWithHelpStringsAndParameters)
{
    const ComPtr<ITypeLib> lib = module_library();
    ComPtr<ITypeInfo> calendar;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID__TCalXT, calendar.put()), S_OK);
    const std::vector<Slot> slots = slots_of(*calendar.get());
    ASSERT_EQ(slots.size(), 15u);
    // Slots count from 0, so reset is the ninth function.
    EXPECT_EQ(slots[8].name, u"reset");
    EXPECT_EQ(slots[8].dispid, 0x60030013);
    FUNCDESC* sel_date = nullptr;
    // GetFuncDesc takes the slot index 11, not the DISPID; the check of memid shows that the right
    // member was reached.
    ASSERT_EQ(calendar->GetFuncDesc(11, &sel_date), S_OK);
    EXPECT_EQ(sel_date->memid, 0x68030001);
    // Marks the property as bindable, as the one data binding uses by default, and as hidden from
    // property browsers.
    EXPECT_EQ(sel_date->wFuncFlags, FUNCFLAG_FBINDABLE | FUNCFLAG_FDEFAULTBIND | FUNCFLAG_FNONBROWSABLE);
    // elemdescFunc describes the return type, so the property yields a date.
    EXPECT_EQ(sel_date->elemdescFunc.tdesc.vt, VT_DATE);
    calendar->ReleaseFuncDesc(sel_date);
    BSTR help = nullptr;
    // Unlike GetFuncDesc, GetDocumentation finds the member by its DISPID.
    ASSERT_EQ(calendar->GetDocumentation(0x68030002, nullptr, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(bstr_text(help), u"Changes the appearance of the navigation bar (0=All buttons, 1 = Left & Date button, "
                               u"2= Right & Date button, 3 = Date button only");
    SysFreeString(help);

    ComPtr<ITypeInfo> events;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(DIID___TaviText, events.put()), S_OK);
    const std::vector<Slot> raised = slots_of(*events.get());
    // Keeps the loop within the twelve names below.
    ASSERT_EQ(raised.size(), 12u);
    const char16_t* names[] = {u"Change", u"Click", u"DblClick", u"KeyDown", u"KeyPress", u"KeyUp",
                               u"MouseDown", u"MouseMove", u"MouseUp", u"Paint", u"DataError", u"ButtonClick"};
    for (size_t i = 0; i < raised.size(); ++i) {
        EXPECT_EQ(raised[i].name, names[i]);
        // Event DISPIDs start at 1 and follow the slots: Change at index 0 has 1, ButtonClick at
        // index 11 has 12.
        EXPECT_EQ(raised[i].dispid, static_cast<DISPID>(i + 1));
    }
    FUNCDESC* mouse_down = nullptr;
    // Index 6 is MouseDown, whose DISPID is 7.
    ASSERT_EQ(events->GetFuncDesc(6, &mouse_down), S_OK);
    ASSERT_EQ(mouse_down->cParams, 4);
    EXPECT_EQ(mouse_down->lprgelemdescParam[2].tdesc.vt, VT_PTR) << "events pass every argument by reference";
    // The third argument is a pointer to a single-precision number, so both the pointer and what
    // it points to are checked.
    EXPECT_EQ(mouse_down->lprgelemdescParam[2].tdesc.lptdesc->vt, VT_R4);
    events->ReleaseFuncDesc(mouse_down);

    ComPtr<ITypeInfo> tavitext;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID__TaviText, tavitext.put()), S_OK);
    const std::vector<Slot> members = slots_of(*tavitext.get());
    // Finds the slot by name, because the accessors of the properties before AddItem shift its
    // index. The distance from the start is then the function index.
    const auto add_at = std::find_if(members.begin(), members.end(), [](const Slot& s) { return s.name == u"AddItem"; });
    ASSERT_NE(add_at, members.end());
    FUNCDESC* add_item = nullptr;
    ASSERT_EQ(tavitext->GetFuncDesc(static_cast<UINT>(add_at - members.begin()), &add_item), S_OK);
    EXPECT_EQ(add_item->memid, 0x60030042);
    ASSERT_EQ(add_item->cParams, 2);
    // Only the optional bit is looked at, so other parameter flags may be present.
    EXPECT_EQ(add_item->lprgelemdescParam[0].paramdesc.wParamFlags & PARAMFLAG_FOPT, 0) << "Item is required";
    EXPECT_EQ(add_item->lprgelemdescParam[1].paramdesc.wParamFlags & PARAMFLAG_FOPT, PARAMFLAG_FOPT);
    tavitext->ReleaseFuncDesc(add_item);
}

}  // namespace
}  // namespace taviform::server
