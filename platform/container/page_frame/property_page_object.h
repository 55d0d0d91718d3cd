// A PropertyPage as a COM property-page object (IPropertyPage), and the class factory of a page.
#pragma once

#include <functional>
#include <memory>

#include "platform/com/com_object.h"
#include "platform/container/page_frame/property_page.h"

namespace taviform {

// Window-show commands of IPropertyPage::Show.
inline constexpr com::UINT page_hide = 0;
inline constexpr com::UINT page_show_normal = 1;
inline constexpr com::UINT page_show = 5;

// Rectangles of the page protocol are in pixels of the parent window (the page area); the page
// converts them with the screen's twips per pixel.
class PropertyPageObject final : public com::ComObject<com::IPropertyPage> {
public:
    explicit PropertyPageObject(std::unique_ptr<PropertyPage> page);
    ~PropertyPageObject() override;

    PropertyPage& page() { return *m_page; }

    com::HRESULT SetPageSite(com::IPropertyPageSite* site) override;
    // The parent is the window handle of the frame's page area.
    com::HRESULT Activate(com::HWND parent, const com::RECT* rect, com::BOOL modal) override;
    com::HRESULT Deactivate() override;
    com::HRESULT GetPageInfo(com::PROPPAGEINFO* info) override;
    // Objects that do not answer IDispatch are refused with E_NOINTERFACE.
    com::HRESULT SetObjects(com::ULONG count, com::IUnknown** objects) override;
    com::HRESULT Show(com::UINT command) override;
    com::HRESULT Move(const com::RECT* rect) override;
    com::HRESULT IsPageDirty() override;
    // A failure of the page's apply step gives the HRESULT of its Automation error.
    com::HRESULT Apply() override;
    com::HRESULT Help(com::LPCOLESTR help_dir) override;
    com::HRESULT TranslateAccelerator(com::MSG* message) override;

private:
    void place(const com::RECT& rect);

    std::unique_ptr<PropertyPage> m_page;
    com::ComPtr<com::IPropertyPageSite> m_site;
};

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
