// The class factories of the Behaviour and Validation pages, for the module to hand out.
#pragma once

#include "platform/com/com_object.h"

namespace taviform {

// Each CreateInstance makes a new page object that answers IPropertyPage.
com::ComPtr<com::IClassFactory> behaviour_page_factory();
com::ComPtr<com::IClassFactory> validation_page_factory();

}  // namespace taviform
