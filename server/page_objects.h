// The property pages Behaviour and Validation as Automation objects: their dual interfaces have no
// members of their own.
#pragma once

#include "platform/com/table_dispatch.h"
#include "server/module_state.h"

namespace taviform::server {

class PageObject final : public com::DispatchObject<PageObject> {
public:
    // `dual_index`: the page's dual interface in the type library.
    explicit PageObject(size_t dual_index);

private:
    ModuleReference m_module;
};

}  // namespace taviform::server
