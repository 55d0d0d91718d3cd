// EditHistory: the undo and redo of an edit buffer, with typed characters grouped into words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/text.h"

namespace taviform::detail {

// The text with its selection: what an undo gives back.
struct EditState {
    Text text;
    int32_t anchor = 0;
    int32_t caret = 0;
};

enum class EditKind { Typing, Other };

// Each user edit keeps the state before it; characters typed one after another at the caret
// make one edit up to the end of a word, so that an undo takes back a word, not a letter. A state
// is a whole text, so only the last `most_kept` edits are kept: Backspace held down in a long
// entry must not keep a copy of it per key for as long as the box lives.
class EditHistory {
public:
    static constexpr size_t most_kept = 100;

    // After a user edit that changed the text: before is the state it started from, inserted
    // what it put in, caret where it left the caret.
    void record(EditState before, EditKind kind, TextView inserted, int32_t caret);
    // The state to go back to (current goes onto the redo list); nullopt when there is none.
    std::optional<EditState> undo(EditState current);
    // The state an undo left (current goes back onto the undo list); nullopt when there is none.
    std::optional<EditState> redo(EditState current);
    // A change the user did not make: nothing before it can be undone.
    void clear();

private:
    std::vector<EditState> m_undo;
    std::vector<EditState> m_redo;
    // The word being typed: where its next character would go, and whether it ended in a blank.
    bool m_is_typing = false;
    int32_t m_typing_caret = 0;
    bool m_typed_blank = false;
};

}  // namespace taviform::detail
