// The screen as changes since a version.
#include "host/protocol/snapshot_changes.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/snapshot.h"
#include "platform/ui/widget.h"

namespace taviform {

void SnapshotVersions::look_at(const Widget& widget, ByVersion::iterator fields)
{
    // One look can reach a widget twice, first through walk_tree and then through the list of
    // changed widgets; the second visit ends here.
    if (fields->described == m_looks)
        return;
    fields->described = m_looks;
    nlohmann::json value;
    widget.describe(value);
    // Comparing the values, not their texts: printing a picture's pixels would cost more than the rest.
    if (fields->version != 0 && fields->value == value)
        return;
    fields->value = std::move(value);
    // Everything that changed in one look shares the next version, and changes() raises m_version
    // only afterwards. With m_version at 4, three changed widgets all get 5.
    fields->version = m_version + 1;
    // Moving the entry to the end keeps the list in ascending version order, which changes()
    // relies on. A splice leaves iterators valid, so those held in m_widgets still point at their
    // entries.
    m_by_version.splice(m_by_version.end(), m_by_version, fields);
    m_is_changed = true;
}

nlohmann::ordered_json SnapshotVersions::walk_tree(const Widget& widget, bool is_rescaled)
{
    auto [at, is_new] = m_widgets.try_emplace(widget.handle());
    if (is_new) {
        // The new entry still has version 0 at the end of the list, but is_new sends it through
        // look_at below, which gives it a real version at once.
        at->second = m_by_version.emplace(m_by_version.end());
        at->second->handle = widget.handle();
    }
    Fields& fields = *at->second;
    fields.seen = m_looks;
    std::string path = widget.path();
    // A widget renamed, or under a renamed one, is a new one to the reader, who knows it by path.
    if (is_new || is_rescaled || fields.path != path) {
        fields.path = path;
        look_at(widget, at->second);
    }
    nlohmann::ordered_json nested = nlohmann::ordered_json::array();
    // A child that is not shown is skipped with its whole subtree, so their entries keep an older
    // look number and walk_forms drops them.
    for (const Widget* child : widget.children())
        if (shows_in_tree(*child))
            nested.push_back(walk_tree(*child, is_rescaled));
    return {{"path", std::move(path)}, {"widgets", std::move(nested)}};
}

void SnapshotVersions::walk_forms(const Application& app, bool is_rescaled)
{
    nlohmann::ordered_json tree = nlohmann::ordered_json::array();
    for (const Form* form : app.shown_forms())
        tree.push_back(walk_tree(*form, is_rescaled));
    for (auto fields = m_by_version.begin(); fields != m_by_version.end();)
        if (fields->seen != m_looks) {
            // The map entry goes first, because its key is read from the list entry that the next
            // line destroys.
            m_widgets.erase(fields->handle);
            fields = m_by_version.erase(fields);
        } else {
            ++fields;
        }
    // The tree holds only paths and nesting, so a changed field value alone does not cause it to
    // be sent again.
    if (tree != m_tree) {
        m_tree = std::move(tree);
        m_tree_version = m_version + 1;
        m_is_changed = true;
    }
}

nlohmann::ordered_json SnapshotVersions::changes(Application& app, uint64_t since)
{
    const ScreenChanges::Taken taken = app.screen_changes().take();
    // Raised before any widget is visited: new entries start with seen and described at 0, which
    // must not match the current look.
    ++m_looks;
    m_is_changed = false;
    const Screen& screen = app.screen();
    const bool is_rescaled = screen.twips_per_pixel_x != m_twips_per_pixel_x || screen.twips_per_pixel_y != m_twips_per_pixel_y;
    m_twips_per_pixel_x = screen.twips_per_pixel_x;
    m_twips_per_pixel_y = screen.twips_per_pixel_y;
    // The walk comes before the loop over changed widgets, so that widgets new to the tree already
    // have their entries when they are looked up.
    if (taken.is_tree_changed || is_rescaled)
        walk_forms(app, is_rescaled);
    // A widget off the tree has no fields here: it is described when it comes onto the tree.
    for (const Widget* widget : taken.widgets)
        if (const auto found = m_widgets.find(widget->handle()); found != m_widgets.end())
            look_at(*widget, found->second);
    // One step per look, however many widgets changed; a look that finds nothing new keeps the
    // version.
    if (m_is_changed)
        ++m_version;

    const bool is_whole = since == 0 || since > m_version;
    nlohmann::ordered_json out;
    out["version"] = m_version;
    nlohmann::json desktop = describe_desktop(app);
    for (const char* field : {"screen", "active_form", "active_window", "focus", "dialogs", "menu"})
        out[field] = nlohmann::ordered_json(std::move(desktop[field]));
    if (is_whole || m_tree_version > since)
        out["tree"] = m_tree;
    // Searches back from the newest change. With versions 2, 5, 5, 7 and a `since` of 5 only the
    // last entry is sent; with 4, the last three are.
    auto first = m_by_version.end();
    if (is_whole)
        first = m_by_version.begin();
    else
        while (first != m_by_version.begin() && std::prev(first)->version > since)
            --first;
    nlohmann::ordered_json changed = nlohmann::ordered_json::array();
    // The values are copied, not moved, since the next look compares against them.
    for (auto fields = first; fields != m_by_version.end(); ++fields)
        changed.push_back(nlohmann::ordered_json(fields->value));
    out["changed"] = std::move(changed);
    return out;
}

}  // namespace taviform
