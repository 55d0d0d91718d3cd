// PropertyPage: the base of a design-time property page: caption, size, selection, changed flag.
#pragma once

#include <functional>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/ui/static_widgets.h"

namespace taviform {

// A page derives from PropertyPage, holds its fields as members (with `this` as parent) and wires
// their events in its constructor, as a control does. The property-page frame hands it the
// selected controls (SelectionChanged) and asks it to write its fields back (ApplyChanges); the
// page reaches the controls only through their IDispatch.
//
// The page is a frame widget: while the property-page frame shows it, it sits in the frame's page
// area at the page's size.
class PropertyPage : public Frame {
public:
    PropertyPage(std::string name, Text caption, Twips width, Twips height);

    // The controls the frame handed over, in its order; the frame's first selected control first.
    const std::vector<com::ComPtr<com::IDispatch>>& selected_controls() const { return m_selected; }

    // Changed: set by the page when the developer edits a field; the frame enables its Apply
    // button while it is set and applies the page only then.
    bool is_changed() const { return m_is_changed; }
    void set_changed(bool changed);

    // A new selection: the fields are loaded from it and the page then counts as unchanged, since
    // loading fills the fields without the developer editing them. An empty selection only
    // releases the controls.
    void select(std::vector<com::ComPtr<com::IDispatch>> controls);
    // Writes the fields back (ApplyChanges) and clears the changed flag; a failure propagates and
    // leaves the page changed.
    void apply_changes();

    // Told of every change of the changed flag (the page site's status change).
    std::function<void(bool is_changed)> on_changed_flag;

protected:
    virtual void PropertyPage_SelectionChanged() = 0;
    virtual void PropertyPage_ApplyChanges() = 0;

    // The first selected control: the only one the pages read and write. Error 424 when the
    // frame handed none.
    com::IDispatch& first_control() const;

private:
    std::vector<com::ComPtr<com::IDispatch>> m_selected;
    bool m_is_changed = false;
    bool m_is_loading = false;
};

}  // namespace taviform
