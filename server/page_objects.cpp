// The page objects: the pages from their class factories, answering for their dual interfaces.
#include "server/page_objects.h"

#include "pages/page_factories.h"
#include "server/type_library.h"

namespace taviform::server {

using namespace com;

namespace {

HRESULT create_page(size_t dual_index, const ComPtr<IClassFactory>& factory, ComPtr<IUnknown>& object)
{
    ComPtr<IPropertyPage> page;
    if (const HRESULT result = factory->CreateInstance(nullptr, IPropertyPage::iid, page.put_void());
        FAILED(result))
        return result;
    object = ComPtr<IUnknown>(make_com<PageObject>(dual_index, std::move(page))->unknown());
    return S_OK;
}

}  // namespace

PageObject::PageObject(size_t dual_index, ComPtr<IPropertyPage> page)
    : DispatchObject(taviform_type_library()->type_info(dual_index), std::span<const MemberBinding<PageObject>>()), m_page(std::move(page))
{
}

HRESULT PageObject::SetPageSite(IPropertyPageSite* site)
{
    return m_page->SetPageSite(site);
}

HRESULT PageObject::Activate(HWND parent, const RECT* rect, BOOL modal)
{
    return m_page->Activate(parent, rect, modal);
}

HRESULT PageObject::Deactivate()
{
    return m_page->Deactivate();
}

HRESULT PageObject::GetPageInfo(PROPPAGEINFO* info)
{
    return m_page->GetPageInfo(info);
}

HRESULT PageObject::SetObjects(ULONG count, IUnknown** objects)
{
    return m_page->SetObjects(count, objects);
}

HRESULT PageObject::Show(UINT command)
{
    return m_page->Show(command);
}

HRESULT PageObject::Move(const RECT* rect)
{
    return m_page->Move(rect);
}

HRESULT PageObject::IsPageDirty()
{
    return m_page->IsPageDirty();
}

HRESULT PageObject::Apply()
{
    return m_page->Apply();
}

HRESULT PageObject::Help(LPCOLESTR help_dir)
{
    return m_page->Help(help_dir);
}

HRESULT PageObject::TranslateAccelerator(MSG* message)
{
    return m_page->TranslateAccelerator(message);
}

HRESULT create_behaviour_page(ComPtr<IUnknown>& object)
{
    return create_page(type_index::_Behaviour, behaviour_page_factory(), object);
}

HRESULT create_validation_page(ComPtr<IUnknown>& object)
{
    return create_page(type_index::_Validation, validation_page_factory(), object);
}

}  // namespace taviform::server
