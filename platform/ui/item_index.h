// ItemIndex: the case-blind search index of an item list, so that searches do not scan the list.
#pragma once

#include <cstdint>
#include <vector>

#include "common/text.h"

namespace taviform {

// Beside the items in list order, their keys folded by the user locale's case (`text_fold`, once,
// when an item goes in or is replaced) and, built on the first search after a change, the
// positions sorted by key. A search finds the range of keys by binary search and then the first
// list position in that range after the start through a merge tree over the sorted positions:
// O(log² n) whatever the list holds.
//
// A text begins an item when the item's folding begins with the text's folding. So a text may end
// inside the folding of one of the item's characters: "s" and "ss" begin "ß" (which folds to
// "ss"), "f" begins "ﬁ" (folds to "fi"), and "ß" begins "Strasse"'s "ss". Every beginning of a
// text that begins an item then begins it too, which lets an entry that equals an item without
// regard to case ("Strasse" for "Straße") be typed one letter at a time against the list.
class ItemIndex {
public:
    void insert(int16_t position, TextView text);
    void erase(int16_t position);
    void assign(int16_t position, TextView text);
    void clear();

    // Both searches look at the positions after `start` first, then wrap around to position 0
    // (-1 or a start outside the list searches from position 0); -1 when no item fits.
    // The first position whose text equals the text without regard to case.
    int16_t find_exact(int16_t start, TextView text) const;
    // The first position whose text begins with the prefix without regard to case; an empty
    // prefix begins no item.
    int16_t find_prefix(int16_t start, TextView prefix) const;

private:
    using Positions = std::vector<int16_t>;

    // Sorts again when the keys changed since the last search.
    void refresh() const;
    // The sorted positions whose key begins with, or equals, the folded text: [first, last).
    std::pair<size_t, size_t> key_range(const Text& folded, bool is_prefix) const;
    // The first position after `start` among the sorted positions [low, high), else the lowest.
    int16_t first_after(int16_t start, size_t low, size_t high) const;

    std::vector<Text> m_keys;  // in list order
    // Level 0: the positions ordered by (key, position). Level k: level 0 cut into runs of 2^k,
    // each run sorted by position.
    mutable std::vector<Positions> m_levels;
    mutable bool m_is_stale = false;
};

}  // namespace taviform
