// The steps of the page protocol (activation, objects, placing, apply) over a page, and the class factory of a page.
#include "platform/container/page_frame/property_page_object.h"

#include <cstring>

#include "platform/com/activation.h"
#include "platform/ui/desktop.h"

namespace taviform {

using namespace com;

// Widens the widget's handle to pointer size before the cast; activate_page() reverses the two
// steps to find the widget again.
HWND window_of(const Widget& widget)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(widget.handle()));
}

namespace detail {

namespace {

// Takes the rectangle's left and top alone; right and bottom are not used. At 15 twips per pixel,
// a left of 8 pixels becomes 120 twips.
void place(PropertyPage& page, const RECT& rect)
{
    const Screen& screen = page.desktop().screen();
    page.move(rect.left * screen.twips_per_pixel_x, rect.top * screen.twips_per_pixel_y);
}

}  // namespace

void report_status(IPropertyPageSite* site, bool is_changed)
{
    // A page has no site before SetPageSite and after the frame lets it go; its changes then go
    // unreported.
    if (site)
        site->OnStatusChange(is_changed ? PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE : PROPPAGESTATUS_CLEAN);
}

HRESULT activate_page(PropertyPage& page, HWND parent, const RECT* rect)
{
    if (rect == nullptr)
        return E_POINTER;
    // The parent must be the handle of a widget on the page's own desktop; any other window is
    // refused.
    Widget* area = page.desktop().find_widget(static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(parent)));
    if (area == nullptr)
        return E_INVALIDARG;
    return guarded([&] {
        // The parent is set first because the position is relative to it. The page stays hidden
        // until Show.
        page.set_parent(area);
        place(page, *rect);
        return S_OK;
    });
}

void deactivate_page(PropertyPage& page)
{
    page.set_visible(false);
    // The page object owns the page, so the area must not keep it as a child.
    page.set_parent(nullptr);
}

HRESULT page_info(const PropertyPage& page, PROPPAGEINFO* info)
{
    if (info == nullptr)
        return E_POINTER;
    const Text& title = page.caption();
    // Room for the terminating null is included: "Color" takes 6 characters. The caller frees the
    // string, as take_title() does.
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((title.size() + 1) * sizeof(OLECHAR)));
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(copy, title.c_str(), (title.size() + 1) * sizeof(OLECHAR));
    const Screen& screen = page.desktop().screen();
    *info = PROPPAGEINFO{};
    info->cb = sizeof(PROPPAGEINFO);
    info->pszTitle = copy;
    // Twips back to pixels: at 15 twips per pixel, 5925 by 3495 becomes 395 by 233.
    info->size.cx = static_cast<LONG>(page.width() / screen.twips_per_pixel_x);
    info->size.cy = static_cast<LONG>(page.height() / screen.twips_per_pixel_y);
    return S_OK;
}

HRESULT select_objects(PropertyPage& page, ULONG count, IUnknown** objects)
{
    if (count > 0 && objects == nullptr)
        return E_POINTER;
    // Collected apart from the page, so one refused object leaves the page's earlier selection
    // untouched. A count of zero passes an empty list, which releases the controls without
    // loading.
    std::vector<ComPtr<IDispatch>> controls;
    for (ULONG i = 0; i < count; ++i) {
        ComPtr<IDispatch> control = ComPtr<IUnknown>(objects[i]).query<IDispatch>();
        if (!control)
            return E_NOINTERFACE;
        controls.push_back(std::move(control));
    }
    return guarded([&] {
        page.select(std::move(controls));
        return S_OK;
    });
}

void show_page(PropertyPage& page, UINT command)
{
    // Any command other than the two show commands hides the page.
    page.set_visible(command == page_show || command == page_show_normal);
}

HRESULT move_page(PropertyPage& page, const RECT* rect)
{
    if (rect == nullptr)
        return E_POINTER;
    return guarded([&] {
        place(page, *rect);
        return S_OK;
    });
}

HRESULT apply_page(PropertyPage& page)
{
    return guarded([&] {
        // When this throws, the page's changed flag is not cleared and the failed HRESULT makes
        // the frame stop applying.
        page.apply_changes();
        return S_OK;
    });
}

}  // namespace detail

HRESULT PageClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    return guarded([&] {
        // The creator runs inside the guard, so a page constructor that throws gives a failed
        // HRESULT. The local reference releases the new object if it lacks the requested
        // interface.
        ComPtr<PropertyPageObject> page = make_com<PropertyPageObject>(m_creator());
        return page->QueryInterface(riid, object);
    });
}

HRESULT PageClassFactory::LockServer(BOOL)
{
    // Accepted without effect: the factory keeps no lock count.
    return S_OK;
}

}  // namespace taviform
