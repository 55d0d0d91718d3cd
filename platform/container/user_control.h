// UserControl: the base of a control built from constituent widgets and sited in a container.
#pragma once

#include <optional>

#include "platform/container/control_site.h"
#include "platform/container/property_bag.h"
#include "platform/ui/widget.h"

namespace taviform {

// A control derives from UserControl, holds its constituent widgets as members (constructed with
// `this` as their parent) and wires their events in its constructor. The container creates it,
// sites it (set_site, and set_parent onto a form), then calls init_new() or read_properties()
// once, write_properties() whenever it saves.
//
// The control is one focus scope: UserControl_EnterFocus runs when the focus comes to one of its
// widgets from outside it, UserControl_ExitFocus when it leaves for a widget outside it.
class UserControl : public Widget {
public:
    // The widget's name starts as the class name; the host renames the instance it sites.
    explicit UserControl(std::string name, Widget* parent = nullptr);

    const std::string& class_name() const { return m_class_name; }

    void set_site(ControlSite* site) { m_site = site; }
    ControlSite* site() const { return m_site; }

    // Ambient properties and the extender, from the site (defaults without one).
    bool ambient_user_mode() const;
    Font ambient_font() const;
    std::optional<Text> extender_data_field() const;
    // PropertyChanged: tells the container that a property changed, by its name and dispatch
    // identifier, or by the row of the control's member table that holds both.
    void property_changed(TextView name, int32_t dispid);
    template<typename Row>
    void property_changed(const Row& member_row)
    {
        property_changed(member_row.name, member_row.dispid);
    }

    // Lifecycle calls made by the container.
    void init_new() { UserControl_InitProperties(); }
    void read_properties(const PropertyBag& bag) { UserControl_ReadProperties(bag); }
    void write_properties(PropertyBag& bag) { UserControl_WriteProperties(bag); }
    // Refresh: repaints the surface now (runs UserControl_Paint), answering a paint that waits.
    void refresh();

    // The size inside the border (ScaleWidth, ScaleHeight): a fixed-single border takes one pixel
    // on each side, two when the appearance is three-dimensional.
    Twips inner_width() const override;
    Twips inner_height() const override;
    Twips inner_left() const override;
    Twips inner_top() const override;

    // A control may take the focus itself, as one part: it is then the focused widget and hears
    // the keys, and its constituents never hold the focus.
    bool takes_focus() const { return m_takes_focus; }
    void set_takes_focus(bool takes) { m_takes_focus = takes; }
    bool can_focus() const override { return m_takes_focus; }

    bool is_focus_scope() const override { return true; }
    void focus_scope_entered() override { UserControl_EnterFocus(); }
    void focus_scope_exited() override { UserControl_ExitFocus(); }
    void describe(nlohmann::json& out) const override;

protected:
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(const PropertyBag& bag) { (void)bag; }
    virtual void UserControl_WriteProperties(PropertyBag& bag) { (void)bag; }
    // Resize runs for every change of the inner area: the size, the border or the appearance.
    virtual void UserControl_Resize() {}
    // Paint runs when the toolkit asks for it (shown, resized, uncovered) and on refresh().
    virtual void UserControl_Paint() {}
    virtual void UserControl_EnterFocus() {}
    virtual void UserControl_ExitFocus() {}

    void place_changed(bool size_changed) override;

private:
    Twips border_twips_x() const;
    Twips border_twips_y() const;

    std::string m_class_name;
    ControlSite* m_site = nullptr;
    bool m_takes_focus = false;
};

}  // namespace taviform
