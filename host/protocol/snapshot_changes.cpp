// The screen as changes since a version.
#include "host/protocol/snapshot_changes.h"

#include <utility>
#include <vector>

namespace taviform {

// One call's look at the widgets: those seen in the tree's order, and whether any changed.
struct SnapshotVersions::Walk {
    uint64_t number;
    uint64_t next_version;
    bool is_changed = false;
    std::vector<std::pair<const std::string*, Fields*>> seen;
};

nlohmann::ordered_json SnapshotVersions::walk_tree(nlohmann::json& widget, Walk& walk)
{
    nlohmann::json children = std::move(widget["widgets"]);
    widget.erase("widgets");
    std::string path = widget.value("path", "");
    auto [at, is_new] = m_widgets.try_emplace(path);
    Fields& fields = at->second;
    // Comparing the values, not their texts: printing every picture's pixels on each look would
    // cost more than all the rest.
    if (is_new || fields.value != widget) {
        fields.value = std::move(widget);
        fields.version = walk.next_version;
        walk.is_changed = true;
    }
    fields.walk = walk.number;
    walk.seen.emplace_back(&at->first, &fields);
    nlohmann::ordered_json nested = nlohmann::ordered_json::array();
    if (children.is_array())
        for (nlohmann::json& child : children)
            nested.push_back(walk_tree(child, walk));
    return {{"path", std::move(path)}, {"widgets", std::move(nested)}};
}

nlohmann::ordered_json SnapshotVersions::changes(nlohmann::json snapshot, uint64_t since)
{
    Walk walk{++m_walks, m_version + 1, false, {}};
    nlohmann::ordered_json tree = nlohmann::ordered_json::array();
    for (nlohmann::json& form : snapshot["forms"])
        tree.push_back(walk_tree(form, walk));
    std::erase_if(m_widgets, [&](const auto& entry) { return entry.second.walk != walk.number; });
    if (tree != m_tree) {
        m_tree = tree;
        m_tree_version = walk.next_version;
        walk.is_changed = true;
    }
    if (walk.is_changed)
        m_version = walk.next_version;

    const bool is_whole = since == 0 || since > m_version;
    nlohmann::ordered_json out;
    out["version"] = m_version;
    for (const char* field : {"screen", "active_form", "active_window", "focus", "dialogs", "menu"})
        out[field] = nlohmann::ordered_json(snapshot[field]);
    if (is_whole || m_tree_version > since)
        out["tree"] = std::move(tree);
    nlohmann::ordered_json changed = nlohmann::ordered_json::array();
    for (const auto& [path, fields] : walk.seen)
        if (is_whole || fields->version > since)
            changed.push_back(nlohmann::ordered_json(fields->value));
    out["changed"] = std::move(changed);
    return out;
}

}  // namespace taviform
