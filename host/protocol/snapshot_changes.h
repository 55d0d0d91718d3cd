// The screen as changes: each widget's own fields keep the version at which they last changed,
// so a reader that drew version V is sent only the widgets that changed after it.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/ui/types.h"

namespace taviform {

class Application;
class Widget;

// A look describes only the widgets the toolkit says changed since the last look, and walks the
// tree of shown widgets only when the toolkit says that changed, or the screen's scale, which the
// inner areas of forms and controls follow: a key costs the widgets it changed, whatever the form
// holds. The session's SnapshotVersions is the application's one reader of its changes.
class SnapshotVersions {
public:
    // The snapshot (as `snapshot()` writes it) as its changes after version `since`:
    //   {"version", "screen", "active_form", "active_window", "focus", "dialogs", "menu",
    //    "tree": [{"path", "widgets": [...]}] the forms' paths nested as their widgets are, sent
    //            only when it changed after `since`,
    //    "changed": [the own fields of each widget changed after `since`, without "widgets"]}.
    // A `since` this run never gave (0, or one beyond the current version) gets everything.
    nlohmann::ordered_json changes(Application& app, uint64_t since);

    uint64_t version() const { return m_version; }

private:
    struct Fields {
        WindowHandle handle = 0;
        std::string path;
        nlohmann::json value;  // the widget's own fields
        uint64_t version = 0;  // 0 until first described
        uint64_t seen = 0;     // the last look that walked past it: after a walk, the others are gone
        uint64_t described = 0;
    };
    using ByVersion = std::list<Fields>;

    void walk_forms(const Application& app, bool is_rescaled);
    nlohmann::ordered_json walk_tree(const Widget& widget, bool is_rescaled);
    // Describes the widget (once a look); fields that differ take the next version.
    void look_at(const Widget& widget, ByVersion::iterator fields);

    // Oldest change first, so that the widgets changed after a version are found from the end.
    ByVersion m_by_version;
    std::unordered_map<WindowHandle, ByVersion::iterator> m_widgets;
    nlohmann::ordered_json m_tree = nlohmann::ordered_json::array();
    uint64_t m_tree_version = 0;
    uint64_t m_version = 0;
    uint64_t m_looks = 0;
    bool m_is_changed = false;  // in this look
    // The screen's scale the fields were described at.
    double m_twips_per_pixel_x = 0;
    double m_twips_per_pixel_y = 0;
};

}  // namespace taviform
