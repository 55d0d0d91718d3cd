// Type libraries: listing through ITypeLib/ITypeInfo, the binary form and LoadTypeLib from a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "counter_fixture.h"
#include "platform/com/typelib_binary.h"
#include "platform/com/typelib_loader.h"

namespace taviform::com {
namespace {

// Fetches one name and frees the BSTR through the local owner after the returned text has been
// made. Index -1 asks for the library's own name.
Text documentation_name(ITypeLib& lib, INT index)
{
    BSTR name = nullptr;
    lib.GetDocumentation(index, &name, nullptr, nullptr, nullptr);
    const UniqueBstr owned(name);
    return bstr_text(name);
}

TEST(TypeLibrary, ListsTheDescriptionsWithKindsFlagsAndDocumentation)
{
    const ComPtr<TypeLibrary> library = testing::counter_type_library();
    ITypeLib& lib = *library.get();
    ASSERT_EQ(lib.GetTypeInfoCount(), 3u);
    TLIBATTR* attr = nullptr;
    // The attribute block belongs to the library and has to go back through ReleaseTLibAttr. The
    // type and function descriptions in the tests below are paired with their release calls in the
    // same way.
    ASSERT_EQ(lib.GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, testing::libid_counter);
    EXPECT_EQ(attr->lcid, 0x0409u);
    EXPECT_EQ(attr->syskind, SYS_WIN64);
    EXPECT_EQ(attr->wLibFlags, LIBFLAG_FCONTROL);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    lib.ReleaseTLibAttr(attr);

    BSTR name = nullptr;
    BSTR help = nullptr;
    // Starts as a non-null value on purpose, so the null check below proves that the call wrote to
    // it.
    BSTR help_file = reinterpret_cast<BSTR>(&name);
    ASSERT_EQ(lib.GetDocumentation(-1, &name, &help, nullptr, &help_file), S_OK);
    EXPECT_EQ(bstr_text(name), u"Counting");
    EXPECT_EQ(bstr_text(help), u"Counting Library ") << "the trailing blank is kept";
    EXPECT_EQ(help_file, nullptr);
    SysFreeString(name);
    SysFreeString(help);

    // The positions matter beyond this test: others fetch type 0 as the dispatch interface and
    // type 1 as the class.
    const TYPEKIND kinds[] = {TKIND_DISPATCH, TKIND_COCLASS, TKIND_DISPATCH};
    const Text names[] = {u"_Counter", u"Counter", u"__Counter"};
    for (UINT i = 0; i < 3; ++i) {
        TYPEKIND kind{};
        ASSERT_EQ(lib.GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, kinds[i]);
        EXPECT_EQ(documentation_name(lib, static_cast<INT>(i)), names[i]);
    }
    ComPtr<ITypeInfo> none;
    // Three types have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(lib.GetTypeInfo(3, none.put()), TYPE_E_ELEMENTNOTFOUND);
    ComPtr<ITypeInfo> by_guid;
    ASSERT_EQ(lib.GetTypeInfoOfGuid(testing::clsid_counter, by_guid.put()), S_OK);
    TYPEATTR* type = nullptr;
    ASSERT_EQ(by_guid->GetTypeAttr(&type), S_OK);
    EXPECT_EQ(type->typekind, TKIND_COCLASS);
    EXPECT_EQ(type->wTypeFlags, TYPEFLAG_FCONTROL);
    EXPECT_EQ(type->cImplTypes, 2);
    by_guid->ReleaseTypeAttr(type);
}

TEST(TypeLibrary, AClassNamesItsInterfacesWithTheirFlags)
{
    const ComPtr<TypeLibrary> library = testing::counter_type_library();
    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(library->GetTypeInfo(1, coclass.put()), S_OK);
    // The first interface is what the class offers to callers. The second is a source, one whose
    // events the class fires, and is the default among those.
    const INT expected_flags[] = {IMPLTYPEFLAG_FDEFAULT, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE};
    const Text expected_names[] = {u"_Counter", u"__Counter"};
    for (UINT i = 0; i < 2; ++i) {
        HREFTYPE ref = 0;
        INT flags = 0;
        // A type reference has meaning for the type info that handed it out, so it is resolved
        // through the same coclass object below.
        ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &ref), S_OK);
        ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
        EXPECT_EQ(flags, expected_flags[i]);
        ComPtr<ITypeInfo> implemented;
        ASSERT_EQ(coclass->GetRefTypeInfo(ref, implemented.put()), S_OK);
        BSTR name = nullptr;
        implemented->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        EXPECT_EQ(bstr_text(name), expected_names[i]);
        SysFreeString(name);
    }
    HREFTYPE ref = 0;
    EXPECT_EQ(coclass->GetRefTypeOfImplType(2, &ref), TYPE_E_ELEMENTNOTFOUND);

    ComPtr<ITypeInfo> dispatch;
    ASSERT_EQ(library->GetTypeInfo(0, dispatch.put()), S_OK);
    // For a dispatch interface, implemented type 0 is its base, so following the reference has to
    // end at IDispatch.
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(0, &ref), S_OK);
    ComPtr<ITypeInfo> base;
    ASSERT_EQ(dispatch->GetRefTypeInfo(ref, base.put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(base->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IDispatch::iid) << "a dispatch interface derives from the standard IDispatch";
    base->ReleaseTypeAttr(attr);
}

TEST(TypeLibrary, FunctionSlotsListGetsBeforePutsWithTypesAndParameters)
{
    const ComPtr<TypeLibrary> library = testing::counter_type_library();
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfo(0, info.put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    // The count is copied out because the attribute block is released before the loop uses it.
    const WORD count = attr->cFuncs;
    EXPECT_EQ(attr->wTypeFlags & TYPEFLAG_FDUAL, TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attr);

    // One expected function slot. A property takes a slot of its own for each kind of access, so
    // an id can occur twice.
    struct Slot {
        MEMBERID id;
        INVOKEKIND kind;
        VARTYPE result;
        SHORT params;
    };
    // Members stand in declaration order, with the get ahead of the put or putref. A put has one
    // parameter more than its get, for the new value: the indexed property 0x68030003 goes from 1
    // to 2. The order fixes the slot numbers used further down and in the font and colour test.
    const Slot expected[] = {
        {0x68030000, INVOKE_PROPERTYGET, VT_BSTR, 0}, {0x68030000, INVOKE_PROPERTYPUT, VT_VOID, 1},
        {0x68030001, INVOKE_PROPERTYGET, VT_I2, 0},   {0x68030001, INVOKE_PROPERTYPUT, VT_VOID, 1},
        {0x68030002, INVOKE_PROPERTYGET, VT_I4, 0},   {DISPID_FONT, INVOKE_PROPERTYGET, VT_PTR, 0},
        {DISPID_FONT, INVOKE_PROPERTYPUTREF, VT_VOID, 1}, {0x60030000, INVOKE_FUNC, VT_I4, 2},
        {0x68030003, INVOKE_PROPERTYGET, VT_BSTR, 1}, {0x68030003, INVOKE_PROPERTYPUT, VT_VOID, 2},
        {0x68030004, INVOKE_PROPERTYGET, VT_USERDEFINED, 0}, {0x68030004, INVOKE_PROPERTYPUT, VT_VOID, 1},
        {0x60030001, INVOKE_FUNC, VT_VOID, 0},
    };
    // Stops the test on a mismatch, because the loop uses count to index the expected table.
    ASSERT_EQ(count, std::size(expected));
    for (UINT i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        FUNCDESC* f = nullptr;
        ASSERT_EQ(info->GetFuncDesc(i, &f), S_OK);
        EXPECT_EQ(f->memid, expected[i].id);
        EXPECT_EQ(f->invkind, expected[i].kind);
        EXPECT_EQ(f->funckind, FUNC_DISPATCH);
        EXPECT_EQ(f->elemdescFunc.tdesc.vt, expected[i].result);
        EXPECT_EQ(f->cParams, expected[i].params);
        // The vtable offset skips the three IUnknown and four IDispatch methods at 8 bytes a
        // pointer. Slot 0 lies at 56 and slot 12 at 152.
        EXPECT_EQ(f->oVft, static_cast<SHORT>((7 + i) * 8));
        info->ReleaseFuncDesc(f);
    }

    FUNCDESC* add = nullptr;
    // Slot 7 is Add: the gets and puts of the four properties before it take slots 0 to 6.
    ASSERT_EQ(info->GetFuncDesc(7, &add), S_OK);
    EXPECT_EQ(add->cParamsOpt, 1);
    // A by-reference parameter is described as a pointer whose target type hangs one level below.
    // Being both in and out, it can carry a change back to the caller.
    EXPECT_EQ(add->lprgelemdescParam[0].tdesc.vt, VT_PTR);
    EXPECT_EQ(add->lprgelemdescParam[0].tdesc.lptdesc->vt, VT_I2);
    EXPECT_EQ(add->lprgelemdescParam[0].paramdesc.wParamFlags, PARAMFLAG_FIN | PARAMFLAG_FOUT);
    EXPECT_EQ(add->lprgelemdescParam[1].paramdesc.wParamFlags, PARAMFLAG_FIN | PARAMFLAG_FOUT | PARAMFLAG_FOPT);
    info->ReleaseFuncDesc(add);

    FUNCDESC* count_get = nullptr;
    // Slot 2 is the get of 0x68030001, which follows the get and put of the first property.
    ASSERT_EQ(info->GetFuncDesc(2, &count_get), S_OK);
    EXPECT_EQ(count_get->wFuncFlags, FUNCFLAG_FBINDABLE | FUNCFLAG_FDEFAULTBIND);
    info->ReleaseFuncDesc(count_get);

    // The member's name comes first and its parameters follow, so Add with two parameters gives
    // three names and times stands at position 2. The array has room for one more, and just the
    // names reported in got are freed.
    BSTR names[4]{};
    UINT got = 0;
    ASSERT_EQ(info->GetNames(0x60030000, names, 4, &got), S_OK);
    ASSERT_EQ(got, 3u);
    EXPECT_EQ(bstr_text(names[0]), u"Add");
    EXPECT_EQ(bstr_text(names[2]), u"times");
    for (UINT i = 0; i < got; ++i)
        SysFreeString(names[i]);
    FUNCDESC* beyond = nullptr;
    EXPECT_EQ(info->GetFuncDesc(count, &beyond), TYPE_E_ELEMENTNOTFOUND);
}

TEST(TypeLibrary, FontAndColourReferToTheStandardOleLibrary)
{
    const ComPtr<TypeLibrary> library = testing::counter_type_library();
    ComPtr<ITypeInfo> info;
    library->GetTypeInfo(0, info.put());
    struct Case {
        UINT slot;
        const char16_t* name;
        TYPEKIND kind;
    };
    // In the slot table above, 5 is the get of the font and 10 the get of the colour.
    const Case cases[] = {{5, u"Font", TKIND_DISPATCH}, {10, u"OLE_COLOR", TKIND_ALIAS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        FUNCDESC* f = nullptr;
        ASSERT_EQ(info->GetFuncDesc(c.slot, &f), S_OK);
        // The font is a pointer to a referred type, while the colour is the referred type itself,
        // so one level is taken off when needed. The reference points into the function
        // description, which is why that is released only after hreftype has been used.
        const TYPEDESC& t = f->elemdescFunc.tdesc.vt == VT_PTR ? *f->elemdescFunc.tdesc.lptdesc : f->elemdescFunc.tdesc;
        ASSERT_EQ(t.vt, VT_USERDEFINED);
        ComPtr<ITypeInfo> referred;
        ASSERT_EQ(info->GetRefTypeInfo(t.hreftype, referred.put()), S_OK);
        info->ReleaseFuncDesc(f);
        BSTR name = nullptr;
        referred->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        EXPECT_EQ(bstr_text(name), c.name);
        SysFreeString(name);
        // The referred types live in another library, and asking for the containing library proves
        // that the reference crossed over.
        ComPtr<ITypeLib> stdole;
        UINT index = 0;
        ASSERT_EQ(referred->GetContainingTypeLib(stdole.put(), &index), S_OK);
        EXPECT_EQ(documentation_name(*stdole.get(), -1), u"stdole");
        TYPEATTR* attr = nullptr;
        referred->GetTypeAttr(&attr);
        EXPECT_EQ(attr->typekind, c.kind);
        // Just an alias has an underlying type to compare: OLE_COLOR stands for an unsigned 32-bit
        // integer.
        if (c.kind == TKIND_ALIAS) {
            EXPECT_EQ(attr->tdescAlias.vt, VT_UI4);
        }
        referred->ReleaseTypeAttr(attr);
    }
}

TEST(TypeLibraryBinary, RoundTripKeepsEveryTable)
{
    const LibraryDesc original = testing::counter_library();
    const std::vector<uint8_t> bytes = serialize_library(original);
    // Four bytes of signature and two of version form the header, so a shorter result could not be
    // examined below.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "TFTL");
    const auto back = parse_library(bytes);
    ASSERT_TRUE(back.has_value());
    // Compares the whole description, so a table that the writer or the reader drops shows up
    // here.
    EXPECT_EQ(*back, original);
}

TEST(TypeLibraryBinary, DamagedBytesAreRefused)
{
    const std::vector<uint8_t> good = serialize_library(testing::counter_library());
    // Every truncation fails: no prefix of a library is a library.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(parse_library(std::span(good.data(), length)).has_value());
    }
    // The reader must account for the last byte too: a complete library followed by one zero is
    // refused.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(parse_library(longer).has_value()) << "trailing bytes";
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    EXPECT_FALSE(parse_library(magic).has_value());
    std::vector<uint8_t> version = good;
    // Byte 4 is the first one after the four-letter signature and belongs to the version.
    version[4] = 2;
    EXPECT_FALSE(parse_library(version).has_value());
    // A huge count must fail at once instead of allocating: the type count sits after the header
    // (6), the GUID (16), versions, locale and flags (10) and the three texts.
    LibraryDesc empty;
    // With no types, the count is the last thing written, so it fills the final four bytes.
    // Setting the first to FF and the last to 7F turns zero into 2130706687 when read low byte
    // first.
    std::vector<uint8_t> huge = serialize_library(empty);
    huge[huge.size() - 4] = 0xFF;
    huge[huge.size() - 1] = 0x7F;
    EXPECT_FALSE(parse_library(huge).has_value());

    LibraryDesc dangling = testing::counter_library();
    // Type 1 is the class. The writer does not object to the broken name; the reader does, and
    // check_library reports it as a non-empty message.
    dangling.types[1].implements[0].name = u"_Nowhere";
    EXPECT_FALSE(parse_library(serialize_library(dangling)).has_value()) << "a class naming no type";
    EXPECT_NE(check_library(dangling), "");
}

TEST(TypeLibraryBinary, MutatedBytesEitherFailOrReadAsAConsistentLibrary)
{
    const std::vector<uint8_t> good = serialize_library(testing::counter_library());
    uint32_t state = 12345;  // a fixed sequence, so a failure repeats
    // A linear congruential generator whose unsigned arithmetic wraps by definition. The low 8
    // bits are dropped because they repeat after short periods.
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        // Between one and four bytes are overwritten. Two writes may hit the same place or store
        // the old value, so a round can also leave the library as it was.
        for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips)
            bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
        const auto parsed = parse_library(bytes);
        // A refusal is a good outcome, and so is a change that still reads, for example another
        // letter in a name. What is accepted has to pass the two checks below.
        if (!parsed)
            continue;
        SCOPED_TRACE(round);
        EXPECT_EQ(check_library(*parsed), "");
        // This demands one byte form per library: if the reader ignored a changed byte, writing
        // again would not reproduce it.
        EXPECT_EQ(serialize_library(*parsed), bytes) << "what reads back writes the same bytes";
    }
}

TEST(TypeLibraryBinary, LoadTypeLibReadsABinaryFileAndRefusesOthers)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("tf-typelib-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "counting.tlb";
    const std::vector<uint8_t> bytes = serialize_library(testing::counter_library());
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before LoadTypeLib opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(LoadTypeLib(to_text(path.string()).c_str(), lib.put()), S_OK);
    EXPECT_EQ(lib->GetTypeInfoCount(), 3u);
    EXPECT_EQ(documentation_name(*lib.get(), 2), u"__Counter");

    // 40 bytes keep the signature and the 32 bytes of fixed fields but break off in the texts. The
    // file is thus recognised as a type library and reported as damaged, whereas the absent file
    // and the plain text below give the general loading error.
    std::ofstream(folder / "damaged.tlb", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 40);
    ComPtr<ITypeLib> damaged;
    EXPECT_EQ(LoadTypeLib(to_text((folder / "damaged.tlb").string()).c_str(), damaged.put()), TYPE_E_INVDATAREAD);
    EXPECT_FALSE(damaged);
    EXPECT_EQ(LoadTypeLib(to_text((folder / "absent.tlb").string()).c_str(), damaged.put()), TYPE_E_CANTLOADLIBRARY);
    std::ofstream(folder / "text.txt") << "no library at all";
    EXPECT_EQ(LoadTypeLib(to_text((folder / "text.txt").string()).c_str(), damaged.put()), TYPE_E_CANTLOADLIBRARY);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace taviform::com
