// TextBox: a one-line (or multi-line) text entry widget.
#pragma once

#include "platform/ui/edit_buffer.h"
#include "platform/ui/widget.h"

namespace taviform {

// Setting the text to a different text raises Change before the set returns; the same text does
// not. A typed character meets KeyPress first (the handler may replace it; 0 cancels it), then
// replaces the selection, respecting Locked and MaxLength; Backspace deletes. A paste replaces the
// selection in one change with no key events.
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

    // A paste from the clipboard (no key events; nothing when locked).
    void paste(TextView text);

    Handler on_change;

    bool can_focus() const override { return true; }
    void deliver_key_down(int16_t key_code, int16_t shift) override;
    void deliver_key_press(int16_t key_ascii) override;
    void describe(nlohmann::json& out) const override;

private:
    // After an edit of the buffer (the text, the selection or both): Change when the text changed.
    void changed_if(bool is_changed);

    detail::EditBuffer m_buffer;
    bool m_is_locked = false;
    int16_t m_alignment = 0;
    bool m_is_multi_line = false;
    int16_t m_scroll_bars = 0;
    Text m_placeholder;
};

}  // namespace taviform
