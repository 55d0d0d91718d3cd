// The changed widgets and the tree's change, kept until the snapshot's reader takes them.
#include "platform/ui/screen_changes.h"

#include <algorithm>
#include <utility>

#include "platform/ui/desktop.h"
#include "platform/ui/widget.h"

namespace taviform {

void ScreenChanges::widget_changed(WindowHandle handle)
{
    // Without a reader, the handles of widgets destroyed after they changed would pile up: a live
    // widget is kept once at most, so past twice the live ones at least half are dead.
    if (m_widgets.size() >= 2 * m_desktop.widget_count() + 64)
        std::erase_if(m_widgets, [&](WindowHandle kept) { return m_desktop.find_widget(kept) == nullptr; });
    m_widgets.push_back(handle);
}

ScreenChanges::Taken ScreenChanges::take()
{
    Taken taken;
    taken.is_tree_changed = std::exchange(m_is_tree_changed, false);
    taken.widgets.reserve(m_widgets.size());
    for (WindowHandle handle : m_widgets)
        if (Widget* widget = m_desktop.find_widget(handle)) {
            widget->m_is_change_noted = false;
            taken.widgets.push_back(widget);
        }
    m_widgets.clear();
    return taken;
}

}  // namespace taviform
