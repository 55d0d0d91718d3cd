// PropertyPage: selection hand-over, the changed flag and the apply step.
#include "platform/container/page_frame/property_page.h"

#include <utility>

namespace taviform {

PropertyPage::PropertyPage(std::string name, Text caption, Twips width, Twips height)
    : Frame(nullptr, std::move(name))
{
    set_caption(std::move(caption));
    // The caption is the title of the page's tab; a display draws none on the page itself.
    set_role("property-page");
    move(0, 0, width, height);
}

void PropertyPage::set_changed(bool changed)
{
    // The fields' own change events fire while a selection loads; they are no edit.
    if (m_is_loading || changed == m_is_changed)
        return;
    m_is_changed = changed;
    if (on_changed_flag)
        on_changed_flag(changed);
}

void PropertyPage::select(std::vector<com::ComPtr<com::IDispatch>> controls)
{
    m_selected = std::move(controls);
    if (m_selected.empty())
        return;
    {
        struct LoadingGuard {
            bool& flag;
            explicit LoadingGuard(bool& f) : flag(f) { flag = true; }
            ~LoadingGuard() { flag = false; }
        } guard(m_is_loading);
        PropertyPage_SelectionChanged();
    }
    set_changed(false);
}

void PropertyPage::apply_changes()
{
    PropertyPage_ApplyChanges();
    set_changed(false);
}

com::IDispatch& PropertyPage::first_control() const
{
    if (m_selected.empty() || !m_selected.front())
        throw AutomationError(error::ObjectRequired);
    return *m_selected.front().get();
}

}  // namespace taviform
