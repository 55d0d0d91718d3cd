// Loading the module as a host does, a site with ambient properties and a memory property bag.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "invoke_helpers.h"
#include "platform/com/activation.h"
#include "server/guids.h"

namespace taviform::server::testing {

using namespace com;

// Creates the module's COM objects from class objects fetched by module path and CLSID, and plays
// the host's side towards them. create goes through class_factory; a failure in either is recorded
// by EXPECT_EQ without ending the test, so the caller gets a null pointer and has to check it
// before use. dispid_of then turns a member name into the DISPID that Invoke takes. TestSite and
// MemoryBag answer the calls an object makes back to its host.
inline ComPtr<IClassFactory> class_factory(const CLSID& clsid)
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(get_module_class_object(TAVIFORM_MODULE_PATH, clsid, IClassFactory::iid, factory.put_void()), S_OK);
    return factory;
}

template<typename I = IDispatch>
ComPtr<I> create(const CLSID& clsid)
{
    ComPtr<I> object;
    if (auto factory = class_factory(clsid)) {
        EXPECT_EQ(factory->CreateInstance(nullptr, I::iid, object.put_void()), S_OK);
    }
    return object;
}

inline DISPID dispid_of(IDispatch& object, const char16_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // The HRESULT is dropped: a name that is not found leaves or sets DISPID_UNKNOWN, and callers
    // compare against that.
    DISPID id = DISPID_UNKNOWN;
    object.GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id);
    return id;
}

// A client site whose ambient UserMode is a field (True: run mode).
class TestSite final : public ComObject<IOleClientSite, IDispatch> {
public:
    bool user_mode = true;

    HRESULT SaveObject() override { return E_NOTIMPL; }
    HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT GetContainer(IOleContainer**) override { return E_NOTIMPL; }
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL) override { return S_OK; }
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // A null result is refused together with foreign DISPIDs because the lines below write
        // through it.
        if (id != DISPID_AMBIENT_USERMODE || result == nullptr)
            return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_BOOL;
        // VARIANT_TRUE is -1, so a plain bool, which converts to 1, would not compare equal to it.
        result->boolVal = user_mode ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
};

// A property bag in memory, as a host keeps one per control.
class MemoryBag final : public ComObject<IPropertyBag> {
public:
    std::map<Text, VARIANT> values;

    ~MemoryBag() override
    {
        // The map destroys its VARIANTs as plain structs, so the strings and references that
        // VariantCopy put in them have to be released here.
        for (auto& [name, value] : values)
            VariantClear(&value);
    }
    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override
    {
        const auto found = values.find(name);
        if (found == values.end())
            return E_INVALIDARG;
        return VariantCopy(value, &found->second);
    }
    HRESULT Write(LPCOLESTR name, VARIANT* value) override
    {
        // A new name gets a zeroed slot, which is VT_EMPTY. VariantCopy clears its destination
        // first, so the slot must be valid, and writing a name twice frees the earlier value.
        VARIANT& slot = values[name];
        return VariantCopy(&slot, value);
    }
};

}  // namespace taviform::server::testing
