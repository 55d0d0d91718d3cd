// ScreenChanges: what may show differently in the snapshot since its reader last looked.
#pragma once

#include <vector>

#include "platform/ui/types.h"

namespace taviform {

class Desktop;
class Widget;

// Widgets say when a field they describe may have changed, and when the tree of shown widgets may
// have (a widget came, went or was renamed, a form was shown, hidden or raised); the desktop says
// when the focus or the active form moved. The snapshot's reader takes both at once, so that a
// look at the screen costs what changed rather than what it holds. One reader per application:
// what one takes, another does not see.
class ScreenChanges {
public:
    explicit ScreenChanges(const Desktop& desktop) : m_desktop(desktop) {}

    // Called by Widget::note_change once until the next take.
    void widget_changed(WindowHandle handle);
    void tree_changed() { m_is_tree_changed = true; }

    struct Taken {
        std::vector<Widget*> widgets;  // alive, each once, in the order they first changed
        bool is_tree_changed = false;
    };
    // What changed since the last take, which it clears.
    Taken take();

private:
    const Desktop& m_desktop;
    // By handle, so that a widget destroyed after it changed is simply not found.
    std::vector<WindowHandle> m_widgets;
    bool m_is_tree_changed = true;  // the first reader has seen nothing yet
};

}  // namespace taviform
