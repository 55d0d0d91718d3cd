// The class factories of the two property pages.
#include "pages/page_factories.h"

#include "pages/behaviour.h"
#include "pages/validation.h"
#include "platform/container/page_frame/property_page_object.h"

namespace taviform {

com::ComPtr<com::IClassFactory> behaviour_page_factory()
{
    return make_page_factory<Behaviour>();
}

com::ComPtr<com::IClassFactory> validation_page_factory()
{
    return make_page_factory<Validation>();
}

}  // namespace taviform
