// Command buttons and check boxes.
#include "platform/ui/buttons.h"

#include <nlohmann/json.hpp>

#include "common/automation_error.h"

namespace taviform {

// Turns keys and clicks into Click events for two widgets and describes their state as JSON. Both
// key handlers run the caller's on_key_down before acting. The button raises Click directly, while
// the check box sends user clicks, Space and assignments from code through set_value. A picture is
// described as rows of pixels, or as null when empty.
nlohmann::json detail::describe_picture(const Picture& picture)
{
    if (picture.is_empty())
        return nullptr;
    nlohmann::json rows = nlohmann::json::array();
    for (int y = 0; y < picture.height; ++y) {
        nlohmann::json row = nlohmann::json::array();
        for (int x = 0; x < picture.width; ++x)
            row.push_back(picture.pixel(x, y));
        rows.push_back(std::move(row));
    }
    return {{"width", picture.width}, {"height", picture.height}, {"pixels", std::move(rows)}};
}

CommandButton::CommandButton(Widget* parent, std::string name, int16_t index)
    : Widget(parent, WidgetKind::CommandButton, std::move(name), index)
{
    set_back_colour(system_colour::ButtonFace);
    set_fore_colour(system_colour::ButtonText);
}

void CommandButton::deliver_key_down(int16_t key_code, int16_t shift)
{
    if (on_key_down)
        on_key_down(key_code, shift);
    if (key_code == key::Space || key_code == key::Enter)
        raise(on_click);
}

void CommandButton::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["caption"] = to_utf8(m_caption);
    out["style"] = static_cast<int16_t>(m_style);
    out["picture"] = detail::describe_picture(m_picture);
    out["mask_colour"] = m_mask_colour;
    out["mask_colour_used"] = m_is_mask_colour_used;
    out["default"] = m_is_default;
    out["cancel"] = m_is_cancel;
}

CheckBox::CheckBox(Widget* parent, std::string name, int16_t index)
    : Widget(parent, WidgetKind::CheckBox, std::move(name), index)
{
    set_back_colour(system_colour::ButtonFace);
    set_fore_colour(system_colour::ButtonText);
}

void CheckBox::set_value(int16_t value)
{
    // Tested before anything is stored, so a refused value such as 3 leaves the old one in place
    // and raises no Click.
    if (value < 0 || value > 2)
        raise_error(error::InvalidPropertyValue);
    // A handler that assigns the same value again stops here and does not raise Click in a loop.
    if (value == m_value)
        return;
    // Stored before the event, so the handler already sees the new value.
    set_described(m_value, value);
    raise(on_click);
}

// A value of 1 becomes 0 and anything else becomes 1, so 2 goes to 1.
void CheckBox::deliver_click() { set_value(m_value == 1 ? 0 : 1); }

void CheckBox::deliver_key_down(int16_t key_code, int16_t shift)
{
    if (on_key_down)
        on_key_down(key_code, shift);
    // Enter does not toggle the box, though it does click a CommandButton.
    if (key_code == key::Space)
        deliver_click();
}

void CheckBox::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["caption"] = to_utf8(m_caption);
    out["value"] = m_value;
    out["alignment"] = m_alignment;
}

}  // namespace taviform
