// The page objects: the Behaviour and Validation pages, answering for their dual interfaces.
#include "server/page_objects.h"

#include "pages/behaviour.h"
#include "pages/validation.h"
#include "server/type_library.h"

namespace taviform::server {

using namespace com;

namespace {

// Makes the property page objects of the module. create_page builds the page, gives it to a
// PageObject together with the index of its dual interface in the type library, and hands out the
// object's IUnknown. The two exported creators differ only in the page type and index they pass,
// and the pair must match.
template<typename Page>
HRESULT create_page(size_t dual_index, ComPtr<IUnknown>& object)
{
    return guarded([&] {
        // The caller's pointer is assigned only once the object is complete, so an error raised on
        // the way leaves it as it was.
        object = ComPtr<IUnknown>(make_com<PageObject>(dual_index, std::make_unique<Page>())->unknown());
        return S_OK;
    });
}

}  // namespace

PageObject::PageObject(size_t dual_index, std::unique_ptr<PropertyPage> page)
    : PropertyPageOn(std::move(page), taviform_type_library()->type_info(dual_index),
                     std::span<const MemberBinding<PageObject>>())
{
}

HRESULT create_behaviour_page(ComPtr<IUnknown>& object)
{
    return create_page<Behaviour>(type_index::_Behaviour, object);
}

HRESULT create_validation_page(ComPtr<IUnknown>& object)
{
    return create_page<Validation>(type_index::_Validation, object);
}

}  // namespace taviform::server
