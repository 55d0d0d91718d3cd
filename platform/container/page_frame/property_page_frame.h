// PropertyPageFrame: the designer's property frame: the pages of the selected controls, tabs,
// and the OK, Cancel and Apply buttons.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/automation_error.h"
#include "platform/com/com_object.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/static_widgets.h"

namespace taviform {

// The class factory of a page class the host knows itself; null when it does not know it.
using PageFactoryLookup = std::function<com::ComPtr<com::IClassFactory>(const com::CLSID&)>;

// The frame asks each selected control for its pages (ISpecifyPropertyPages) and shows the pages
// that all of them name, in the first control's order. A page's class factory comes from the
// host's lookup, else the frame's own stock pages (colour and font), else the registry
// (CoCreateInstance). Every page gets the whole selection (SetObjects, its SelectionChanged).
//
// Each page's changed flag is kept here, from the page's status changes: Apply is enabled while a
// page is changed, and Apply and OK apply the changed pages only. When a page's apply fails, the
// frame shows the error's description in a message box, shows that page and keeps it open and
// changed with every field as the developer left it; OK then keeps the frame open. Cancel closes
// without applying.
class PropertyPageFrame : public Form {
public:
    explicit PropertyPageFrame(std::vector<com::ComPtr<com::IUnknown>> controls, PageFactoryLookup lookup = {});
    ~PropertyPageFrame() override;

    // Creates the pages, hands them the selection and shows the frame on its first page. A page
    // that cannot be created or that fails to load the selection raises its Automation error,
    // and the frame stays closed.
    void open(ShowMode mode = ShowMode::Modeless);
    bool is_open() const { return m_is_open; }

    size_t page_count() const { return m_pages.size(); }
    const Text& page_title(size_t index) const { return m_pages.at(index).title; }
    const com::CLSID& page_clsid(size_t index) const { return m_pages.at(index).clsid; }
    // The page whose title equals the text (without regard to case).
    std::optional<size_t> find_page(TextView title) const;
    size_t current_page() const { return m_current; }
    // Shows that page, as a click on its tab does.
    void select_page(size_t index);
    // A field of a page by its name ("txtData_Type"); nullptr when the page has none.
    Widget* find_field(size_t page, std::string_view name) const;

    bool is_page_changed(size_t index) const { return m_pages.at(index).is_changed; }
    bool is_apply_enabled() const { return m_apply.is_enabled(); }

    // The buttons. apply() is true when every changed page applied.
    bool apply();
    void ok();
    void cancel();

    // The failure the frame showed last; cleared by the next apply that succeeds.
    const std::optional<AutomationError>& last_error() const { return m_last_error; }
    // After the frame has closed (OK or Cancel).
    Handler on_closed;

    // From a page's site: the page's status changed (PROPPAGESTATUS_*).
    void page_status_changed(size_t index, com::DWORD flags);

private:
    class PageSite;
    struct Page {
        com::CLSID clsid{};
        com::ComPtr<com::IPropertyPage> page;
        com::ComPtr<PageSite> site;
        Text title{};
        Twips width = 0;
        Twips height = 0;
        Widget* root = nullptr;  // the page's widget in the page area
        bool is_changed = false;
    };

    std::vector<com::CLSID> common_pages() const;
    com::ComPtr<com::IPropertyPage> create_page(const com::CLSID& clsid) const;
    void add_page(const com::CLSID& clsid);
    void lay_out();
    void update_apply();
    void show_failure(size_t index, const AutomationError& failure);
    void close();
    void release_pages();

    std::vector<com::ComPtr<com::IUnknown>> m_controls;
    PageFactoryLookup m_lookup;
    std::vector<Page> m_pages;
    std::vector<std::unique_ptr<CommandButton>> m_tabs;
    size_t m_current = 0;
    bool m_is_open = false;
    std::optional<AutomationError> m_last_error;
    Frame m_page_area{this, "PageArea"};
    CommandButton m_ok{this, "OK"};
    CommandButton m_cancel{this, "Cancel"};
    CommandButton m_apply{this, "Apply"};
};

// The class factory of a stock page (colour or font); null for any other class identifier.
com::ComPtr<com::IClassFactory> stock_page_factory(const com::CLSID& clsid);

}  // namespace taviform
