// The screen as changes: each widget's own fields keep the version at which they last changed,
// so a reader that drew version V is sent only the widgets that changed after it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace taviform {

class SnapshotVersions {
public:
    // The snapshot (as `snapshot()` writes it) as its changes after version `since`:
    //   {"version", "screen", "active_form", "active_window", "focus", "dialogs", "menu",
    //    "tree": [{"path", "widgets": [...]}] the forms' paths nested as their widgets are, sent
    //            only when it changed after `since`,
    //    "changed": [the own fields of each widget changed after `since`, without "widgets"]}.
    // A `since` this run never gave (0, or one beyond the current version) gets everything.
    nlohmann::ordered_json changes(nlohmann::json snapshot, uint64_t since);

    uint64_t version() const { return m_version; }

private:
    struct Fields {
        nlohmann::json value;  // the widget's own fields
        uint64_t version = 0;
        uint64_t walk = 0;  // the last walk that saw the widget: the others are gone
    };
    struct Walk;

    nlohmann::ordered_json walk_tree(nlohmann::json& widget, Walk& walk);

    std::unordered_map<std::string, Fields> m_widgets;  // by path
    nlohmann::ordered_json m_tree;
    uint64_t m_tree_version = 0;
    uint64_t m_version = 0;
    uint64_t m_walks = 0;
};

}  // namespace taviform
