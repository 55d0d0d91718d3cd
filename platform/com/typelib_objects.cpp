// ITypeLib and ITypeInfo answering from type-library tables.
#include "platform/com/typelib_objects.h"

#include <cstdlib>
#include <new>

#include "platform/com/bstr.h"

namespace taviform::com {

// Created once and kept for the life of the process.
ComPtr<TypeLibrary> standard_ole_type_library()
{
    // The empty deleter is needed because standard_ole_library() hands out a reference to tables
    // it keeps itself; the shared_ptr must not delete them.
    static const ComPtr<TypeLibrary> library = make_com<TypeLibrary>(
        std::shared_ptr<const LibraryDesc>(&standard_ole_library(), [](const LibraryDesc*) {}));
    return library;
}

namespace {

// Fills the optional out-parameters of a GetDocumentation.
void set_documentation(TextView name_text, TextView doc_text, TextView help_file_text, BSTR* name,
                       BSTR* doc, DWORD* help_context, BSTR* help_file)
{
    // A null out-parameter means the caller does not want that item. Each string written is a new
    // BSTR that the caller must free.
    if (name != nullptr)
        *name = make_bstr(name_text);
    if (doc != nullptr)
        *doc = make_bstr(doc_text);
    // The tables hold no help context numbers, so zero is reported for the library, its types and
    // their members alike.
    if (help_context != nullptr)
        *help_context = 0;
    if (help_file != nullptr)
        *help_file = help_file_text.empty() ? nullptr : make_bstr(help_file_text);
}

}  // namespace

ComPtr<TypeLibrary> make_type_library(LibraryDesc desc)
{
    return make_com<TypeLibrary>(std::make_shared<const LibraryDesc>(std::move(desc)));
}

// Builds two lists that run parallel to the library's types, so that one index serves all three; a
// type that is not a dual dispatch interface still takes a place, with a null vtable. The member
// indexes keep pointers into the tables, which is why the description is shared as const and held
// for as long as this object lives.
TypeLibrary::TypeLibrary(std::shared_ptr<const LibraryDesc> desc) : m_desc(std::move(desc))
{
    for (const TypeDesc& type : m_desc->types) {
        m_dual_vtables.push_back(type.is_dispatch() && type.is_dual() ? DualVtable::build(type) : nullptr);
        m_members.emplace_back(type);
    }
}

// Makes a new object on each call. It holds a reference to this library, so the tables outlive the
// last type info even when the caller has released the library first.
ComPtr<TypeInfo> TypeLibrary::type_info(size_t index, TypeView view)
{
    return make_com<TypeInfo>(ComPtr<TypeLibrary>(this), index, view);
}

UINT TypeLibrary::GetTypeInfoCount()
{
    return static_cast<UINT>(m_desc->types.size());
}

HRESULT TypeLibrary::GetTypeInfo(UINT index, ITypeInfo** info)
{
    if (info == nullptr)
        return E_INVALIDARG;
    if (index >= m_desc->types.size())
        return TYPE_E_ELEMENTNOTFOUND;
    return guarded([&] {
        *info = type_info(index).detach();
        return S_OK;
    });
}

HRESULT TypeLibrary::GetTypeInfoType(UINT index, TYPEKIND* kind)
{
    if (kind == nullptr)
        return E_INVALIDARG;
    if (index >= m_desc->types.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *kind = m_desc->types[index].kind;
    return S_OK;
}

HRESULT TypeLibrary::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info)
{
    // A caller across the binary interface can pass a null pointer where C++ declares a reference.
    // The test sits in a helper because a compiler may assume that the address of a reference is
    // not null.
    if (info == nullptr || is_null_reference(&guid))
        return E_INVALIDARG;
    // A linear search; if two types share a GUID, the first is returned.
    for (size_t i = 0; i < m_desc->types.size(); ++i) {
        if (m_desc->types[i].guid == guid)
            return GetTypeInfo(static_cast<UINT>(i), info);
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeLibrary::GetLibAttr(TLIBATTR** attr)
{
    if (attr == nullptr)
        return E_INVALIDARG;
    // Allocated without throwing, since this method does not run inside guarded. The caller gives
    // the block back through ReleaseTLibAttr, whose delete matches this new.
    auto* result = new (std::nothrow) TLIBATTR{m_desc->guid, m_desc->lcid, SYS_WIN64, m_desc->major,
                                               m_desc->minor, m_desc->flags};
    if (result == nullptr)
        return E_OUTOFMEMORY;
    *attr = result;
    return S_OK;
}

void TypeLibrary::ReleaseTLibAttr(TLIBATTR* attr)
{
    delete attr;
}

HRESULT TypeLibrary::GetTypeComp(ITypeComp**)
{
    return E_NOTIMPL;
}

HRESULT TypeLibrary::GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* help_context,
                                      BSTR* help_file)
{
    // Index -1 asks about the library itself and must be handled before the range check, which
    // rejects negative numbers.
    if (index == -1) {
        return guarded([&] {
            set_documentation(m_desc->name, m_desc->help, m_desc->help_file, name, doc, help_context,
                              help_file);
            return S_OK;
        });
    }
    if (index < 0 || static_cast<size_t>(index) >= m_desc->types.size())
        return TYPE_E_ELEMENTNOTFOUND;
    const TypeDesc& type = m_desc->types[static_cast<size_t>(index)];
    return guarded([&] {
        set_documentation(type.name, type.help, m_desc->help_file, name, doc, help_context, help_file);
        return S_OK;
    });
}

HRESULT TypeLibrary::IsName(LPOLESTR name, ULONG, BOOL* found)
{
    if (name == nullptr || found == nullptr)
        return E_INVALIDARG;
    *found = 0;
    for (size_t i = 0; i < m_desc->types.size(); ++i) {
        // Type names and member names count, parameter names do not. The hash argument is ignored,
        // and the caller's spelling of the name is left as it is.
        if (name_equals(m_desc->types[i].name, name) || m_members[i].find(TextView(name)) != nullptr)
            *found = 1;
    }
    return S_OK;
}

HRESULT TypeLibrary::FindName(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT*)
{
    return E_NOTIMPL;
}

namespace {

// A FUNCDESC and everything it points to, in one block that ReleaseFuncDesc frees at once.
struct FuncDescBlock {
    // Points at the start of the block, so freeing this pointer frees the parameters and nested
    // descriptions too.
    FUNCDESC* desc;
    ELEMDESC* params;
    TYPEDESC* spare;  // two per element: a by-reference pointer and a font pointer may nest
};

FuncDescBlock allocate_func_desc(size_t param_count)
{
    // The block holds the FUNCDESC, then the parameters, then the spare descriptions, two for each
    // parameter and two for the result. With two parameters that is 88 + 2 * 32 + 6 * 16 = 248
    // bytes. The sizes are multiples of eight, which keeps each array aligned.
    const size_t bytes = sizeof(FUNCDESC) + param_count * sizeof(ELEMDESC) +
                         2 * (param_count + 1) * sizeof(TYPEDESC);
    // Must come from calloc or malloc, because ReleaseFuncDesc hands the block to free.
    auto* block = static_cast<unsigned char*>(std::calloc(1, bytes));
    if (block == nullptr)
        throw std::bad_alloc();
    auto* desc = new (block) FUNCDESC{};
    auto* params = reinterpret_cast<ELEMDESC*>(block + sizeof(FUNCDESC));
    for (size_t i = 0; i < param_count; ++i)
        new (&params[i]) ELEMDESC{};
    auto* spare = reinterpret_cast<TYPEDESC*>(block + sizeof(FUNCDESC) + param_count * sizeof(ELEMDESC));
    for (size_t i = 0; i < 2 * (param_count + 1); ++i)
        new (&spare[i]) TYPEDESC{};
    return {desc, param_count == 0 ? nullptr : params, spare};
}

// Copies the target into the spare slot and returns a description pointing there. The slot must
// live as long as the result, so callers pass one from the same FuncDescBlock.
TYPEDESC pointer_to(TYPEDESC target, TYPEDESC* spare)
{
    *spare = target;
    TYPEDESC pointer{};
    pointer.vt = VT_PTR;
    pointer.lptdesc = spare;
    return pointer;
}

// The TYPEDESC of a value type, by reference or not; `spare` holds two nested descriptions.
TYPEDESC describe(ValueType type, bool is_by_reference, TYPEDESC* spare)
{
    TYPEDESC base{};
    if (type == ValueType::OleColor || type == ValueType::Font) {
        base.vt = VT_USERDEFINED;
        // The reference is an index into the standard OLE library plus a marker that lets
        // GetRefTypeInfo tell it from an index into this library.
        base.hreftype = stdole_reference |
                        static_cast<HREFTYPE>(type == ValueType::Font ? stdole_Font : stdole_OLE_COLOR);
        // A font is an object and is handled through a pointer. By reference it becomes a pointer
        // to spare[0], which is a pointer to spare[1], which names the Font type; this is the case
        // that needs both slots.
        if (type == ValueType::Font)
            base = pointer_to(base, &spare[1]);
    } else {
        base.vt = type == ValueType::Void ? VARTYPE{VT_VOID} : variant_type_of(type);
    }
    return is_by_reference ? pointer_to(base, &spare[0]) : base;
}

USHORT param_flags(const ParamDesc& param)
{
    USHORT flags = param.is_by_reference ? PARAMFLAG_FIN | PARAMFLAG_FOUT : PARAMFLAG_FIN;
    if (param.is_optional)
        flags |= PARAMFLAG_FOPT;
    return flags;
}

}  // namespace

HRESULT TypeInfo::GetTypeAttr(TYPEATTR** attr)
{
    if (attr == nullptr)
        return E_INVALIDARG;
    const TypeDesc& type = desc();
    auto* result = new (std::nothrow) TYPEATTR{};
    if (result == nullptr)
        return E_OUTOFMEMORY;
    // Counts accessors, not members: a property with a get and a put contributes two.
    const size_t functions = function_slots(type).size();
    result->guid = type.guid;
    result->lcid = library_desc().lcid;
    result->memidConstructor = MEMBERID_NIL;
    result->memidDestructor = MEMBERID_NIL;
    result->cbSizeInstance = sizeof(void*);
    result->typekind = is_vtable_view() ? TKIND_INTERFACE : type.kind;
    result->cFuncs = static_cast<WORD>(functions);
    // A dispatch interface reports its single base, IDispatch; other types report the entries in
    // their implements list.
    result->cImplTypes = static_cast<WORD>(type.is_dispatch() ? 1 : type.implements.size());
    // The seven leading slots are the three of IUnknown and the four of IDispatch. A dual
    // interface adds its own: with five functions the table takes (7 + 5) * 8 = 96 bytes.
    result->cbSizeVft = static_cast<WORD>(
        type.is_dispatch() ? (7 + (type.is_dual() ? functions : 0)) * sizeof(void*) : 0);
    result->cbAlignment = alignof(void*);
    result->wTypeFlags = type.flags;
    result->wMajorVerNum = type.major;
    result->wMinorVerNum = type.minor;
    result->tdescAlias.vt = type.alias_of;
    *attr = result;
    return S_OK;
}

void TypeInfo::ReleaseTypeAttr(TYPEATTR* attr)
{
    delete attr;
}

HRESULT TypeInfo::GetFuncDesc(UINT index, FUNCDESC** desc_out)
{
    if (desc_out == nullptr)
        return E_INVALIDARG;
    const TypeDesc& type = desc();
    const auto slots = function_slots(type);
    if (index >= slots.size())
        return TYPE_E_ELEMENTNOTFOUND;
    const FunctionSlot slot = slots[index];
    const MemberDesc& member = *slot.member;
    const bool is_put_slot = is_put(slot.kind);
    // A put carries the new value as one more parameter after the property's index parameters.
    const size_t count = member.params.size() + (is_put_slot ? 1 : 0);
    // The vtable's function gives its result through a last [out, retval] pointer.
    const bool has_retval = is_vtable_view() && !is_put_slot && member.type != ValueType::Void;
    const size_t slot_params = count + (has_retval ? 1 : 0);
    return guarded([&] {
        // The allocation throws when memory runs out, so it has to stay inside guarded.
        const FuncDescBlock block = allocate_func_desc(slot_params);
        FUNCDESC& f = *block.desc;
        f.memid = member.dispid;
        f.lprgelemdescParam = block.params;
        f.funckind = is_vtable_view() ? FUNC_PUREVIRTUAL : FUNC_DISPATCH;
        f.invkind = slot.kind;
        f.callconv = CC_STDCALL;
        f.cParams = static_cast<SHORT>(slot_params);
        // The offset in bytes from the start of the vtable: function 2 of a dual interface is at
        // (7 + 2) * 8 = 72. Functions of a pure dispatch interface have no slot and report 0.
        f.oVft = static_cast<SHORT>(type.is_dual() ? (7 + index) * sizeof(void*) : 0);
        f.wFuncFlags = member.flags;
        for (size_t i = 0; i < member.params.size(); ++i) {
            const ParamDesc& param = member.params[i];
            // Parameter i owns the spare pair 2 * i and 2 * i + 1, so nested descriptions of
            // different parameters never overlap.
            block.params[i].tdesc = describe(param.type, param.is_by_reference, &block.spare[2 * i]);
            block.params[i].paramdesc.wParamFlags = param_flags(param);
            if (param.is_optional)
                ++f.cParamsOpt;
        }
        if (is_put_slot) {
            // For a put, count already includes the new value, so its position is count - 1. With
            // one index parameter, count is 2: the index is parameter 0 and the value parameter 1.
            block.params[count - 1].tdesc = describe(member.type, false, &block.spare[2 * (count - 1)]);
            block.params[count - 1].paramdesc.wParamFlags = PARAMFLAG_FIN;
        }
        if (has_retval) {
            // Position count is the extra parameter that has_retval added. It is described by
            // reference because the function writes its result through it.
            block.params[count].tdesc = describe(member.type, true, &block.spare[2 * count]);
            block.params[count].paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
            f.elemdescFunc.tdesc.vt = VT_HRESULT;
        } else if (is_vtable_view()) {
            // A put or a method without a result still returns an HRESULT in the vtable view.
            f.elemdescFunc.tdesc.vt = VT_HRESULT;
        } else {
            // In the dispatch view the result type stands directly in the function's description,
            // and a put reports void. There is no retval parameter here, so the pair at 2 * count
            // is the last one in the block.
            f.elemdescFunc.tdesc =
                describe(is_put_slot ? ValueType::Void : member.type, false, &block.spare[2 * count]);
        }
        *desc_out = block.desc;
        return S_OK;
    });
}

void TypeInfo::ReleaseFuncDesc(FUNCDESC* desc_in)
{
    // One call suffices because allocate_func_desc placed everything in a single block.
    std::free(desc_in);
}

HRESULT TypeInfo::GetVarDesc(UINT, VARDESC**)
{
    // Members are described as functions only, properties included, so no index names a variable.
    return TYPE_E_ELEMENTNOTFOUND;
}

void TypeInfo::ReleaseVarDesc(VARDESC*) {}

HRESULT TypeInfo::GetNames(MEMBERID id, BSTR* names, UINT max_names, UINT* count)
{
    if (names == nullptr || count == nullptr)
        return E_INVALIDARG;
    const MemberDesc* member = members().find(id);
    if (member == nullptr)
        return TYPE_E_ELEMENTNOTFOUND;
    return guarded([&] {
        UINT written = 0;
        if (written < max_names)
            names[written++] = make_bstr(member->name);
        // The parameter names follow the member's own name until the array is full, and count
        // reports how many were written. The value parameter of a put has no name in the tables
        // and is not listed.
        for (size_t i = 0; i < member->params.size() && written < max_names; ++i)
            names[written++] = make_bstr(member->params[i].name);
        *count = written;
        return S_OK;
    });
}

HRESULT TypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* ref)
{
    if (ref == nullptr)
        return E_INVALIDARG;
    const TypeDesc& type = desc();
    if (type.is_dispatch()) {
        // -1 on a dual interface names its vtable half, which in turn derives from IDispatch.
        if (index == static_cast<UINT>(-1) && type.is_dual() && !is_vtable_view()) {
            *ref = vtable_reference | static_cast<HREFTYPE>(m_index);
            return S_OK;
        }
        // Index 0 is the only base of a dispatch interface, and it is IDispatch in both the
        // dispatch and the vtable view.
        if (index != 0)
            return TYPE_E_ELEMENTNOTFOUND;
        *ref = stdole_reference | static_cast<HREFTYPE>(stdole_IDispatch);
        return S_OK;
    }
    if (index >= type.implements.size())
        return TYPE_E_ELEMENTNOTFOUND;
    // The tables name an implemented type by text; its position in this library, without a marker,
    // becomes the reference that GetRefTypeInfo resolves.
    const auto target = find_type(library_desc(), type.implements[index].name);
    if (!target)
        return TYPE_E_ELEMENTNOTFOUND;
    *ref = static_cast<HREFTYPE>(*target);
    return S_OK;
}

HRESULT TypeInfo::GetImplTypeFlags(UINT index, INT* flags)
{
    if (flags == nullptr)
        return E_INVALIDARG;
    const TypeDesc& type = desc();
    // IDispatch as a base has no entry in the implements list, so its flags are answered here as
    // zero.
    if (type.is_dispatch() && index == 0) {
        *flags = 0;
        return S_OK;
    }
    if (index >= type.implements.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *flags = type.implements[index].flags;
    return S_OK;
}

HRESULT TypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids)
{
    // The first name is looked up as a member and the further ones as that member's parameters, so
    // their order matters.
    return members().ids_of_names(names, count, ids);
}

HRESULT TypeInfo::Invoke(void*, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

HRESULT TypeInfo::GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* help_context,
                                   BSTR* help_file)
{
    const TypeDesc& type = desc();
    // MEMBERID_NIL asks about the type itself and skips the lookup; an id that is not a member's
    // is an error.
    const MemberDesc* member = id == MEMBERID_NIL ? nullptr : members().find(id);
    if (id != MEMBERID_NIL && member == nullptr)
        return TYPE_E_ELEMENTNOTFOUND;
    return guarded([&] {
        set_documentation(member ? member->name : type.name, member ? member->help : type.help,
                          library_desc().help_file, name, doc, help_context, help_file);
        return S_OK;
    });
}

HRESULT TypeInfo::GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info)
{
    if (info == nullptr)
        return E_INVALIDARG;
    // Undoes the coding of GetRefTypeOfImplType and describe: a marker selects the standard
    // library or the vtable view, and the rest is the type's index. With no marker the whole
    // number is an index into this library.
    if ((ref & stdole_reference) != 0) {
        const ComPtr<TypeLibrary> standard = standard_ole_type_library();
        return standard->GetTypeInfo(ref & ~stdole_reference, info);
    }
    if ((ref & vtable_reference) != 0) {
        const size_t index = ref & ~vtable_reference;
        // The reference is a number from the caller, so the index is checked again, and only a
        // dual interface has a vtable view to return.
        if (index >= library_desc().types.size() || !library_desc().types[index].is_dual())
            return TYPE_E_ELEMENTNOTFOUND;
        return guarded([&] {
            *info = m_library->type_info(index, TypeView::Vtable).detach();
            return S_OK;
        });
    }
    return m_library->GetTypeInfo(ref, info);
}

HRESULT TypeInfo::GetContainingTypeLib(ITypeLib** lib, UINT* index)
{
    // Both results are optional. The temporary ComPtr takes a reference and detach leaves it with
    // the caller, so the type info keeps its own.
    if (lib != nullptr)
        *lib = ComPtr<ITypeLib>(m_library.get()).detach();
    if (index != nullptr)
        *index = static_cast<UINT>(m_index);
    return S_OK;
}

// Like the methods after it, answers E_NOTIMPL whatever the arguments and leaves the
// out-parameters untouched.
HRESULT TypeInfo::GetTypeComp(ITypeComp**)
{
    return E_NOTIMPL;
}

HRESULT TypeInfo::GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*)
{
    return E_NOTIMPL;
}

HRESULT TypeInfo::AddressOfMember(MEMBERID, INVOKEKIND, void**)
{
    return E_NOTIMPL;
}

HRESULT TypeInfo::CreateInstance(IUnknown*, REFIID, void**)
{
    return E_NOTIMPL;
}

HRESULT TypeInfo::GetMops(MEMBERID, BSTR*)
{
    return E_NOTIMPL;
}

}  // namespace taviform::com
