// TextBox: a one-line (or multi-line) text entry widget.
#pragma once

#include "platform/ui/edit_buffer.h"
#include "platform/ui/widget.h"

namespace taviform {

// Setting the text to a different text raises Change before the set returns; the same text does
// not. A typed character meets KeyPress first (the handler may replace it; 0 cancels it), then the
// key filter, then replaces the selection, respecting Locked and MaxLength; Backspace deletes. A
// paste replaces the selection in one change with no key events, through the same key filter.
// Every edit (a typed character, a deletion, a cut, a paste, an undo) is one change of the text
// and raises Change once; the editing keys are edit_key_down's. The mouse places the caret and
// selects: a press, a drag, Shift with a press, a double-click on a word.
class TextBox : public Widget {
public:
    TextBox(Widget* parent, std::string name, int16_t index = -1);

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
    void set_sel_text(TextView text);
    bool is_locked() const { return m_is_locked; }
    void set_locked(bool locked) { set_described(m_is_locked, locked); }
    // 0: no limit. Error 380 when negative.
    int32_t max_length() const { return m_buffer.max_length(); }
    void set_max_length(int32_t max_length)
    {
        m_buffer.set_max_length(max_length);
        note_change();
    }

    // The hint shown, grey, while the text is empty; described only when there is one.
    const Text& placeholder() const { return m_placeholder; }
    void set_placeholder(Text placeholder) { set_described(m_placeholder, std::move(placeholder)); }

    // Design settings the controls only read.
    int16_t alignment() const { return m_alignment; }
    void set_alignment(int16_t alignment) { set_described(m_alignment, alignment); }
    bool is_multi_line() const { return m_is_multi_line; }
    void set_multi_line(bool multi_line) { set_described(m_is_multi_line, multi_line); }
    int16_t scroll_bars() const { return m_scroll_bars; }
    void set_scroll_bars(int16_t scroll_bars) { m_scroll_bars = scroll_bars; }

    // A paste (no key events; nothing when locked).
    void paste(TextView text);
    // The press of the click that brings the focus leaves the caret where the focus entry put it;
    // a drag from it still selects.
    void keep_entry_placement() { m_is_entry_press = true; }

    Handler on_change;
    // What the box takes of each typed or pasted character, after KeyPress (0 refuses it).
    detail::CharacterFilter key_filter;

    bool can_focus() const override { return true; }
    void deliver_key_down(int16_t key_code, int16_t shift) override;
    void deliver_key_press(int16_t key_ascii) override;
    void deliver_mouse_down(int16_t button, int16_t shift, Twips x, Twips y) override;
    void deliver_mouse_move(int16_t button, int16_t shift, Twips x, Twips y) override;
    void deliver_mouse_up(int16_t button, int16_t shift, Twips x, Twips y) override;
    void deliver_dbl_click() override;
    void describe(nlohmann::json& out) const override;

private:
    // After an edit of the buffer (the text, the selection or both): Change when the text changed.
    void changed_if(bool is_changed);
    // The character boundary nearest x twips from the box's left edge.
    int32_t position_at(Twips x) const;

    detail::EditBuffer m_buffer;
    bool m_is_dragging = false;
    bool m_is_entry_press = false;
    // Where the left button went down, and whether that press placed the caret.
    int32_t m_press_position = 0;
    bool m_is_press_placed = false;
    bool m_is_locked = false;
    int16_t m_alignment = 0;
    bool m_is_multi_line = false;
    int16_t m_scroll_bars = 0;
    Text m_placeholder;
};

}  // namespace taviform
