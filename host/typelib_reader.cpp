// Reading a type library through LoadTypeLib, ITypeLib and ITypeInfo into ListedLibrary.
#include "host/typelib_reader.h"

#include <map>
#include <memory>
#include <tuple>

#include "common/text.h"
#include "platform/com/bstr.h"
#include "platform/com/com_object.h"
#include "platform/com/typelib_loader.h"

namespace taviform {
namespace {

using namespace com;

// The first failing call of a reading; ends it.
struct ReadFailure {
    // Carried unchanged to read_type_library, which returns it to its caller.
    HRESULT result;
};

// Success codes other than S_OK pass as well. Since a failure throws, whatever is held at that
// moment must have an owner that releases it.
void check(HRESULT result)
{
    if (FAILED(result))
        throw ReadFailure{result};
}

// Type and function descriptions handed back to the type information that gave them.
struct AttrRelease {
    // A plain pointer that holds no reference: the type information must outlive the handle.
    // Callers get this by declaring the ComPtr before the handle, as locals are destroyed in
    // reverse order.
    ITypeInfo* info;
    void operator()(TYPEATTR* attr) const { info->ReleaseTypeAttr(attr); }
};
struct FuncDescRelease {
    ITypeInfo* info;
    void operator()(FUNCDESC* desc) const { info->ReleaseFuncDesc(desc); }
};
using HeldAttr = std::unique_ptr<TYPEATTR, AttrRelease>;
using HeldFuncDesc = std::unique_ptr<FUNCDESC, FuncDescRelease>;

// The deleter is bound to the same ITypeInfo that handed out the attributes, which is the one that
// must take them back.
HeldAttr type_attr(ITypeInfo& info)
{
    TYPEATTR* attr = nullptr;
    check(info.GetTypeAttr(&attr));
    return HeldAttr(attr, AttrRelease{&info});
}

// Takes ownership of the string and frees it on return, so a BSTR may be passed here once and not
// used afterwards.
std::string utf8_of(BSTR text)
{
    UniqueBstr owned(text);
    return to_utf8(bstr_text(text));
}

// The name and help string of a type (MEMBERID_NIL) or of one of its members.
std::pair<std::string, std::string> documentation(ITypeInfo& info, MEMBERID id)
{
    BSTR name = nullptr;
    BSTR help = nullptr;
    check(info.GetDocumentation(id, &name, &help, nullptr, nullptr));
    std::string name_text = utf8_of(name);
    return {std::move(name_text), utf8_of(help)};
}

// A reference handle has meaning only to the type information it came from, so `info` must be the
// one whose description held `ref`.
std::string referenced_type_name(ITypeInfo& info, HREFTYPE ref)
{
    ComPtr<ITypeInfo> referenced;
    check(info.GetRefTypeInfo(ref, referenced.put()));
    return documentation(*referenced.get(), MEMBERID_NIL).first;
}

// Builds the text from the inside out: a VT_PTR to VT_BSTR gives "BSTR*", a VT_PTR to a
// user-defined Font gives "Font*". VT_DISPATCH already includes its star, so a pointer to it reads
// "IDispatch**".
std::string type_text(ITypeInfo& info, const TYPEDESC& type)
{
    static const std::map<VARTYPE, std::string> names = {
        {VT_I2, "short"},          {VT_I4, "long"},           {VT_R4, "single"},
        {VT_R8, "double"},         {VT_CY, "CURRENCY"},       {VT_DATE, "DATE"},
        {VT_BSTR, "BSTR"},         {VT_DISPATCH, "IDispatch*"}, {VT_BOOL, "VARIANT_BOOL"},
        {VT_VARIANT, "VARIANT"},   {VT_UNKNOWN, "IUnknown*"}, {VT_UI4, "unsigned long"},
        {VT_HRESULT, "HRESULT"},   {VT_VOID, "void"},
    };
    if (type.vt == VT_PTR && type.lptdesc != nullptr)
        return type_text(info, *type.lptdesc) + "*";
    if (type.vt == VT_USERDEFINED)
        return referenced_type_name(info, type.hreftype);
    const auto found = names.find(type.vt);
    // A type outside the table is still listed, by its number, and does not end the reading.
    return found != names.end() ? found->second : "VT " + std::to_string(type.vt);
}

// The member's name followed by its parameters' names.
std::vector<std::string> names_of(ITypeInfo& info, MEMBERID id, size_t params)
{
    // One place more than there are parameters, as the member's own name comes first.
    std::vector<BSTR> names(params + 1, nullptr);
    UINT count = 0;
    check(info.GetNames(id, names.data(), static_cast<UINT>(names.size()), &count));
    std::vector<std::string> result;
    for (UINT i = 0; i < count; ++i)
        result.push_back(utf8_of(names[i]));
    // GetNames may give fewer names than asked for, as it does for the new value of a put. With
    // one parameter and a count of 1 the result is the member's name and an empty string, so
    // callers can index up to `params` without a check.
    result.resize(params + 1);
    return result;
}

ListedFunction read_function(ITypeInfo& info, const FUNCDESC& desc)
{
    const auto count = static_cast<size_t>(desc.cParams);
    const std::vector<std::string> names = names_of(info, desc.memid, count);
    ListedFunction function{names[0], documentation(info, desc.memid).second, desc.memid, desc.invkind,
                            desc.wFuncFlags, type_text(info, desc.elemdescFunc.tdesc), {}};
    // Parameter i has its name at i + 1, behind the member's own.
    for (size_t i = 0; i < count; ++i) {
        const ELEMDESC& param = desc.lprgelemdescParam[i];
        function.params.push_back({names[i + 1], type_text(info, param.tdesc), param.paramdesc.wParamFlags});
    }
    return function;
}

std::vector<ListedFunction> read_functions(ITypeInfo& info, const TYPEATTR& attr)
{
    std::vector<ListedFunction> functions;
    for (UINT i = 0; i < attr.cFuncs; ++i) {
        FUNCDESC* desc = nullptr;
        check(info.GetFuncDesc(i, &desc));
        // Held before read_function runs, because a failing call in there throws and the
        // description must still be released.
        const HeldFuncDesc held(desc, FuncDescRelease{&info});
        functions.push_back(read_function(info, *held));
    }
    return functions;
}

// The handle from GetRefTypeOfImplType is resolved to the implemented type's own information.
// Name, kind and type flags come from there, while `flags` describes the relation, such as default
// or source.
ListedImplemented read_implemented(ITypeInfo& info, UINT index)
{
    INT flags = 0;
    HREFTYPE ref = 0;
    ComPtr<ITypeInfo> implemented;
    check(info.GetImplTypeFlags(index, &flags));
    check(info.GetRefTypeOfImplType(index, &ref));
    check(info.GetRefTypeInfo(ref, implemented.put()));
    const HeldAttr attr = type_attr(*implemented.get());
    return {documentation(*implemented.get(), MEMBERID_NIL).first, flags, attr->typekind, attr->wTypeFlags};
}

// Reads one type description completely into plain values; nothing in the result refers to COM
// once the two locals are gone.
ListedType read_type(ITypeLib& library, UINT index)
{
    ComPtr<ITypeInfo> info;
    check(library.GetTypeInfo(index, info.put()));
    const HeldAttr attr = type_attr(*info.get());
    // Name, help and both lists start empty and are filled below, by calls that may throw.
    ListedType type{{}, {}, attr->typekind, attr->wTypeFlags, attr->guid, attr->wMajorVerNum, attr->wMinorVerNum,
                    {}, {}};
    std::tie(type.name, type.help) = documentation(*info.get(), MEMBERID_NIL);
    type.functions = read_functions(*info.get(), *attr);
    for (UINT i = 0; i < attr->cImplTypes; ++i)
        type.implemented.push_back(read_implemented(*info.get(), i));
    return type;
}

void read_library(ITypeLib& library, ListedLibrary& listed)
{
    TLIBATTR* attr = nullptr;
    check(library.GetLibAttr(&attr));
    // The fields are copied and the attributes released before the next checked call, so no
    // failure can come between GetLibAttr and its release.
    listed.guid = attr->guid;
    listed.major = attr->wMajorVerNum;
    listed.minor = attr->wMinorVerNum;
    listed.lcid = attr->lcid;
    listed.flags = attr->wLibFlags;
    library.ReleaseTLibAttr(attr);
    BSTR name = nullptr;
    BSTR help = nullptr;
    // Index -1 asks for the documentation of the library itself, not of one of its types.
    check(library.GetDocumentation(-1, &name, &help, nullptr, nullptr));
    listed.name = utf8_of(name);
    listed.help = utf8_of(help);
    for (UINT i = 0; i < library.GetTypeInfoCount(); ++i)
        listed.types.push_back(read_type(library, i));
}

}  // namespace

// The flag counts only together with TKIND_DISPATCH; a type of another kind that carries it is not
// treated as dual.
bool is_dual(const ListedType& type)
{
    return type.kind == TKIND_DISPATCH && (type.flags & TYPEFLAG_FDUAL) != 0;
}

// Works on a copy, so the listed parameters stay as they were read. A get of type BSTR without
// parameters becomes one parameter, "BSTR* value"; a method returning "long" gets "long* result"
// at the end.
std::vector<ListedParam> vtable_params(const ListedFunction& function)
{
    std::vector<ListedParam> params = function.params;
    for (ListedParam& param : params) {
        // An empty name comes from names_of and would leave the printed C declaration without one.
        if (param.name.empty())
            param.name = "value";
    }
    if (function.result_type != "void") {
        const char* name = function.kind == INVOKE_FUNC ? "result" : "value";
        params.push_back({name, function.result_type + "*", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL});
    }
    return params;
}

HRESULT read_type_library(const std::string& path, ListedLibrary& library)
{
    ComPtr<ITypeLib> loaded;
    const Text wide = to_text(path);
    if (const HRESULT result = LoadTypeLib(wide.c_str(), loaded.put()); FAILED(result))
        return result;
    // Filled separately and moved over only after the whole reading succeeded: on failure the
    // caller's `library` is unchanged.
    ListedLibrary listed{};
    try {
        read_library(*loaded.get(), listed);
    } catch (const ReadFailure& failure) {
        return failure.result;
    }
    library = std::move(listed);
    return S_OK;
}

}  // namespace taviform
