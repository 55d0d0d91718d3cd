// The text box: Change on real changes, key filtering through KeyPress and the key filter, paste,
// the mouse's caret and selection, description.
#include "platform/ui/text_box.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/ui/desktop.h"
#include "platform/ui/text_boundaries.h"
#include "platform/ui/text_layout.h"

namespace taviform {

TextBox::TextBox(Widget* parent, std::string name, int16_t index)
    : Widget(parent, WidgetKind::TextBox, std::move(name), index)
{
    set_border_style(border_style::FixedSingle);
}

// The buffer edits of this class that can alter the text end here with the buffer's verdict on
// whether it did. The change is noted even when the text stayed the same, because the caret or
// selection may have moved, and it is noted before Change is raised, so a handler finds the box
// already marked.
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
    // Only user input respects the lock: set_text and set_sel_text do not test it, so program code
    // can still change a locked box.
    if (!m_is_locked)
        changed_if(m_buffer.paste(text, key_filter));
}

void TextBox::deliver_key_down(int16_t key_code, int16_t shift)
{
    if (on_key_down)
        on_key_down(key_code, shift);
    // The handler gets key_code by reference; setting it to 0 cancels the editing action below.
    if (key_code == 0)
        return;
    const detail::EditContext context{m_is_locked, desktop().clipboard(), key_filter};
    changed_if(detail::edit_key_down(m_buffer, key_code, shift, context));
}

void TextBox::deliver_key_press(int16_t key_ascii)
{
    if (on_key_press)
        on_key_press(key_ascii);
    if (key_ascii != 0 && key_filter)
        key_filter(key_ascii);
    // Tested again because the filter, like the handler before it, may have set the character to
    // 0.
    if (key_ascii != 0)
        changed_if(detail::edit_key_press(m_buffer, key_ascii, m_is_locked));
}

int32_t TextBox::position_at(Twips x) const
{
    return detail::position_at_offset(m_buffer.text(), x, detail::character_width(font()));
}

void TextBox::deliver_mouse_down(int16_t button, int16_t shift, Twips x, Twips y)
{
    // The exchange uses up the flag on the next press of any button, so it spares the caret once
    // at most.
    const bool keeps_placement = std::exchange(m_is_entry_press, false);
    if (button == mouse_button::Left) {
        m_is_dragging = true;
        // Kept even when the caret stays where the focus entry put it, since a drag from this
        // press needs its starting point.
        m_press_position = position_at(x);
        m_is_press_placed = !keeps_placement;
        if (m_is_press_placed) {
            const bool is_extending = (shift & shift_mask::Shift) != 0;
            m_buffer.move_caret(m_press_position, is_extending ? detail::EditBuffer::Selecting::Extend
                                                               : detail::EditBuffer::Selecting::Move);
            note_change();
        }
    }
    // The handler is raised last and so sees the caret already moved.
    Widget::deliver_mouse_down(button, shift, x, y);
}

void TextBox::deliver_mouse_move(int16_t button, int16_t shift, Twips x, Twips y)
{
    // Here button is tested as a mask, so the drag goes on while another button is held as well.
    if (m_is_dragging && (button & mouse_button::Left) != 0) {
        // A drag from the press that brought the focus selects from where it was pressed.
        if (m_is_press_placed)
            m_buffer.move_caret(position_at(x), detail::EditBuffer::Selecting::Extend);
        else
            m_buffer.select(m_press_position, position_at(x));
        // The first move has selected from the press, so later moves of this drag only extend.
        m_is_press_placed = true;
        note_change();
    }
    Widget::deliver_mouse_move(button, shift, x, y);
}

void TextBox::deliver_mouse_up(int16_t button, int16_t shift, Twips x, Twips y)
{
    m_is_dragging = false;
    Widget::deliver_mouse_up(button, shift, x, y);
}

void TextBox::deliver_dbl_click()
{
    // A double-click carries no coordinates, so the word is looked up at the caret.
    const detail::Span word = detail::word_at(m_buffer.text(), m_buffer.caret());
    m_buffer.select(word.start, word.end);
    note_change();
    Widget::deliver_dbl_click();
}

void TextBox::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["text"] = to_utf8(m_buffer.text());
    out["sel_start"] = m_buffer.sel_start();
    out["sel_length"] = m_buffer.sel_length();
    // The caret counts UTF-16 units, while the text above goes out as UTF-8: after a precomposed
    // "é" the caret is 1, though the text has two bytes.
    out["caret"] = m_buffer.caret();
    out["locked"] = m_is_locked;
    out["max_length"] = m_buffer.max_length();
    out["alignment"] = m_alignment;
    out["multi_line"] = m_is_multi_line;
    if (!m_placeholder.empty())
        out["placeholder"] = to_utf8(m_placeholder);
}

}  // namespace taviform
