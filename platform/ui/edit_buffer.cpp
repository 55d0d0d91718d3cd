// The editing rules of text boxes and editable combo boxes.
#include "platform/ui/edit_buffer.h"

#include <algorithm>

#include "common/automation_error.h"
#include "platform/ui/types.h"

namespace taviform::detail {

// The maximum length limits what the user types and pastes, never a text set by code.
bool EditBuffer::set_text(TextView text)
{
    // An equal text returns before the selection is touched, so setting the same text again keeps
    // the cursor where it is.
    if (text == m_text)
        return false;
    m_text = Text(text);
    m_sel_start = 0;
    m_sel_length = 0;
    return true;
}

void EditBuffer::set_sel_start(int32_t start)
{
    if (start < 0)
        raise_error(error::InvalidPropertyValue);
    m_sel_start = std::min(start, length());
    m_sel_length = 0;
}

void EditBuffer::set_sel_length(int32_t selection_length)
{
    if (selection_length < 0)
        raise_error(error::InvalidPropertyValue);
    // Keeps start + length within the text, which sel_text and replace_selection rely on. With 5
    // units and the start at 3, a request for 10 selects 2. Set the start first, since
    // set_sel_start empties the selection.
    m_sel_length = std::min(selection_length, length() - m_sel_start);
}

void EditBuffer::set_max_length(int32_t max_length)
{
    if (max_length < 0)
        raise_error(error::InvalidPropertyValue);
    m_max_length = max_length;
}

bool EditBuffer::replace_selection(TextView text)
{
    if (m_max_length > 0) {
        // The selected units make way, so they count as room: limit 10, length 8 and 3 selected
        // leave 10 - (8 - 3) = 5. A text already over the limit would give a negative number,
        // hence the floor of 0.
        int32_t room = std::max(0, m_max_length - (length() - m_sel_length));
        if (text.size() > static_cast<size_t>(room))
            text = text.substr(0, static_cast<size_t>(room));
    }
    // In place, comparing only the selection: a key costs what it changes, not the whole text.
    const auto start = static_cast<size_t>(m_sel_start);
    const auto selected = static_cast<size_t>(m_sel_length);
    const bool changed = TextView(m_text).substr(start, selected) != text;
    if (changed)
        m_text.replace(start, selected, text);
    // The cursor moves past the insertion even when the same characters were typed over themselves
    // and the result is false.
    m_sel_start += static_cast<int32_t>(text.size());
    m_sel_length = 0;
    return changed;
}

bool EditBuffer::delete_backward()
{
    if (m_sel_length == 0) {
        if (m_sel_start == 0)
            return false;
        // With nothing selected, the unit before the cursor becomes the selection, so one path
        // does the deleting.
        --m_sel_start;
        m_sel_length = 1;
    }
    return replace_selection({});
}

bool EditBuffer::delete_forward()
{
    if (m_sel_length == 0) {
        if (m_sel_start == length())
            return false;
        m_sel_length = 1;
    }
    return replace_selection({});
}

void EditBuffer::move_cursor(int32_t position)
{
    // Callers may pass one step too far: Left at the start asks for -1 and stays at 0.
    m_sel_start = std::clamp(position, 0, length());
    m_sel_length = 0;
}

bool edit_key_down(EditBuffer& buffer, int16_t key_code, bool is_locked)
{
    int32_t start = buffer.sel_start();
    int32_t end = start + buffer.sel_length();
    switch (key_code) {
    // With a selection, Left and Right only collapse it to its near edge: units 1 to 3 selected
    // put the cursor at 1 or 3, not 0 or 4.
    case key::Left: buffer.move_cursor(buffer.sel_length() > 0 ? start : start - 1); return false;
    case key::Right: buffer.move_cursor(buffer.sel_length() > 0 ? end : end + 1); return false;
    case key::Home: buffer.move_cursor(0); return false;
    case key::End: buffer.move_cursor(buffer.length()); return false;
    case key::Delete: return !is_locked && buffer.delete_forward();
    default: return false;
    }
}

bool edit_key_press(EditBuffer& buffer, int16_t key_ascii, bool is_locked)
{
    if (is_locked)
        return false;
    // Tested before the check for characters below a blank, which would swallow it.
    if (key_ascii == key::Backspace)
        return buffer.delete_backward();
    // Negative key values become units from 0x8000 up, so they count as characters and not as
    // control codes.
    auto unit = static_cast<char16_t>(static_cast<uint16_t>(key_ascii));
    if (unit < u' ')
        return false;
    return buffer.replace_selection(TextView(&unit, 1));
}

}  // namespace taviform::detail
