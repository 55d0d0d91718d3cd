// The editing rules of text boxes and editable combo boxes.
#include "platform/ui/edit_buffer.h"

#include <unicode/utf16.h>

#include <algorithm>

#include "common/automation_error.h"
#include "platform/ui/text_boundaries.h"
#include "platform/ui/types.h"

namespace taviform::detail {
namespace {

// Turns editing keys into changes of a text with an anchor and a caret. edit_key_down and
// edit_key_press pick a buffer operation; typing, pasting and deleting end in edit, which records
// the undo step, while set_text and replace_selection write the text directly and clear the
// history. A true result means that the text changed, and it is passed up to the caller; moving,
// selecting and copying give false. A high surrogate waits in the buffer for its low half, and
// moving the caret, pasting or undoing in between drops it.
bool is_high_surrogate(char16_t unit) { return U16_IS_LEAD(unit); }
bool is_low_surrogate(char16_t unit) { return U16_IS_TRAIL(unit); }

// What the filter lets through of a pasted text, code point by code point: a pair goes through
// whole or not at all, and a lone surrogate that arrived in the text is kept as it came.
Text filtered(TextView text, const CharacterFilter& filter)
{
    // Gives the filter one unit, which it may rewrite through the reference. Zero means refused,
    // and so does a result that is no typed character: a tab or line break in the pasted text is
    // dropped here even when the filter leaves it alone.
    const auto pass = [&](char16_t unit) -> char16_t {
        auto key = static_cast<int16_t>(unit);
        if (filter)
            filter(key);
        const auto result = static_cast<char16_t>(key);
        return is_typed_character(result) ? result : u'\0';
    };
    Text out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (is_high_surrogate(text[i]) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            // Both halves go through the filter before either is judged, so it is called twice for
            // a pair.
            const char16_t high = pass(text[i]);
            const char16_t low = pass(text[i + 1]);
            if (is_high_surrogate(high) && is_low_surrogate(low))
                out.append({high, low});
            // The low half is used up whether or not the pair was kept; otherwise the next turn
            // would take it for a lone surrogate.
            ++i;
        } else if (const char16_t unit = pass(text[i]); unit != 0) {
            out.push_back(unit);
        }
    }
    return out;
}

}  // namespace

// The maximum length limits what the user types and pastes, never a text set by code.
bool EditBuffer::set_text(TextView text)
{
    // Cleared before the comparison, so setting the same text again also ends the undo history,
    // though it leaves the selection where it was.
    m_history.clear();
    m_pending_high = 0;
    if (text == m_text)
        return false;
    m_text = Text(text);
    m_anchor = 0;
    m_caret = 0;
    return true;
}

void EditBuffer::set_sel_start(int32_t start)
{
    if (start < 0)
        raise_error(error::InvalidPropertyValue);
    m_anchor = m_caret = std::min(start, length());
}

void EditBuffer::set_sel_length(int32_t selection_length)
{
    if (selection_length < 0)
        raise_error(error::InvalidPropertyValue);
    const int32_t start = sel_start();
    m_anchor = start;
    // The length is cut before it is added, so a huge value cannot overflow: with 10 units and a
    // start of 7, a length of 5 becomes 3 and the caret stops at 10.
    m_caret = start + std::min(selection_length, length() - start);
}

void EditBuffer::set_max_length(int32_t max_length)
{
    if (max_length < 0)
        raise_error(error::InvalidPropertyValue);
    m_max_length = max_length;
}

size_t EditBuffer::room_for(size_t wanted) const
{
    if (m_max_length == 0)
        return wanted;
    // The selection counts as room because it is about to be replaced. A text may be longer than
    // its limit: limit 5, length 8 and 1 selected give 5 - 7 = -2, held at 0 because a negative
    // number would turn huge as size_t.
    return static_cast<size_t>(std::max(0, m_max_length - (length() - sel_length())));
}

bool EditBuffer::replace_selection(TextView text)
{
    m_history.clear();
    const size_t room = room_for(text.size());
    // Counts plain UTF-16 units; unlike paste, it looks for no character boundary.
    if (text.size() > room)
        text = text.substr(0, room);
    // In place, comparing only the selection: a key costs what it changes, not the whole text.
    const auto start = static_cast<size_t>(sel_start());
    const auto selected = static_cast<size_t>(sel_length());
    const bool changed = TextView(m_text).substr(start, selected) != text;
    if (changed)
        m_text.replace(start, selected, text);
    m_anchor = m_caret = static_cast<int32_t>(start + text.size());
    return changed;
}

bool EditBuffer::edit(int32_t start, int32_t end, TextView inserted, EditKind kind)
{
    // Code may have left the selection inside a surrogate pair. In an "a" followed by a pair, the
    // range [2, 3) widens to [1, 3), so the edit leaves no half behind.
    start = code_point_floor(m_text, start);
    end = code_point_ceiling(m_text, end);
    const auto at = static_cast<size_t>(start);
    const auto removed = static_cast<size_t>(end - start);
    // Typing "a" over a selected "a" just puts the caret after it; no history entry is made, so no
    // undo step would appear to do nothing.
    if (TextView(m_text).substr(at, removed) == inserted) {
        m_anchor = m_caret = start + static_cast<int32_t>(inserted.size());
        return false;
    }
    // Taken before the replacement, so that an undo brings back the old selection along with the
    // old text.
    EditState before = state();
    m_text.replace(at, removed, inserted);
    // What the edit left may join the character after it (a joiner typed between two emoji, a
    // flag's half taken away): the caret then goes after the joined character.
    const int32_t end_of_edit = start + static_cast<int32_t>(inserted.size());
    m_anchor = m_caret = is_character_boundary(m_text, end_of_edit) ? end_of_edit : next_character(m_text, end_of_edit);
    m_history.record(std::move(before), kind, inserted, m_caret);
    return true;
}

bool EditBuffer::type(char16_t unit)
{
    // The selection stays untouched until the low half arrives; another high half simply takes the
    // place of the first.
    if (is_high_surrogate(unit)) {
        m_pending_high = unit;
        return false;
    }
    Text character;
    if (is_low_surrogate(unit)) {
        // A low half with no high one before it is no character.
        if (m_pending_high == 0)
            return false;
        character = {m_pending_high, unit};
    } else {
        character = {unit};
    }
    m_pending_high = 0;
    // Tested for the whole character: a pair wants 2 units, and with 1 left it is refused rather
    // than cut.
    if (character.size() > room_for(character.size()))
        return false;
    return edit(sel_start(), sel_end(), character, EditKind::Typing);
}

bool EditBuffer::paste(TextView text, const CharacterFilter& filter)
{
    m_pending_high = 0;
    Text pasted = filtered(text, filter);
    // Measured after filtering, so refused characters use up no room. With room for 3, two letters
    // and a surrogate pair are cut to the two letters.
    const size_t room = room_for(pasted.size());
    if (pasted.size() > room)
        pasted.resize(static_cast<size_t>(character_floor(pasted, static_cast<int32_t>(room))));
    return edit(sel_start(), sel_end(), pasted, EditKind::Other);
}

bool EditBuffer::delete_backward(Unit unit)
{
    m_pending_high = 0;
    if (sel_length() > 0)
        return delete_selection();
    // Steps by code point where delete_forward steps by character: for an "e" with a combining
    // accent, Backspace takes the accent alone and Delete takes both.
    const int32_t from = unit == Unit::Word ? previous_word(m_text, m_caret) : previous_code_point(m_text, m_caret);
    return from < m_caret && edit(from, m_caret, {}, EditKind::Other);
}

bool EditBuffer::delete_forward(Unit unit)
{
    m_pending_high = 0;
    if (sel_length() > 0)
        return delete_selection();
    const int32_t to = unit == Unit::Word ? next_word(m_text, m_caret) : next_character(m_text, m_caret);
    return to > m_caret && edit(m_caret, to, {}, EditKind::Other);
}

bool EditBuffer::delete_selection()
{
    return sel_length() > 0 && edit(sel_start(), sel_end(), {}, EditKind::Other);
}

// The positions need no clamping, since they were captured together with this very text.
void EditBuffer::restore(EditState state)
{
    m_text = std::move(state.text);
    m_anchor = state.anchor;
    m_caret = state.caret;
}

bool EditBuffer::undo()
{
    m_pending_high = 0;
    // The present state is handed over so that redo can return to it; with nothing to undo, the
    // buffer keeps its text and selection.
    std::optional<EditState> earlier = m_history.undo(state());
    if (!earlier)
        return false;
    restore(std::move(*earlier));
    return true;
}

bool EditBuffer::redo()
{
    m_pending_high = 0;
    std::optional<EditState> later = m_history.redo(state());
    if (!later)
        return false;
    restore(std::move(*later));
    return true;
}

void EditBuffer::move_caret(int32_t position, Selecting selecting)
{
    m_pending_high = 0;
    m_caret = std::clamp(position, 0, length());
    if (selecting == Selecting::Move)
        m_anchor = m_caret;
}

void EditBuffer::select(int32_t anchor, int32_t caret)
{
    m_pending_high = 0;
    m_anchor = std::clamp(anchor, 0, length());
    m_caret = std::clamp(caret, 0, length());
}

namespace {

// Left and Right: by character or by word; without Shift, a selection first collapses to its
// side.
int32_t arrow_target(const EditBuffer& buffer, bool is_right, bool by_word, bool is_extending)
{
    const TextView text = buffer.text();
    if (!is_extending && !by_word && buffer.sel_length() > 0)
        return is_right ? buffer.sel_end() : buffer.sel_start();
    const int32_t caret = buffer.caret();
    // A word move does not collapse the selection first; it starts from the caret, whichever end
    // of the selection that is.
    if (by_word)
        return is_right ? next_word(text, caret) : previous_word(text, caret);
    return is_right ? next_character(text, caret) : previous_character(text, caret);
}

bool copy(const EditBuffer& buffer, Clipboard& clipboard)
{
    if (buffer.sel_length() > 0)
        clipboard.set_text(buffer.sel_text());
    return false;
}

bool cut(EditBuffer& buffer, const EditContext& context)
{
    // A locked box still copies, and the false that copy returns reports its text as unchanged.
    if (context.is_locked)
        return copy(buffer, context.clipboard);
    copy(buffer, context.clipboard);
    return buffer.delete_selection();
}

bool paste(EditBuffer& buffer, const EditContext& context)
{
    return !context.is_locked && buffer.paste(context.clipboard.text(), context.filter);
}

}  // namespace

bool edit_key_down(EditBuffer& buffer, int16_t key_code, int16_t shift, const EditContext& context)
{
    if ((shift & shift_mask::Alt) != 0)
        return false;
    const bool is_shift = (shift & shift_mask::Shift) != 0;
    const bool is_ctrl = (shift & shift_mask::Ctrl) != 0;
    const auto selecting = is_shift ? EditBuffer::Selecting::Extend : EditBuffer::Selecting::Move;
    switch (key_code) {
    case key::Left:
    case key::Right:
        buffer.move_caret(arrow_target(buffer, key_code == key::Right, is_ctrl, is_shift), selecting);
        return false;
    case key::Home: buffer.move_caret(0, selecting); return false;
    case key::End: buffer.move_caret(buffer.length(), selecting); return false;
    case key::Delete:
        // Shift+Delete is a cut, so it is told apart before the locked test: cut itself falls back
        // to copying.
        if (is_shift && !is_ctrl)
            return cut(buffer, context);
        return !context.is_locked &&
               buffer.delete_forward(is_ctrl ? EditBuffer::Unit::Word : EditBuffer::Unit::Character);
    case key::Backspace:
        // The key press that follows brings plain Backspace; Ctrl+Backspace types no character.
        return is_ctrl && !context.is_locked && buffer.delete_backward(EditBuffer::Unit::Word);
    case key::Insert:
        if (is_ctrl && !is_shift)
            return copy(buffer, context.clipboard);
        return is_shift && !is_ctrl && paste(buffer, context);
    default: break;
    }
    // Without Ctrl, a letter is left to edit_key_press, which inserts it.
    if (!is_ctrl)
        return false;
    switch (key_code) {
    case key::A: buffer.select(0, buffer.length()); return false;
    case key::C: return copy(buffer, context.clipboard);
    case key::X: return cut(buffer, context);
    case key::V: return paste(buffer, context);
    case key::Z: return !context.is_locked && (is_shift ? buffer.redo() : buffer.undo());
    case key::Y: return !context.is_locked && buffer.redo();
    default: return false;
    }
}

bool edit_key_press(EditBuffer& buffer, int16_t key_ascii, bool is_locked)
{
    if (is_locked)
        return false;
    if (key_ascii == key::Backspace)
        return buffer.delete_backward(EditBuffer::Unit::Character);
    // Units from 0x8000 up arrive as negative numbers: -10179 turns back into 0xD83D, a high
    // surrogate that type then holds.
    const auto unit = static_cast<char16_t>(static_cast<uint16_t>(key_ascii));
    return is_typed_character(unit) && buffer.type(unit);
}

}  // namespace taviform::detail
