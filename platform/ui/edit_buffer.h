// EditBuffer: the text, selection and maximum length shared by text boxes and editable combo boxes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "common/text.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/edit_history.h"

namespace taviform::detail {

// What a box lets through of a typed or pasted character: the handler may replace the UTF-16
// unit it is given, or refuse it with 0.
using CharacterFilter = std::function<void(int16_t& key_ascii)>;

// Characters below a blank and DEL (what Ctrl+Backspace types) are keys, not text.
constexpr bool is_typed_character(char16_t unit) { return unit >= u' ' && unit != u'\x7f'; }

// The editing rules without events: the owning widget raises Change when an operation reports
// that the text changed. Positions count UTF-16 units. The selection runs from its anchor to the
// caret, which Shift with the arrows and the mouse move; SelStart is the lower end.
//
// The user's edits keep the caret and the selection on character boundaries (grapheme clusters)
// and never split a surrogate pair; code may set any position, and any text, which is kept as it
// is. Each user edit is one change, kept for undo; a change made by code clears the undo history.
class EditBuffer {
public:
    const Text& text() const { return m_text; }
    int32_t sel_start() const { return std::min(m_anchor, m_caret); }
    int32_t sel_length() const { return std::max(m_anchor, m_caret) - sel_start(); }
    int32_t sel_end() const { return std::max(m_anchor, m_caret); }
    int32_t caret() const { return m_caret; }
    Text sel_text() const { return m_text.substr(static_cast<size_t>(sel_start()), static_cast<size_t>(sel_length())); }
    int32_t max_length() const { return m_max_length; }
    int32_t length() const { return static_cast<int32_t>(m_text.size()); }

    // The whole text, whatever the maximum length; the cursor goes to the start. True when changed.
    bool set_text(TextView text);
    // Error 380 when negative; a start beyond the end goes to the end; the selection empties.
    void set_sel_start(int32_t start);
    // Error 380 when negative; the selection stops at the end of the text.
    void set_sel_length(int32_t length);
    // Error 380 when negative. An existing longer text is kept; the limit applies to new input.
    void set_max_length(int32_t max_length);
    // SelText set by code: replaces the selection by as much of the text as the maximum length
    // lets in; the cursor follows the insertion. True when the text changed.
    bool replace_selection(TextView text);

    // The user's edits; each returns true when the text changed.
    // One typed UTF-16 unit, after the filter: a high surrogate waits for its low half, so the
    // pair goes in whole or not at all. A character that does not fit the maximum length whole
    // is refused.
    bool type(char16_t unit);
    // Replaces the selection by what the filter lets through of the text, cut to the maximum
    // length on a character boundary.
    bool paste(TextView text, const CharacterFilter& filter);
    // Backspace: the selection, or the code point before the caret (so an accent can be typed
    // again); by word: back to the start of the word.
    enum class Unit { Character, Word };
    bool delete_backward(Unit unit);
    // Delete: the selection, or the character after the caret; by word: up to the next word.
    bool delete_forward(Unit unit);
    // Removes the selection (a cut, once the caller has copied it).
    bool delete_selection();
    bool undo();
    bool redo();

    // Moves the caret; Extend keeps the anchor (a selection grows or shrinks), Move empties it.
    enum class Selecting { Move, Extend };
    void move_caret(int32_t position, Selecting selecting);
    void select(int32_t anchor, int32_t caret);

private:
    EditState state() const { return {m_text, m_anchor, m_caret}; }
    void restore(EditState state);
    // The room the maximum length leaves when the selection is replaced (no limit: the text's size).
    size_t room_for(size_t wanted) const;
    // Replaces [start, end) by inserted, widened to whole code points, as one user edit.
    bool edit(int32_t start, int32_t end, TextView inserted, EditKind kind);

    Text m_text;
    int32_t m_anchor = 0;
    int32_t m_caret = 0;
    int32_t m_max_length = 0;  // 0: no limit
    char16_t m_pending_high = 0;
    EditHistory m_history;
};

// What the editing keys reach beyond the buffer.
struct EditContext {
    bool is_locked = false;
    Clipboard& clipboard;
    const CharacterFilter& filter;
};

// The editing keys shared by text boxes and editable combo boxes, after the key events ran:
// arrows, Home and End (Shift selects, Ctrl goes by word), Delete and Ctrl+Backspace, Ctrl+A,
// the clipboard keys (Ctrl+C/X/V, Ctrl+Insert, Shift+Delete, Shift+Insert) and undo (Ctrl+Z,
// Ctrl+Y, Ctrl+Shift+Z). True when the text changed; a locked buffer moves, selects and copies.
bool edit_key_down(EditBuffer& buffer, int16_t key_code, int16_t shift, const EditContext& context);
// Backspace deletes, other characters below a blank are ignored, the rest replace the selection.
bool edit_key_press(EditBuffer& buffer, int16_t key_ascii, bool is_locked);

}  // namespace taviform::detail
