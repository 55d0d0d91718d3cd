// The combo box: an edit buffer and an item list, in the editable or the drop-down-list style.
#include "platform/ui/combo_box.h"

#include <nlohmann/json.hpp>

#include "common/automation_error.h"
#include "platform/ui/desktop.h"

namespace taviform {

namespace {
// Keeps the edit buffer and the list's current item in step for both combo styles. Choosing an
// item, by code, arrow key, typed character or pick, goes through show_current_item, which writes
// the buffer directly and so raises no Change. Edits of the text go through changed_if, which
// does. Only the editable style lets keys or a paste alter the buffer.
inline constexpr int32_t text_read_only_error = 383;
}

ComboBox::ComboBox(Widget* parent, std::string name, ComboStyle style, int16_t index)
    : ItemListWidget(parent, WidgetKind::ComboBox, std::move(name), index), m_style(style)
{
    set_border_style(border_style::FixedSingle);
}

void ComboBox::changed_if(bool is_changed)
{
    // Noted even when the text is the same, since the edit may have moved only the selection.
    note_change();
    if (is_changed)
        raise(on_change);
}

void ComboBox::set_text(TextView text)
{
    if (m_style == ComboStyle::DropDownList) {
        // In the list style a text is a way to select: the matching item becomes current, and
        // Click follows if the index changed.
        int16_t index = m_list.find_exact(-1, text);
        if (index < 0)
            raise_error(text_read_only_error);
        set_list_index(index);
        return;
    }
    changed_if(m_buffer.set_text(text));
}

void ComboBox::show_current_item()
{
    m_buffer.set_text(m_list.text(m_list.current()));
    m_buffer.set_sel_start(0);
    m_buffer.set_sel_length(m_buffer.length());
    note_change();
}

void ComboBox::items_removed()
{
    // The editable style keeps its text when items go, as that text need not belong to an item.
    if (m_style == ComboStyle::DropDownList)
        show_current_item();
}

void ComboBox::set_list_index(int16_t index)
{
    bool changed = m_list.set_current(index);
    // Runs even for an unchanged index: selecting item 2 again after its text was edited restores
    // the item's text, without Click.
    show_current_item();
    if (changed)
        raise(on_click);
}

void ComboBox::choose_item(int16_t index)
{
    // Closed before the range check, so a pick outside the items still closes the list, and a
    // Click handler finds it closed.
    set_dropped_down(false);
    if (index < 0 || index >= m_list.count())
        return;
    m_list.set_current(index);
    show_current_item();
    // Unlike set_list_index, a pick raises Click even when the item was already current.
    raise(on_click);
}

void ComboBox::paste(TextView text)
{
    if (m_style == ComboStyle::DropDownCombo && !m_is_locked)
        changed_if(m_buffer.paste(text, {}));
}

void ComboBox::deliver_key_down(int16_t key_code, int16_t shift)
{
    if (on_key_down)
        on_key_down(key_code, shift);
    int16_t current = m_list.current();
    // From -1, Down selects item 0. At the last item, Down falls through to the edit keys in the
    // editable style and does nothing in the list style.
    if (key_code == key::Down && current + 1 < m_list.count())
        set_list_index(static_cast<int16_t>(current + 1));
    else if (key_code == key::Up && current > 0)
        set_list_index(static_cast<int16_t>(current - 1));
    else if (m_style == ComboStyle::DropDownCombo && key_code != 0)
        changed_if(detail::edit_key_down(m_buffer, key_code, shift,
                                         {m_is_locked, desktop().clipboard(), {}}));
}

void ComboBox::deliver_key_press(int16_t key_ascii)
{
    if (on_key_press)
        on_key_press(key_ascii);
    // The handler runs first; a code of 0 after it neither edits nor selects.
    if (key_ascii == 0)
        return;
    if (m_style == ComboStyle::DropDownCombo) {
        changed_if(detail::edit_key_press(m_buffer, key_ascii, m_is_locked));
        return;
    }
    // A drop-down list jumps to the next item that begins with the typed character.
    if (const int16_t found = m_list.find_typed(key_ascii); found >= 0)
        set_list_index(found);
}

void ComboBox::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["style"] = static_cast<int16_t>(m_style);
    out["text"] = to_utf8(m_buffer.text());
    out["sel_start"] = m_buffer.sel_start();
    out["sel_length"] = m_buffer.sel_length();
    out["locked"] = m_is_locked;
    describe_list(out);
    out["dropped_down"] = m_is_dropped_down;
}

}  // namespace taviform
