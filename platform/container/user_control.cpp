// The UserControl base: site access, border and inner size, resize and focus hooks.
#include "platform/container/user_control.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/ui/desktop.h"

namespace taviform {

// Works out a control's ambient values, border and inner area on demand from the site, the
// widget's style and the screen, caching none of them. Without a site, the ambient getters fall
// back to defaults and property_changed does nothing. Painting reaches UserControl_Paint by the
// on_paint hook or by refresh(), resizing reaches UserControl_Resize through place_changed.
UserControl::UserControl(std::string name, Widget* parent)
    : Widget(parent, WidgetKind::UserControl, name), m_class_name(std::move(name))
{
    set_back_colour(system_colour::ButtonFace);
    set_fore_colour(system_colour::ButtonText);
    // The virtual call is resolved when a paint runs, so a derived control's override is reached
    // although the hook is set in the base constructor.
    on_paint = [this] { UserControl_Paint(); };
}

void UserControl::refresh()
{
    // Dropped before painting, so a waiting request does not paint the same surface again.
    drop_paint_request();
    UserControl_Paint();
}

bool UserControl::ambient_user_mode() const { return m_site ? m_site->ambient_user_mode() : true; }

Font UserControl::ambient_font() const { return m_site ? m_site->ambient_font() : Font{}; }

std::optional<Text> UserControl::extender_data_field() const
{
    return m_site ? m_site->extender_data_field() : std::nullopt;
}

void UserControl::property_changed(TextView name, int32_t dispid)
{
    if (m_site)
        m_site->property_changed(name, dispid);
}

Twips UserControl::border_twips_x() const
{
    if (border_style() == border_style::None)
        return 0;
    // At 15 twips per pixel a flat border takes 15 on each side, a three-dimensional one 30.
    return (appearance() == 1 ? 2 : 1) * desktop().screen().twips_per_pixel_x;
}

Twips UserControl::border_twips_y() const
{
    if (border_style() == border_style::None)
        return 0;
    return (appearance() == 1 ? 2 : 1) * desktop().screen().twips_per_pixel_y;
}

// Clamped because borders can exceed the control: width 40 less 2 * 30 gives 0, not -20.
Twips UserControl::inner_width() const { return std::max<Twips>(0, width() - 2 * border_twips_x()); }
Twips UserControl::inner_height() const { return std::max<Twips>(0, height() - 2 * border_twips_y()); }
Twips UserControl::inner_left() const { return border_twips_x(); }
Twips UserControl::inner_top() const { return border_twips_y(); }

void UserControl::place_changed(bool size_changed)
{
    if (size_changed)
        UserControl_Resize();
}

void UserControl::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["class"] = m_class_name;
    out["inner_width"] = inner_width();
    out["inner_height"] = inner_height();
    out["inner_left"] = inner_left();
    out["inner_top"] = inner_top();
}

}  // namespace taviform
