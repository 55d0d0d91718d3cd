// ComboBox: an editable text field with a drop-down list, or a drop-down list only.
#pragma once

#include "platform/ui/edit_buffer.h"
#include "platform/ui/list_box.h"

namespace taviform {

enum class ComboStyle : int16_t { DropDownCombo = 0, DropDownList = 2 };

// Editable style: the text is edited like a text box's (Change on each change of the text,
// KeyPress first for typed keys); choosing an item writes its text and raises Click, not Change.
// Drop-down list style: the text is always the current item's; setting a text no item equals
// fails with error 383; the arrow keys move the current item.
class ComboBox : public ItemListWidget {
public:
    ComboBox(Widget* parent, std::string name, ComboStyle style = ComboStyle::DropDownCombo,
             int16_t index = -1);

    ComboStyle style() const { return m_style; }
    const Text& text() const { return m_buffer.text(); }
    void set_text(TextView text);
    int32_t sel_start() const { return m_buffer.sel_start(); }
    void set_sel_start(int32_t start)
    {
        m_buffer.set_sel_start(start);
        note_change();
    }
    int32_t sel_length() const { return m_buffer.sel_length(); }
    void set_sel_length(int32_t length)
    {
        m_buffer.set_sel_length(length);
        note_change();
    }
    Text sel_text() const { return m_buffer.sel_text(); }
    bool is_locked() const { return m_is_locked; }
    void set_locked(bool locked) { set_described(m_is_locked, locked); }

    // Selects the item (its text becomes the text) and raises Click when the index changed.
    void set_list_index(int16_t index);

    // The drop-down list: open while the user picks; the snapshot shows it.
    bool is_dropped_down() const { return m_is_dropped_down; }
    void set_dropped_down(bool dropped) { set_described(m_is_dropped_down, dropped); }
    // The user picks an item from the drop-down list (the list closes).
    void choose_item(int16_t index);
    void paste(TextView text);

    Handler on_change;

    bool can_focus() const override { return true; }
    void deliver_key_down(int16_t key_code, int16_t shift) override;
    void deliver_key_press(int16_t key_ascii) override;
    void describe(nlohmann::json& out) const override;

protected:
    // A drop-down list shows what is left current, none when its item went.
    void items_removed() override;

private:
    // After an edit of the buffer (the text, the selection or both): Change when the text changed.
    void changed_if(bool is_changed);
    void show_current_item();

    ComboStyle m_style;
    detail::EditBuffer m_buffer;
    bool m_is_locked = false;
    bool m_is_dropped_down = false;
};

}  // namespace taviform
