// PropertyPageObject: the page protocol (site, activation, objects, dirty state, apply) over a page.
#include "platform/container/page_frame/property_page_object.h"

#include <cstring>

#include "platform/com/activation.h"
#include "platform/ui/application.h"

namespace taviform {

using namespace com;

HWND window_of(const Widget& widget)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(widget.handle()));
}

PropertyPageObject::PropertyPageObject(std::unique_ptr<PropertyPage> page) : m_page(std::move(page))
{
    m_page->set_visible(false);
    m_page->on_changed_flag = [this](bool is_changed) {
        if (m_site)
            m_site->OnStatusChange(is_changed ? PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE
                                              : PROPPAGESTATUS_CLEAN);
    };
}

PropertyPageObject::~PropertyPageObject()
{
    m_page->on_changed_flag = nullptr;
}

HRESULT PropertyPageObject::SetPageSite(IPropertyPageSite* site)
{
    m_site = ComPtr<IPropertyPageSite>(site);
    return S_OK;
}

void PropertyPageObject::place(const RECT& rect)
{
    const Screen& screen = Application::current().screen();
    m_page->move(rect.left * screen.twips_per_pixel_x, rect.top * screen.twips_per_pixel_y);
}

HRESULT PropertyPageObject::Activate(HWND parent, const RECT* rect, BOOL)
{
    if (rect == nullptr)
        return E_POINTER;
    Widget* area = Application::current().find_widget(static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(parent)));
    if (area == nullptr)
        return E_INVALIDARG;
    return guarded([&] {
        m_page->set_parent(area);
        place(*rect);
        return S_OK;
    });
}

HRESULT PropertyPageObject::Deactivate()
{
    m_page->set_visible(false);
    m_page->set_parent(nullptr);
    return S_OK;
}

HRESULT PropertyPageObject::GetPageInfo(PROPPAGEINFO* info)
{
    if (info == nullptr)
        return E_POINTER;
    const Text& title = m_page->caption();
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((title.size() + 1) * sizeof(OLECHAR)));
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(copy, title.c_str(), (title.size() + 1) * sizeof(OLECHAR));
    const Screen& screen = Application::current().screen();
    *info = PROPPAGEINFO{};
    info->cb = sizeof(PROPPAGEINFO);
    info->pszTitle = copy;
    info->size.cx = static_cast<LONG>(m_page->width() / screen.twips_per_pixel_x);
    info->size.cy = static_cast<LONG>(m_page->height() / screen.twips_per_pixel_y);
    return S_OK;
}

HRESULT PropertyPageObject::SetObjects(ULONG count, IUnknown** objects)
{
    if (count > 0 && objects == nullptr)
        return E_POINTER;
    std::vector<ComPtr<IDispatch>> controls;
    for (ULONG i = 0; i < count; ++i) {
        ComPtr<IDispatch> control = ComPtr<IUnknown>(objects[i]).query<IDispatch>();
        if (!control)
            return E_NOINTERFACE;
        controls.push_back(std::move(control));
    }
    return guarded([&] {
        m_page->select(std::move(controls));
        return S_OK;
    });
}

HRESULT PropertyPageObject::Show(UINT command)
{
    m_page->set_visible(command == page_show || command == page_show_normal);
    return S_OK;
}

HRESULT PropertyPageObject::Move(const RECT* rect)
{
    if (rect == nullptr)
        return E_POINTER;
    return guarded([&] {
        place(*rect);
        return S_OK;
    });
}

HRESULT PropertyPageObject::IsPageDirty()
{
    return m_page->is_changed() ? S_OK : S_FALSE;
}

HRESULT PropertyPageObject::Apply()
{
    return guarded([&] {
        m_page->apply_changes();
        return S_OK;
    });
}

HRESULT PropertyPageObject::Help(LPCOLESTR)
{
    return E_NOTIMPL;
}

HRESULT PropertyPageObject::TranslateAccelerator(MSG*)
{
    return S_FALSE;
}

HRESULT PageClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    return guarded([&] {
        ComPtr<PropertyPageObject> page = make_com<PropertyPageObject>(m_creator());
        return page->QueryInterface(riid, object);
    });
}

HRESULT PageClassFactory::LockServer(BOOL)
{
    return S_OK;
}

}  // namespace taviform
