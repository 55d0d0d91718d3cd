// EditBuffer: the text, selection and maximum length shared by text boxes and editable combo boxes.
#pragma once

#include <cstdint>

#include "common/text.h"

namespace taviform::detail {

// The editing rules without events: the owning widget raises Change when an operation reports
// that the text changed. Positions count UTF-16 units.
class EditBuffer {
public:
    const Text& text() const { return m_text; }
    int32_t sel_start() const { return m_sel_start; }
    int32_t sel_length() const { return m_sel_length; }
    Text sel_text() const { return m_text.substr(static_cast<size_t>(m_sel_start), static_cast<size_t>(m_sel_length)); }
    int32_t max_length() const { return m_max_length; }
    int32_t length() const { return static_cast<int32_t>(m_text.size()); }

    // The whole text, cut to the maximum length; the cursor goes to the start. True when changed.
    bool set_text(TextView text);
    // Error 380 when negative; a start beyond the end goes to the end; the selection empties.
    void set_sel_start(int32_t start);
    // Error 380 when negative; the selection stops at the end of the text.
    void set_sel_length(int32_t length);
    // Error 380 when negative. An existing longer text is kept; the limit applies to new input.
    void set_max_length(int32_t max_length);
    // Replaces the selection by as much of the text as the maximum length lets in; the cursor
    // follows the insertion. True when the text changed.
    bool replace_selection(TextView text);
    // Backspace: the selection, or the character before the cursor. True when the text changed.
    bool delete_backward();
    // Delete: the selection, or the character after the cursor. True when the text changed.
    bool delete_forward();
    // Cursor keys, Home and End: the cursor moves and the selection empties.
    void move_cursor(int32_t position);

private:
    Text m_text;
    int32_t m_sel_start = 0;
    int32_t m_sel_length = 0;
    int32_t m_max_length = 0;  // 0: no limit
};

// The editing keys shared by text boxes and editable combo boxes, after the key events ran. Both
// return true when the text changed; a locked buffer only moves the cursor.
bool edit_key_down(EditBuffer& buffer, int16_t key_code, bool is_locked);
// Backspace deletes, other characters below a blank are ignored, the rest replace the selection.
bool edit_key_press(EditBuffer& buffer, int16_t key_ascii, bool is_locked);

}  // namespace taviform::detail
