// Labels, frames, images and shapes.
#include "platform/ui/static_widgets.h"

#include <nlohmann/json.hpp>

namespace taviform {

// Each constructor passes its arguments to Widget with the matching kind, and each describe lets
// Widget write the common fields before adding its own to the same JSON object. Labels and frames
// replace Widget's starting colours with those of a button face, while images and shapes keep
// them.
Label::Label(Widget* parent, std::string name, int16_t index)
    : Widget(parent, WidgetKind::Label, std::move(name), index)
{
    set_back_colour(system_colour::ButtonFace);
    set_fore_colour(system_colour::ButtonText);
}

void Label::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["caption"] = to_utf8(m_caption);
    out["alignment"] = m_alignment;
}

Frame::Frame(Widget* parent, std::string name, int16_t index)
    : Widget(parent, WidgetKind::Frame, std::move(name), index)
{
    set_back_colour(system_colour::ButtonFace);
    set_fore_colour(system_colour::ButtonText);
}

void Frame::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["caption"] = to_utf8(m_caption);
}

Image::Image(Widget* parent, std::string name, int16_t index)
    : Widget(parent, WidgetKind::Image, std::move(name), index)
{
}

void Image::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["picture"] = detail::describe_picture(m_picture);
    out["stretch"] = m_is_stretch;
}

Shape::Shape(Widget* parent, std::string name, int16_t index)
    : Widget(parent, WidgetKind::Shape, std::move(name), index)
{
}

void Shape::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["shape"] = m_shape;
    out["border_colour"] = m_border_colour;
    // The colour goes out twice: as it was set, which may be a system colour, and as
    // resolve_colour turns it into one to draw with.
    out["border_rgb"] = resolve_colour(m_border_colour);
    out["border_width"] = m_border_width;
}

}  // namespace taviform
