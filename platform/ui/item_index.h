// ItemIndex: the case-blind search index of an item list, so that searches do not scan the list.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "common/text.h"

namespace taviform {

// Beside the items in list order, their keys folded by the user locale's case (`text_fold`, once,
// when an item goes in or is replaced), and the positions sorted by (key, position) in blocks of
// a few hundred, each block also holding its positions in list order. A change moves one position
// in one block and renumbers the positions after it, so an index is always ready: adding an item
// costs no sort. A search finds the range of keys by binary search and then the first list
// position in that range after the start, a binary search in each block the range covers whole.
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
    struct Block {
        Positions by_key;       // sorted by (key, position)
        Positions by_position;  // the same positions, ascending
    };
    // An entry of the sorted order: a block and a place in its by_key.
    struct Place {
        size_t block;
        size_t offset;
    };

    const Text& key(int16_t position) const { return m_keys[static_cast<size_t>(position)]; }
    bool is_before(int16_t a, const Text& key_b, int16_t b) const;
    // Adds the position to, or takes it from, the sorted order under its present key.
    void place(int16_t position);
    void unplace(int16_t position);
    // Every position from `from` on moves by `by`.
    void renumber(int16_t from, int by);
    // The folded text, or nullopt when its folding is longer than any key.
    std::optional<Text> folded_within_keys(TextView text) const;
    // The sorted entries whose key begins with, or equals, the folded text: [first, last).
    std::pair<Place, Place> key_range(const Text& folded, bool is_prefix) const;
    // The first position after `start` among the sorted entries [low, high), else the lowest.
    int16_t first_after(int16_t start, Place low, Place high) const;

    std::vector<Text> m_keys;  // in list order
    std::vector<Block> m_blocks;  // in key order, none empty
    size_t m_longest_key = 0;  // at least the longest key's length
};

}  // namespace taviform
