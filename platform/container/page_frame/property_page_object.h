// A PropertyPage as a COM property-page object (IPropertyPage), and the class factory of a page.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/com/com_object.h"
#include "platform/container/page_frame/property_page.h"

namespace taviform {

// Window-show commands of IPropertyPage::Show.
inline constexpr com::UINT page_hide = 0;
inline constexpr com::UINT page_show_normal = 1;
inline constexpr com::UINT page_show = 5;

namespace detail {
// The steps of the page protocol, each over the page it serves.
void report_status(com::IPropertyPageSite* site, bool is_changed);
com::HRESULT activate_page(PropertyPage& page, com::HWND parent, const com::RECT* rect);
void deactivate_page(PropertyPage& page);
com::HRESULT page_info(const PropertyPage& page, com::PROPPAGEINFO* info);
com::HRESULT select_objects(PropertyPage& page, com::ULONG count, com::IUnknown** objects);
void show_page(PropertyPage& page, com::UINT command);
com::HRESULT move_page(PropertyPage& page, const com::RECT* rect);
com::HRESULT apply_page(PropertyPage& page);
}  // namespace detail

// IPropertyPage over a page, on the COM base `Base`: ComObject<IPropertyPage> for a page alone
// (PropertyPageObject), or a base that also answers the page's own dispatch interface; `base_args`
// go to that base. Rectangles of the page protocol are in pixels of the parent window (the page
// area); the page converts them with the screen's twips per pixel.
template<typename Base>
class PropertyPageOn : public Base {
public:
    template<typename... BaseArgs>
    explicit PropertyPageOn(std::unique_ptr<PropertyPage> page, BaseArgs&&... base_args)
        : Base(std::forward<BaseArgs>(base_args)...), m_page(std::move(page))
    {
        m_page->set_visible(false);
        m_page->on_changed_flag = [this](bool is_changed) { detail::report_status(m_site.get(), is_changed); };
    }
    ~PropertyPageOn() override { m_page->on_changed_flag = nullptr; }

    PropertyPage& page() { return *m_page; }

    com::HRESULT SetPageSite(com::IPropertyPageSite* site) override
    {
        m_site = com::ComPtr<com::IPropertyPageSite>(site);
        return com::S_OK;
    }
    // The parent is the window handle of the frame's page area.
    com::HRESULT Activate(com::HWND parent, const com::RECT* rect, com::BOOL) override
    {
        return detail::activate_page(*m_page, parent, rect);
    }
    com::HRESULT Deactivate() override
    {
        detail::deactivate_page(*m_page);
        return com::S_OK;
    }
    com::HRESULT GetPageInfo(com::PROPPAGEINFO* info) override { return detail::page_info(*m_page, info); }
    // Objects that do not answer IDispatch are refused with E_NOINTERFACE.
    com::HRESULT SetObjects(com::ULONG count, com::IUnknown** objects) override
    {
        return detail::select_objects(*m_page, count, objects);
    }
    com::HRESULT Show(com::UINT command) override
    {
        detail::show_page(*m_page, command);
        return com::S_OK;
    }
    com::HRESULT Move(const com::RECT* rect) override { return detail::move_page(*m_page, rect); }
    com::HRESULT IsPageDirty() override { return m_page->is_changed() ? com::S_OK : com::S_FALSE; }
    // A failure of the page's apply step gives the HRESULT of its Automation error.
    com::HRESULT Apply() override { return detail::apply_page(*m_page); }
    com::HRESULT Help(com::LPCOLESTR) override { return com::E_NOTIMPL; }
    com::HRESULT TranslateAccelerator(com::MSG*) override { return com::S_FALSE; }

private:
    std::unique_ptr<PropertyPage> m_page;
    com::ComPtr<com::IPropertyPageSite> m_site;
};

using PropertyPageObject = PropertyPageOn<com::ComObject<com::IPropertyPage>>;

using PageCreator = std::function<std::unique_ptr<PropertyPage>()>;

// The class factory of one page class: each instance is a new page object.
class PageClassFactory final : public com::ComObject<com::IClassFactory> {
public:
    explicit PageClassFactory(PageCreator creator) : m_creator(std::move(creator)) {}

    com::HRESULT CreateInstance(com::IUnknown* outer, com::REFIID riid, void** object) override;
    com::HRESULT LockServer(com::BOOL lock) override;

private:
    PageCreator m_creator;
};

// The class factory that creates pages of type P (constructed without arguments).
template<typename P>
com::ComPtr<com::IClassFactory> make_page_factory()
{
    return com::ComPtr<com::IClassFactory>(
        com::make_com<PageClassFactory>([] { return std::unique_ptr<PropertyPage>(std::make_unique<P>()); })
            .get());
}

// The window handle of a widget as the page protocol passes it.
com::HWND window_of(const Widget& widget);

}  // namespace taviform
