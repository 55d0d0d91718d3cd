// The property pages Behaviour and Validation as objects of the module: the pages' own
// IPropertyPage, with IDispatch for their dual interface, which has no members of its own.
#pragma once

#include <memory>

#include "platform/com/table_dispatch.h"
#include "platform/container/page_frame/property_page_object.h"
#include "server/module_state.h"

namespace taviform::server {

// The page protocol of the page itself, and IDispatch for the page's dual interface. The module
// counts the object while it lives, so DllCanUnloadNow waits for open property frames.
class PageObject final
    : public PropertyPageOn<com::DispatchObject<PageObject, com::IPropertyPage>> {
public:
    // `dual_index`: the page's dual interface in the type library.
    PageObject(size_t dual_index, std::unique_ptr<PropertyPage> page);

private:
    ModuleReference m_module;
};

// A new page object of the Behaviour or the Validation page; a failure to make it is its HRESULT.
com::HRESULT create_behaviour_page(com::ComPtr<com::IUnknown>& object);
com::HRESULT create_validation_page(com::ComPtr<com::IUnknown>& object);

}  // namespace taviform::server
