// The text box: Change on real changes, key filtering through KeyPress, paste, description.
#include "platform/ui/text_box.h"

#include <nlohmann/json.hpp>

namespace taviform {

TextBox::TextBox(Widget* parent, std::string name, int16_t index)
    : Widget(parent, WidgetKind::TextBox, std::move(name), index)
{
    set_border_style(border_style::FixedSingle);
}

void TextBox::changed_if(bool is_changed)
{
    note_change();
    if (is_changed)
        raise(on_change);
}

void TextBox::set_text(TextView text) { changed_if(m_buffer.set_text(text)); }

void TextBox::set_sel_text(TextView text) { changed_if(m_buffer.replace_selection(text)); }

void TextBox::paste(TextView text)
{
    if (!m_is_locked)
        changed_if(m_buffer.replace_selection(text));
}

void TextBox::deliver_key_down(int16_t key_code, int16_t shift)
{
    if (on_key_down)
        on_key_down(key_code, shift);
    if (key_code != 0)
        changed_if(detail::edit_key_down(m_buffer, key_code, m_is_locked));
}

void TextBox::deliver_key_press(int16_t key_ascii)
{
    if (on_key_press)
        on_key_press(key_ascii);
    if (key_ascii != 0)
        changed_if(detail::edit_key_press(m_buffer, key_ascii, m_is_locked));
}

void TextBox::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["text"] = to_utf8(m_buffer.text());
    out["sel_start"] = m_buffer.sel_start();
    out["sel_length"] = m_buffer.sel_length();
    out["locked"] = m_is_locked;
    out["max_length"] = m_buffer.max_length();
    out["alignment"] = m_alignment;
    out["multi_line"] = m_is_multi_line;
    if (!m_placeholder.empty())
        out["placeholder"] = to_utf8(m_placeholder);
}

}  // namespace taviform
