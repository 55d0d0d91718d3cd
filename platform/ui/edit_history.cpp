// Undo and redo over whole states, typing grouped by words.
#include "platform/ui/edit_history.h"

namespace taviform::detail {
namespace {

// Keeps two stacks of whole states, and undo and redo move one state across while the current one
// takes the opposite way. record adds to the undo stack only when an edit does not continue the
// word being typed, so the state before its first letter stands for the whole word.
bool is_blank_text(TextView text) { return !text.empty() && text.back() == u' '; }

}  // namespace

void EditHistory::record(EditState before, EditKind kind, TextView inserted, int32_t caret)
{
    const bool is_typed = kind == EditKind::Typing;
    // A word ends where a blank was typed and the next character is not one.
    const bool goes_on = is_typed && m_is_typing && before.anchor == before.caret &&
                         before.caret == m_typing_caret && !(m_typed_blank && !is_blank_text(inserted));
    if (!goes_on) {
        if (m_undo.size() == most_kept)
            m_undo.erase(m_undo.begin());
        m_undo.push_back(std::move(before));
    }
    m_redo.clear();
    m_is_typing = is_typed;
    m_typing_caret = caret;
    m_typed_blank = is_typed && is_blank_text(inserted);
}

std::optional<EditState> EditHistory::undo(EditState current)
{
    if (m_undo.empty())
        return std::nullopt;
    EditState state = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back(std::move(current));
    // Ends the word, so that the next typed character records its own starting state.
    m_is_typing = false;
    return state;
}

std::optional<EditState> EditHistory::redo(EditState current)
{
    if (m_redo.empty())
        return std::nullopt;
    EditState state = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(std::move(current));
    m_is_typing = false;
    return state;
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_is_typing = false;
}

}  // namespace taviform::detail
