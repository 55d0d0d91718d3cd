// ITypeLib and ITypeInfo over type-library tables.
#pragma once

#include <memory>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/dual_interface.h"
#include "platform/com/type_library.h"

namespace taviform::com {

// References from one type description to another: an index into the same library, or, with the
// top bit set, an index into the standard OLE library. The next bit names the vtable half of a
// dual interface of the same library.
inline constexpr HREFTYPE stdole_reference = 0x80000000u;
inline constexpr HREFTYPE vtable_reference = 0x40000000u;

// How a TypeInfo shows its description: as written, or, for a dual interface, as the interface
// of its vtable (TKIND_INTERFACE, FUNC_PUREVIRTUAL functions returning HRESULT with the result
// as an [out, retval] parameter).
enum class TypeView : uint8_t { Described, Vtable };

class TypeInfo;

class TypeLibrary final : public ComObject<ITypeLib> {
public:
    // Builds the vtable of every dual interface and the member index of every type.
    explicit TypeLibrary(std::shared_ptr<const LibraryDesc> desc);

    const LibraryDesc& desc() const { return *m_desc; }
    ComPtr<TypeInfo> type_info(size_t index, TypeView view = TypeView::Described);
    // Null for a type that is no dual interface, or one with a member no slot can be built for.
    const DualVtable* dual_vtable(size_t index) const { return m_dual_vtables[index].get(); }
    const MemberIndex& members(size_t index) const { return m_members[index]; }

    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override;
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override;
    HRESULT GetLibAttr(TLIBATTR** attr) override;
    HRESULT GetTypeComp(ITypeComp** comp) override;
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* help_context,
                             BSTR* help_file) override;
    HRESULT IsName(LPOLESTR name, ULONG hash, BOOL* found) override;
    HRESULT FindName(LPOLESTR name, ULONG hash, ITypeInfo** infos, MEMBERID* ids, USHORT* found) override;
    void ReleaseTLibAttr(TLIBATTR* attr) override;

private:
    std::shared_ptr<const LibraryDesc> m_desc;
    std::vector<std::unique_ptr<DualVtable>> m_dual_vtables;
    std::vector<MemberIndex> m_members;
};

// One type description; it keeps its library alive.
class TypeInfo final : public ComObject<ITypeInfo> {
public:
    TypeInfo(ComPtr<TypeLibrary> library, size_t index, TypeView view = TypeView::Described)
        : m_library(std::move(library)), m_index(index), m_view(view)
    {
    }

    const TypeDesc& desc() const { return m_library->desc().types[m_index]; }
    const LibraryDesc& library_desc() const { return m_library->desc(); }
    const DualVtable* dual_vtable() const { return m_library->dual_vtable(m_index); }
    const MemberIndex& members() const { return m_library->members(m_index); }

    HRESULT GetTypeAttr(TYPEATTR** attr) override;
    HRESULT GetTypeComp(ITypeComp** comp) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) override;
    HRESULT GetVarDesc(UINT index, VARDESC** desc) override;
    HRESULT GetNames(MEMBERID id, BSTR* names, UINT max_names, UINT* count) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* ref) override;
    HRESULT GetImplTypeFlags(UINT index, INT* flags) override;
    HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
    HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* arg_error) override;
    HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* help_context,
                             BSTR* help_file) override;
    HRESULT GetDllEntry(MEMBERID id, INVOKEKIND kind, BSTR* dll, BSTR* name, WORD* ordinal) override;
    HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) override;
    HRESULT AddressOfMember(MEMBERID id, INVOKEKIND kind, void** address) override;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT GetMops(MEMBERID id, BSTR* mops) override;
    HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) override;
    void ReleaseTypeAttr(TYPEATTR* attr) override;
    void ReleaseFuncDesc(FUNCDESC* desc) override;
    void ReleaseVarDesc(VARDESC* desc) override;

private:
    bool is_vtable_view() const { return m_view == TypeView::Vtable; }

    ComPtr<TypeLibrary> m_library;
    size_t m_index;
    TypeView m_view;
};

// The type library of the tables `desc`. The runtime keeps them in storage of its own, so that a
// library or type information that a module handed out outlives the module: nothing of it runs
// the module's code, not even its release.
ComPtr<TypeLibrary> make_type_library(LibraryDesc desc);
// The standard OLE library (standard_ole_library()), one for the process.
ComPtr<TypeLibrary> standard_ole_type_library();

}  // namespace taviform::com
