// The public C and C++ header describes the runtime's binary types exactly as the runtime has them.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "platform/com/interfaces.h"

namespace {

namespace rt = taviform::com;

// The runtime's codes, taken before the public header defines the same names as macros.
#define RUNTIME_CODE(name) constexpr auto runtime_##name = rt::name;
// Each line expands to a constant such as runtime_E_POINTER = rt::E_POINTER. Below the include, a
// macro of the same name would replace the word after rt:: with its own text, so the lines must
// stay above it. A new code needs a line here and a static_assert further down.
RUNTIME_CODE(E_NOINTERFACE)
RUNTIME_CODE(E_POINTER)
RUNTIME_CODE(E_INVALIDARG)
RUNTIME_CODE(CLASS_E_CLASSNOTAVAILABLE)
RUNTIME_CODE(REGDB_E_CLASSNOTREG)
RUNTIME_CODE(DISP_E_EXCEPTION)
RUNTIME_CODE(DISP_E_MEMBERNOTFOUND)
RUNTIME_CODE(DISP_E_UNKNOWNNAME)
RUNTIME_CODE(DISP_E_TYPEMISMATCH)
RUNTIME_CODE(DISP_E_BADPARAMCOUNT)
RUNTIME_CODE(TYPE_E_CANTLOADLIBRARY)
RUNTIME_CODE(CONNECT_E_NOCONNECTION)
RUNTIME_CODE(DISPID_PROPERTYPUT)
RUNTIME_CODE(DISPID_FONT)
RUNTIME_CODE(DISPID_AMBIENT_USERMODE)
RUNTIME_CODE(DISPID_AMBIENT_FONT)
RUNTIME_CODE(MEMBERID_NIL)
RUNTIME_CODE(VARIANT_TRUE)

}  // namespace

#include "taviform/automation_types.h"
#include "taviform/form.h"

namespace {

// Compares the public header's type, found in the global namespace, with the runtime's while
// compiling, so a difference stops the build with the type's name as the message. Equal size and
// alignment say nothing about the order inside, which is what SAME_FIELD pins.
#define SAME_LAYOUT(type) \
    static_assert(sizeof(::type) == sizeof(rt::type) && alignof(::type) == alignof(rt::type), #type)
#define SAME_FIELD(type, field) static_assert(offsetof(::type, field) == offsetof(rt::type, field), #type "." #field)

SAME_LAYOUT(GUID);
SAME_LAYOUT(VARIANT);
SAME_FIELD(VARIANT, vt);
SAME_FIELD(VARIANT, llVal);
// offsetof takes a path into a nested member, so this checks the distance from the start of the
// VARIANT itself, through the union and the record inside it.
SAME_FIELD(VARIANT, record.pRecInfo);
SAME_LAYOUT(DISPPARAMS);
SAME_FIELD(DISPPARAMS, rgdispidNamedArgs);
SAME_FIELD(DISPPARAMS, cArgs);
SAME_FIELD(DISPPARAMS, cNamedArgs);
SAME_LAYOUT(EXCEPINFO);
SAME_FIELD(EXCEPINFO, bstrSource);
SAME_FIELD(EXCEPINFO, bstrDescription);
SAME_FIELD(EXCEPINFO, bstrHelpFile);
SAME_FIELD(EXCEPINFO, dwHelpContext);
SAME_FIELD(EXCEPINFO, pfnDeferredFillIn);
SAME_FIELD(EXCEPINFO, scode);
SAME_LAYOUT(TYPEDESC);
SAME_FIELD(TYPEDESC, vt);
SAME_LAYOUT(ELEMDESC);
SAME_FIELD(ELEMDESC, paramdesc.wParamFlags);
SAME_LAYOUT(FUNCDESC);
SAME_FIELD(FUNCDESC, lprgelemdescParam);
SAME_FIELD(FUNCDESC, funckind);
SAME_FIELD(FUNCDESC, invkind);
SAME_FIELD(FUNCDESC, cParams);
SAME_FIELD(FUNCDESC, oVft);
// elemdescFunc is held by value, so any difference in ELEMDESC would also move the wFuncFlags that
// follows it.
SAME_FIELD(FUNCDESC, elemdescFunc);
SAME_FIELD(FUNCDESC, wFuncFlags);
SAME_LAYOUT(TYPEATTR);
SAME_FIELD(TYPEATTR, lpstrSchema);
SAME_FIELD(TYPEATTR, typekind);
SAME_FIELD(TYPEATTR, cFuncs);
SAME_FIELD(TYPEATTR, cImplTypes);
SAME_FIELD(TYPEATTR, cbSizeVft);
SAME_FIELD(TYPEATTR, wTypeFlags);
// tdescAlias is held by value too: its size decides where idldescType begins.
SAME_FIELD(TYPEATTR, tdescAlias);
SAME_FIELD(TYPEATTR, idldescType);
SAME_LAYOUT(TLIBATTR);
SAME_FIELD(TLIBATTR, wLibFlags);
SAME_LAYOUT(CONNECTDATA);
SAME_LAYOUT(CAUUID);
SAME_LAYOUT(PROPPAGEINFO);
SAME_FIELD(PROPPAGEINFO, dwHelpContext);
SAME_LAYOUT(CONTROLINFO);
SAME_LAYOUT(RECT);

// The two GUID types are unrelated, so they are compared field by field. It must stay constexpr,
// because its calls stand inside static_assert.
constexpr bool same_guid(const ::GUID& a, const rt::GUID& b)
{
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i])
            return false;
    }
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3;
}

// SAME_IID(IUnknown) compares ::IID_IUnknown with rt::IUnknown::iid. The public header gives
// identifiers as constants with a prefix, the runtime as a static member of each interface, and
// both must be constant expressions.
#define SAME_IID(name) static_assert(same_guid(::IID_##name, rt::name::iid), #name)
SAME_IID(IUnknown);
SAME_IID(IClassFactory);
SAME_IID(IDispatch);
SAME_IID(ITypeInfo);
SAME_IID(ITypeLib);
SAME_IID(IEnumConnections);
SAME_IID(IEnumConnectionPoints);
SAME_IID(IConnectionPointContainer);
SAME_IID(IConnectionPoint);
SAME_IID(ISpecifyPropertyPages);
SAME_IID(IPersist);
SAME_IID(IErrorLog);
SAME_IID(IPropertyBag);
SAME_IID(IPersistPropertyBag);
SAME_IID(IPropertyPageSite);
SAME_IID(IPropertyPage);
SAME_IID(IPropertyNotifySink);
SAME_IID(IOleObject);
SAME_IID(IOleClientSite);
SAME_IID(IOleControl);
SAME_IID(IOleControlSite);
SAME_IID(IErrorInfo);
SAME_IID(ICreateErrorInfo);
SAME_IID(ISupportErrorInfo);
// Written out by hand because the runtime's identifier is read here from a constant in its
// namespace, not from a member named iid as the macro expects.
static_assert(same_guid(::IID_IFontDisp, rt::IID_IFontDisp));

// The codes a caller compares results with.
static_assert(runtime_E_NOINTERFACE == E_NOINTERFACE);
// From here the bare name is the public header's and the runtime_ name is the copy taken above the
// include.
static_assert(runtime_E_POINTER == E_POINTER);
static_assert(runtime_E_INVALIDARG == E_INVALIDARG);
static_assert(runtime_CLASS_E_CLASSNOTAVAILABLE == CLASS_E_CLASSNOTAVAILABLE);
static_assert(runtime_REGDB_E_CLASSNOTREG == REGDB_E_CLASSNOTREG);
static_assert(runtime_DISP_E_EXCEPTION == DISP_E_EXCEPTION);
static_assert(runtime_DISP_E_MEMBERNOTFOUND == DISP_E_MEMBERNOTFOUND);
static_assert(runtime_DISP_E_UNKNOWNNAME == DISP_E_UNKNOWNNAME);
static_assert(runtime_DISP_E_TYPEMISMATCH == DISP_E_TYPEMISMATCH);
static_assert(runtime_DISP_E_BADPARAMCOUNT == DISP_E_BADPARAMCOUNT);
static_assert(runtime_TYPE_E_CANTLOADLIBRARY == TYPE_E_CANTLOADLIBRARY);
static_assert(runtime_CONNECT_E_NOCONNECTION == CONNECT_E_NOCONNECTION);
static_assert(runtime_DISPID_PROPERTYPUT == DISPID_PROPERTYPUT);
static_assert(runtime_DISPID_FONT == DISPID_FONT);
static_assert(runtime_DISPID_AMBIENT_USERMODE == DISPID_AMBIENT_USERMODE);
static_assert(runtime_DISPID_AMBIENT_FONT == DISPID_AMBIENT_FONT);
static_assert(runtime_MEMBERID_NIL == MEMBERID_NIL);
static_assert(runtime_VARIANT_TRUE == VARIANT_TRUE);
// Function and macro are compared at one sample error number, 382, so this also needs the function
// to be constexpr.
static_assert(rt::hresult_from_error_number(382) == TAVIFORM_HRESULT_FROM_ERROR(382));
// Taking both sides as int lets enumerators of two different enum types be compared without mixing
// the types in one expression.
constexpr bool same_code(int runtime, int public_header)
{
    return runtime == public_header;
}
// These names still work after rt:: below the include, which a macro of the same name would
// prevent, so they need no copies taken beforehand.
static_assert(same_code(rt::VT_BYREF, VT_BYREF) && same_code(rt::VT_DATE, VT_DATE) && same_code(rt::VT_CY, VT_CY));
static_assert(same_code(rt::FUNC_PUREVIRTUAL, FUNC_PUREVIRTUAL));
static_assert(same_code(rt::INVOKE_PROPERTYPUTREF, INVOKE_PROPERTYPUTREF));
static_assert(same_code(rt::TYPEFLAG_FDUAL, TYPEFLAG_FDUAL));
static_assert(same_code(rt::IMPLTYPEFLAG_FSOURCE, IMPLTYPEFLAG_FSOURCE));
static_assert(same_code(rt::PARAMFLAG_FRETVAL, PARAMFLAG_FRETVAL));

// docs/com.md gives a host the offsets of the structures it fills: they must be the runtime's.
TEST(PublicHeader, TheDocumentedOffsetsAreTheRuntimes)
{
// FIELD(VARIANT, vt) becomes the pair of the key "VARIANT.vt" and the runtime's offset. The keys
// must have the form that the parser below builds from a heading and a row.
#define FIELD(type, field) {#type "." #field, offsetof(rt::type, field)}
    const std::map<std::string, size_t> offsets = {
        FIELD(VARIANT, vt), FIELD(VARIANT, wReserved1), FIELD(VARIANT, wReserved2), FIELD(VARIANT, wReserved3),
        FIELD(VARIANT, llVal),
        FIELD(DISPPARAMS, rgvarg), FIELD(DISPPARAMS, rgdispidNamedArgs), FIELD(DISPPARAMS, cArgs),
        FIELD(DISPPARAMS, cNamedArgs),
        FIELD(EXCEPINFO, wCode), FIELD(EXCEPINFO, wReserved), FIELD(EXCEPINFO, bstrSource),
        FIELD(EXCEPINFO, bstrDescription), FIELD(EXCEPINFO, bstrHelpFile), FIELD(EXCEPINFO, dwHelpContext),
        FIELD(EXCEPINFO, pvReserved), FIELD(EXCEPINFO, pfnDeferredFillIn), FIELD(EXCEPINFO, scode),
        FIELD(TYPEATTR, guid), FIELD(TYPEATTR, lcid), FIELD(TYPEATTR, dwReserved), FIELD(TYPEATTR, memidConstructor),
        FIELD(TYPEATTR, memidDestructor), FIELD(TYPEATTR, lpstrSchema), FIELD(TYPEATTR, cbSizeInstance),
        FIELD(TYPEATTR, typekind), FIELD(TYPEATTR, cFuncs), FIELD(TYPEATTR, cVars), FIELD(TYPEATTR, cImplTypes),
        FIELD(TYPEATTR, cbSizeVft), FIELD(TYPEATTR, cbAlignment), FIELD(TYPEATTR, wTypeFlags),
        FIELD(TYPEATTR, wMajorVerNum), FIELD(TYPEATTR, wMinorVerNum), FIELD(TYPEATTR, tdescAlias),
        FIELD(TYPEATTR, idldescType),
        FIELD(FUNCDESC, memid), FIELD(FUNCDESC, lprgscode), FIELD(FUNCDESC, lprgelemdescParam),
        FIELD(FUNCDESC, funckind), FIELD(FUNCDESC, invkind), FIELD(FUNCDESC, callconv), FIELD(FUNCDESC, cParams),
        FIELD(FUNCDESC, cParamsOpt), FIELD(FUNCDESC, oVft), FIELD(FUNCDESC, cScodes), FIELD(FUNCDESC, elemdescFunc),
        FIELD(FUNCDESC, wFuncFlags),
    };
#undef FIELD
    // Besides giving the expected sizes, this table decides which headings are followed. A
    // structure newly documented in the same form needs an entry here, or its rows are counted to
    // the structure before it.
    const std::map<std::string, size_t> sizes = {{"VARIANT", sizeof(rt::VARIANT)},
                                                 {"DISPPARAMS", sizeof(rt::DISPPARAMS)},
                                                 {"EXCEPINFO", sizeof(rt::EXCEPINFO)},
                                                 {"TYPEATTR", sizeof(rt::TYPEATTR)},
                                                 {"FUNCDESC", sizeof(rt::FUNCDESC)}};
    std::ifstream doc(COM_DOC);
    ASSERT_TRUE(doc) << COM_DOC;
    // Matches a line that begins like `VARIANT` (24 bytes and captures the name and the number.
    // The name must be all capital letters.
    const std::regex heading(R"(^`([A-Z]+)` \((\d+) bytes)");
    // Matches a table row that begins like | `vt` | 0 | and captures the field and its offset. The
    // header and divider rows of a table have no number there and fall through.
    const std::regex row(R"(^\| `(\w+)` \| (\d+) \|)");
    // Holds the name from the last heading that was followed. While it is empty, rows are ignored,
    // so tables ahead of the first known structure do no harm.
    std::string structure;
    std::map<std::string, size_t> documented;
    for (std::string line; std::getline(doc, line);) {
        std::smatch match;
        if (std::regex_search(line, match, heading) && sizes.count(match[1]) != 0) {
            structure = match[1];
            EXPECT_EQ(std::stoul(match[2]), sizes.at(structure)) << structure;
        } else if (!structure.empty() && std::regex_search(line, match, row)) {
            documented[structure + "." + match[1].str()] = std::stoul(match[2]);
        }
    }
    // Whole maps are compared, so a field left out of the document fails the test just as a wrong
    // offset or an extra row does.
    EXPECT_EQ(documented, offsets);
}

}  // namespace
