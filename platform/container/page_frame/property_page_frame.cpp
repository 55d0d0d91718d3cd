// PropertyPageFrame: creating the pages, the tabs, the changed flags, apply, OK and Cancel.
#include "platform/container/page_frame/property_page_frame.h"

#include <algorithm>
#include <string>

#include "platform/com/activation.h"
#include "platform/container/page_frame/late_bound.h"
#include "platform/container/page_frame/property_page_object.h"
#include "platform/container/page_frame/stock_pages.h"
#include "platform/ui/desktop.h"

namespace taviform {

using namespace com;

namespace {

// Lengths are in twips. lay_out() uses the margin both as the border round the content and as the
// gap between buttons.
constexpr Twips margin = 120;
constexpr Twips tab_height = 360;
constexpr Twips tab_width = 1215;
constexpr Twips button_width = 1095;
constexpr Twips button_height = 375;

// The page classes an object names, in its order; none when it names no pages.
std::vector<CLSID> pages_of(IUnknown& object)
{
    // Naming pages is optional for an object: one without this interface counts as having no
    // pages, which is no error, while a failing GetPages is raised.
    const auto specify = ComPtr<IUnknown>(&object).query<ISpecifyPropertyPages>();
    if (!specify)
        return {};
    CAUUID pages{};
    if (const HRESULT result = specify->GetPages(&pages); FAILED(result))
        throw error_of_call(result);
    // The array belongs to the caller once GetPages succeeds, so its class identifiers are copied
    // out before the block is freed.
    std::vector<CLSID> list(pages.pElems, pages.pElems + pages.cElems);
    CoTaskMemFree(pages.pElems);
    return list;
}

// Turns a failed HRESULT into a thrown Automation error, so the steps of add_page() can run in a
// row and open() can undo them in one place. Success codes other than S_OK, such as S_FALSE, pass.
void check(HRESULT result)
{
    if (FAILED(result))
        throw error_of_call(result);
}

// The title of a page's information; frees the strings the page allocated.
Text take_title(PROPPAGEINFO& info)
{
    Text title = info.pszTitle != nullptr ? Text(info.pszTitle) : Text();
    // CoTaskMemFree accepts null, so strings the page left out need no test.
    CoTaskMemFree(info.pszTitle);
    CoTaskMemFree(info.pszDocString);
    CoTaskMemFree(info.pszHelpFile);
    info = PROPPAGEINFO{};
    return title;
}

// The widget of a page: the child that its activation added to the page area.
Widget* added_child(const Widget& area, const std::vector<Widget*>& before)
{
    // Compares by pointer with the children noted before the activation. A page that adds no
    // widget to the area gives nullptr, and find_field() then finds nothing on it.
    for (Widget* child : area.children()) {
        if (std::ranges::find(before, child) == before.end())
            return child;
    }
    return nullptr;
}

// "Palette(3)" names the element of a control array; a plain name any widget of that name.
bool has_name(const Widget& widget, std::string_view name)
{
    // A negative index marks a widget outside a control array. An element matches with its index
    // alone: element 3 of Palette answers to "Palette(3)" and not to "Palette".
    if (widget.index() < 0)
        return widget.name() == name;
    return widget.name() + "(" + std::to_string(widget.index()) + ")" == name;
}

// Searches depth first: a child is tested, then its whole subtree, before the next sibling. The
// first match wins, and the root itself is not tested.
Widget* find_descendant(const Widget& root, std::string_view name)
{
    for (Widget* child : root.children()) {
        if (has_name(*child, name))
            return child;
        if (Widget* found = find_descendant(*child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

// The frame's side of one page: its status changes reach the frame until the frame closes.
class PropertyPageFrame::PageSite final : public ComObject<IPropertyPageSite> {
public:
    // The index is the page's position in m_pages, which stays valid because pages are appended on
    // opening and removed all together.
    PageSite(PropertyPageFrame* frame, size_t index) : m_frame(frame), m_index(index) {}
    // A page may hold its reference to the site longer than the frame lives. Clearing the pointer
    // turns late status changes into no-ops instead of calls into a destroyed frame.
    void detach() { m_frame = nullptr; }

    HRESULT OnStatusChange(DWORD flags) override
    {
        if (m_frame != nullptr)
            m_frame->page_status_changed(m_index, flags);
        return S_OK;
    }
    HRESULT GetLocaleID(LCID* lcid) override
    {
        if (lcid == nullptr)
            return E_POINTER;
        *lcid = 0x0409;
        return S_OK;
    }
    HRESULT GetPageContainer(IUnknown** container) override
    {
        // The result is cleared even though the call is not implemented, so the caller is not left
        // with an uninitialised pointer.
        if (container != nullptr)
            *container = nullptr;
        return E_NOTIMPL;
    }
    HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }

private:
    // Not owned; null after detach().
    PropertyPageFrame* m_frame;
    size_t m_index;
};

// A null result is no failure here: create_page() takes it as the sign to go on to the registry.
ComPtr<IClassFactory> stock_page_factory(const CLSID& clsid)
{
    if (clsid == CLSID_StockColorPage)
        return make_page_factory<StockColourPage>();
    if (clsid == CLSID_StockFontPage)
        return make_page_factory<StockFontPage>();
    return nullptr;
}

PropertyPageFrame::PropertyPageFrame(std::vector<ComPtr<IUnknown>> controls, PageFactoryLookup lookup)
    : Form("PropertyPages"), m_controls(std::move(controls)), m_lookup(std::move(lookup))
{
    set_caption(u"Property Pages");
    set_border_style(border_style::FixedSingle);
    m_ok.set_caption(u"OK");
    m_ok.set_default(true);
    m_cancel.set_caption(u"Cancel");
    m_cancel.set_cancel(true);
    m_apply.set_caption(u"Apply");
    m_apply.set_enabled(false);
    m_ok.on_click = [this] { ok(); };
    m_cancel.on_click = [this] { cancel(); };
    m_apply.on_click = [this] { apply(); };
}

PropertyPageFrame::~PropertyPageFrame()
{
    // Needed when the frame is destroyed while open, since the sites point to it and the pages sit
    // in its page area. After close() the list is empty and this does nothing.
    release_pages();
}

std::vector<CLSID> PropertyPageFrame::common_pages() const
{
    if (m_controls.empty() || !m_controls.front())
        return {};
    // Starts from the first control's list and strikes out what a later control does not name,
    // which keeps the first control's order. With A, B, C on the first and C, A on the second, A,
    // C remain.
    std::vector<CLSID> pages = pages_of(*m_controls.front().get());
    for (size_t i = 1; i < m_controls.size(); ++i) {
        const std::vector<CLSID> named = pages_of(*m_controls[i].get());
        std::erase_if(pages, [&](const CLSID& page) { return std::ranges::find(named, page) == named.end(); });
    }
    return pages;
}

ComPtr<IPropertyPage> PropertyPageFrame::create_page(const CLSID& clsid) const
{
    // The host is asked first, so its factory takes precedence over a stock page with the same
    // class identifier. Once a factory is found, its failure is raised and the registry is not
    // tried.
    ComPtr<IClassFactory> factory = m_lookup ? m_lookup(clsid) : nullptr;
    if (!factory)
        factory = stock_page_factory(clsid);
    ComPtr<IPropertyPage> page;
    if (factory)
        check(factory->CreateInstance(nullptr, IPropertyPage::iid, page.put_void()));
    else
        check(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IPropertyPage::iid, page.put_void()));
    return page;
}

void PropertyPageFrame::add_page(const CLSID& clsid)
{
    // The new page's index is the list's size before the insertion. The entry goes in before the
    // steps that can fail, so that release_pages() also undoes a half-prepared page.
    m_pages.push_back({clsid, create_page(clsid), make_com<PageSite>(this, m_pages.size())});
    Page& entry = m_pages.back();
    // The site comes before the objects, so a status change raised while the page loads the
    // selection already has a receiver.
    check(entry.page->SetPageSite(entry.site.get()));
    std::vector<IUnknown*> objects;
    for (const ComPtr<IUnknown>& control : m_controls)
        objects.push_back(control.get());
    check(entry.page->SetObjects(static_cast<ULONG>(objects.size()), objects.data()));
    PROPPAGEINFO info{};
    check(entry.page->GetPageInfo(&info));
    entry.title = take_title(info);
    const Screen& screen = desktop().screen();
    entry.width = info.size.cx * screen.twips_per_pixel_x;
    entry.height = info.size.cy * screen.twips_per_pixel_y;
    // Noted before Activate, because the page's widget is recognised afterwards as the child that
    // was not there.
    const std::vector<Widget*> before = m_page_area.children();
    const RECT area{0, 0, info.size.cx, info.size.cy};
    check(entry.page->Activate(window_of(m_page_area), &area, 0));
    entry.root = added_child(m_page_area, before);
}

void PropertyPageFrame::open(ShowMode mode)
{
    if (m_is_open)
        return;
    try {
        for (const CLSID& clsid : common_pages())
            add_page(clsid);
    } catch (const AutomationError&) {
        // A failure on a later page also takes down the pages already prepared. No tab exists yet
        // and m_is_open is still false, so open() can be called again.
        release_pages();
        throw;
    }
    for (size_t i = 0; i < m_pages.size(); ++i) {
        auto tab = std::make_unique<CommandButton>(this, "Tab", static_cast<int16_t>(i));
        tab->set_caption(m_pages[i].title);
        // The index is captured by value; it stays right because tabs and pages are built in the
        // same order and cleared together.
        tab->on_click = [this, i] { select_page(i); };
        m_tabs.push_back(std::move(tab));
    }
    lay_out();
    m_is_open = true;
    m_last_error.reset();
    update_apply();
    if (!m_pages.empty())
        select_page(0);
    show(mode);
}

void PropertyPageFrame::lay_out()
{
    // The smallest page area. With it the right edge is 120 + 5925 = 6045 and the buttons start at
    // 120 + 360 + 3495 + 120 = 4095. Apply, Cancel and OK then stand at 4950, 3735 and 2520, and
    // the inner size is 6165 by 4590.
    Twips page_width = 5925;
    Twips page_height = 3495;
    for (const Page& page : m_pages) {
        page_width = std::max(page_width, page.width);
        page_height = std::max(page_height, page.height);
    }
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->move(margin + static_cast<Twips>(i) * tab_width, margin, tab_width, tab_height);
    m_page_area.move(margin, margin + tab_height, page_width, page_height);
    const Twips buttons_top = margin + tab_height + page_height + margin;
    const Twips right = margin + page_width;
    m_apply.move(right - button_width, buttons_top, button_width, button_height);
    m_cancel.move(right - 2 * button_width - margin, buttons_top, button_width, button_height);
    m_ok.move(right - 3 * button_width - 2 * margin, buttons_top, button_width, button_height);
    set_inner_size(right + margin, buttons_top + button_height + margin);
}

std::optional<size_t> PropertyPageFrame::find_page(TextView title) const
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (name_equals(m_pages[i].title, title))
            return i;
    }
    return std::nullopt;
}

void PropertyPageFrame::select_page(size_t index)
{
    if (index >= m_pages.size())
        throw AutomationError(error::InvalidProcedureCall);
    // The other pages are hidden before the chosen one is shown, so two pages do not cover the
    // same area. Hiding keeps a page's fields, so unsaved edits survive a change of tab.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (i != index)
            m_pages[i].page->Show(page_hide);
    }
    m_current = index;
    m_pages[index].page->Show(page_show);
}

Widget* PropertyPageFrame::find_field(size_t page, std::string_view name) const
{
    const Widget* root = m_pages.at(page).root;
    return root != nullptr ? find_descendant(*root, name) : nullptr;
}

void PropertyPageFrame::page_status_changed(size_t index, DWORD flags)
{
    // Ignores an index with no page behind it.
    if (index >= m_pages.size())
        return;
    // Dirty wins when both flags are set; a status with neither leaves the page's flag as it was.
    if ((flags & PROPPAGESTATUS_DIRTY) != 0)
        m_pages[index].is_changed = true;
    else if ((flags & PROPPAGESTATUS_CLEAN) != 0)
        m_pages[index].is_changed = false;
    update_apply();
}

void PropertyPageFrame::update_apply()
{
    m_apply.set_enabled(std::ranges::any_of(m_pages, [](const Page& page) { return page.is_changed; }));
}

bool PropertyPageFrame::apply()
{
    // Stops at the first failure without undoing earlier pages. If pages 0 and 2 are changed and 2
    // fails, page 0 is already written and unchanged, and a retry applies page 2 alone.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (!m_pages[i].is_changed)
            continue;
        if (const HRESULT result = m_pages[i].page->Apply(); FAILED(result)) {
            show_failure(i, error_of_call(result));
            return false;
        }
        // Cleared here too, for a page that does not report itself clean after applying.
        m_pages[i].is_changed = false;
    }
    m_last_error.reset();
    update_apply();
    return true;
}

void PropertyPageFrame::show_failure(size_t index, const AutomationError& failure)
{
    // The page stays changed and keeps its fields, so the developer can mend the one at fault.
    m_pages[index].is_changed = true;
    update_apply();
    select_page(index);
    m_last_error = failure;
    desktop().message_box(failure.shown_description(), caption());
}

void PropertyPageFrame::ok()
{
    // With no changed page apply() succeeds at once, so OK simply closes.
    if (apply())
        close();
}

void PropertyPageFrame::cancel()
{
    close();
}

void PropertyPageFrame::close()
{
    if (!m_is_open)
        return;
    // The pages leave the page area before the form is unloaded.
    release_pages();
    m_tabs.clear();
    m_is_open = false;
    // With no pages left, this disables Apply.
    update_apply();
    unload();
    // Raised last, so the handler finds the frame already closed and its pages released.
    raise(on_closed);
}

void PropertyPageFrame::release_pages()
{
    for (Page& page : m_pages) {
        // Detaching first keeps status changes during the teardown from reaching the frame. After
        // that the page is hidden and taken out of the area, then lets go of the selected controls
        // and finally of its site.
        page.site->detach();
        page.page->Show(page_hide);
        page.page->Deactivate();
        page.page->SetObjects(0, nullptr);
        page.page->SetPageSite(nullptr);
        page.root = nullptr;
    }
    m_pages.clear();
}

}  // namespace taviform
