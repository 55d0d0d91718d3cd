// The property pages Behaviour and Validation as objects of the module: the pages' own
// IPropertyPage, with IDispatch for their dual interface, which has no members of its own.
#pragma once

#include "platform/com/table_dispatch.h"
#include "server/module_state.h"

namespace taviform::server {

// Every page call goes to the page object that the pages' class factory made. The module counts
// the object while it lives, so DllCanUnloadNow waits for open property frames.
class PageObject final : public com::DispatchObject<PageObject, com::IPropertyPage> {
public:
    // `dual_index`: the page's dual interface in the type library.
    PageObject(size_t dual_index, com::ComPtr<com::IPropertyPage> page);

    com::HRESULT SetPageSite(com::IPropertyPageSite* site) override;
    com::HRESULT Activate(com::HWND parent, const com::RECT* rect, com::BOOL modal) override;
    com::HRESULT Deactivate() override;
    com::HRESULT GetPageInfo(com::PROPPAGEINFO* info) override;
    com::HRESULT SetObjects(com::ULONG count, com::IUnknown** objects) override;
    com::HRESULT Show(com::UINT command) override;
    com::HRESULT Move(const com::RECT* rect) override;
    com::HRESULT IsPageDirty() override;
    com::HRESULT Apply() override;
    com::HRESULT Help(com::LPCOLESTR help_dir) override;
    com::HRESULT TranslateAccelerator(com::MSG* message) override;

private:
    com::ComPtr<com::IPropertyPage> m_page;
    ModuleReference m_module;
};

// A new page object of the Behaviour or the Validation page; a failure of the pages' class
// factory is its HRESULT.
com::HRESULT create_behaviour_page(com::ComPtr<com::IUnknown>& object);
com::HRESULT create_validation_page(com::ComPtr<com::IUnknown>& object);

}  // namespace taviform::server
