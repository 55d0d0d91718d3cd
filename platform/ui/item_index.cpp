// The item index: folded keys and their sorted order in blocks, kept up to date with every change.
#include "platform/ui/item_index.h"

#include <unicode/utf16.h>

#include <algorithm>

namespace taviform {

namespace {

// A block splits in two past this size: an insertion moves at most this many positions, and a
// search takes a binary search per block it covers whole.
constexpr size_t largest_block = 256;

}  // namespace

// Equal keys are ordered by position, so every entry has exactly one place in the sorted order:
// "ann" at 2 comes before "ann" at 5. place() and unplace() rely on this to find the same spot.
bool ItemIndex::is_before(int16_t a, const Text& key_b, int16_t b) const
{
    const int order = key(a).compare(key_b);
    return order < 0 || (order == 0 && a < b);
}

// The order of steps matters. Renumbering comes first, while m_keys still has its old size and the
// blocks do not hold the new position: inserting at 1 among three items turns 1 and 2 into 2 and
// 3, which frees 1. The key must then be stored before place() can compare by it.
void ItemIndex::insert(int16_t position, TextView text)
{
    renumber(position, 1);
    m_keys.insert(m_keys.begin() + position, text_fold(text));
    // This bound only grows until clear() resets it; erasing the longest key leaves it too large,
    // which costs some folding but loses no match.
    m_longest_key = std::max(m_longest_key, key(position).size());
    place(position);
}

// The entry is found through its key and old position, so it leaves the blocks before anything is
// renumbered or the key is erased.
void ItemIndex::erase(int16_t position)
{
    unplace(position);
    renumber(static_cast<int16_t>(position + 1), -1);
    m_keys.erase(m_keys.begin() + position);
}

void ItemIndex::assign(int16_t position, TextView text)
{
    // The old key is still needed to find the entry, so this comes before the new key overwrites
    // it. No other position changes, so nothing is renumbered.
    unplace(position);
    m_keys[static_cast<size_t>(position)] = text_fold(text);
    m_longest_key = std::max(m_longest_key, key(position).size());
    place(position);
}

void ItemIndex::clear()
{
    m_keys.clear();
    m_blocks.clear();
    m_longest_key = 0;
}

void ItemIndex::place(int16_t position)
{
    const Text& k = key(position);
    // The first block whose last entry is not before the new one is where the entry belongs.
    auto block = std::ranges::partition_point(
        m_blocks, [&](const Block& b) { return is_before(b.by_key.back(), k, position); });
    if (block == m_blocks.end()) {
        // An entry after all others joins the last block until that is full, then starts a new
        // one. Keys added in ascending order thus fill blocks to 256 instead of splitting them.
        if (m_blocks.empty() || m_blocks.back().by_key.size() >= largest_block) {
            m_blocks.push_back({{position}, {position}});
            return;
        }
        block = m_blocks.end() - 1;
    }
    Positions& by_key = block->by_key;
    by_key.insert(std::ranges::partition_point(by_key, [&](int16_t p) { return is_before(p, k, position); }),
                  position);
    block->by_position.insert(std::ranges::lower_bound(block->by_position, position), position);
    if (by_key.size() <= largest_block)
        return;
    // At 257 entries the lower half keeps 128 and the upper gets 129. Each half then rebuilds its
    // ascending positions from its own entries.
    Block upper;
    upper.by_key.assign(by_key.begin() + largest_block / 2, by_key.end());
    by_key.resize(largest_block / 2);
    for (Block* half : {&*block, &upper}) {
        half->by_position = half->by_key;
        std::ranges::sort(half->by_position);
    }
    m_blocks.insert(block + 1, std::move(upper));
}

void ItemIndex::unplace(int16_t position)
{
    const Text& k = key(position);
    const auto block = std::ranges::partition_point(
        m_blocks, [&](const Block& b) { return is_before(b.by_key.back(), k, position); });
    // The entry is not before itself, so the partition point is the entry itself.
    block->by_key.erase(
        std::ranges::partition_point(block->by_key, [&](int16_t p) { return is_before(p, k, position); }));
    block->by_position.erase(std::ranges::lower_bound(block->by_position, position));
    // An empty block must go, because the searches over blocks read by_key.back().
    if (block->by_key.empty())
        m_blocks.erase(block);
}

void ItemIndex::renumber(int16_t from, int by)
{
    // Adding at the end, the usual way a list fills, renumbers nothing.
    if (static_cast<size_t>(from) >= m_keys.size())
        return;
    const auto step = static_cast<int16_t>(by);
    // All positions from the given one on move by the same step, so both orders in each block stay
    // sorted without a new sort.
    for (Block& block : m_blocks)
        for (Positions* positions : {&block.by_key, &block.by_position})
            for (int16_t& p : *positions)
                p = static_cast<int16_t>(p >= from ? p + step : p);
}

std::optional<Text> ItemIndex::folded_within_keys(TextView text) const
{
    // The folding of a text's beginning begins the text's folding, so a beginning whose folding is
    // longer than every key already rules the text out: a long entry is folded only that far.
    size_t length = std::min(text.size(), m_longest_key + 1);
    // The cut must not divide a surrogate pair, so a trailing half is taken along.
    if (length < text.size() && U16_IS_LEAD(text[length - 1]) && U16_IS_TRAIL(text[length]))
        ++length;
    Text folded = text_fold(text.substr(0, length));
    if (folded.size() > m_longest_key)
        return std::nullopt;
    // The beginning's folding still fits within the longest key, so the answer needs the whole
    // text folded.
    if (length < text.size())
        folded = text_fold(text);
    return folded;
}

// Both ends come from binary searches, first over the blocks' last keys and then inside one block.
// With the keys "ann", "bob", "bobby", "carl" in one block, the prefix "bob" gives offsets 1 to 3,
// and an exact search gives 1 to 2.
std::pair<ItemIndex::Place, ItemIndex::Place> ItemIndex::key_range(const Text& folded, bool is_prefix) const
{
    auto fits = [&](int16_t p) { return is_prefix ? key(p).starts_with(folded) : key(p) == folded; };
    auto below = [&](int16_t p) { return key(p) < folded; };
    const auto end = m_blocks.end();
    const auto first = std::ranges::partition_point(m_blocks, [&](const Block& b) { return below(b.by_key.back()); });
    // Every key is below the text: an empty range past the last block.
    if (first == end)
        return {{m_blocks.size(), 0}, {m_blocks.size(), 0}};
    const auto first_offset = std::ranges::partition_point(first->by_key, below) - first->by_key.begin();
    // The keys that fit follow each other directly after those below the text.
    const auto last = std::partition_point(first, end, [&](const Block& b) { return fits(b.by_key.back()); });
    Place high{m_blocks.size(), 0};
    if (last != end) {
        // When both ends lie in one block, the search starts at the first end, as the keys before
        // it do not fit and would break the partition.
        const auto from = last->by_key.begin() + (last == first ? first_offset : 0);
        high = {static_cast<size_t>(last - m_blocks.begin()),
                static_cast<size_t>(std::partition_point(from, last->by_key.end(), fits) - last->by_key.begin())};
    }
    return {{static_cast<size_t>(first - m_blocks.begin()), static_cast<size_t>(first_offset)}, high};
}

// Keeps two minimums, the lowest position after the start and the lowest of all for the wrap. With
// 2, 5 and 9 in the range, a start of 5 gives 9 and a start of 9 gives 2. INT16_MAX can mark
// "none" because a list of at most 32,767 items ends at position 32,766.
int16_t ItemIndex::first_after(int16_t start, Place low, Place high) const
{
    int16_t after = INT16_MAX;
    int16_t lowest = INT16_MAX;
    auto take = [&](int16_t p) {
        lowest = std::min(lowest, p);
        if (p > start)
            after = std::min(after, p);
    };
    for (size_t b = low.block; b < m_blocks.size() && b <= high.block; ++b) {
        const Block& block = m_blocks[b];
        const size_t from = b == low.block ? low.offset : 0;
        const size_t to = b == high.block ? high.offset : block.by_key.size();
        if (from == 0 && to == block.by_key.size() && to > 0) {
            // A whole block: its positions in list order give both at once.
            lowest = std::min(lowest, block.by_position.front());
            if (const auto next = std::ranges::upper_bound(block.by_position, start); next != block.by_position.end())
                after = std::min(after, *next);
            continue;
        }
        // A block covered in part is read entry by entry, since its by_position also holds
        // positions outside the range.
        for (size_t i = from; i < to; ++i)
            take(block.by_key[i]);
    }
    if (after != INT16_MAX)
        return after;
    return lowest != INT16_MAX ? lowest : int16_t{-1};
}

int16_t ItemIndex::find_exact(int16_t start, TextView text) const
{
    if (m_keys.empty())
        return -1;
    const std::optional<Text> folded = folded_within_keys(text);
    if (!folded)
        return -1;
    // An empty text is searched like any other here, whereas find_prefix() answers -1 for it.
    const auto [low, high] = key_range(*folded, false);
    return first_after(start, low, high);
}

int16_t ItemIndex::find_prefix(int16_t start, TextView prefix) const
{
    if (prefix.empty() || m_keys.empty())
        return -1;
    const std::optional<Text> folded = folded_within_keys(prefix);
    if (!folded)
        return -1;
    const auto [low, high] = key_range(*folded, true);
    return first_after(start, low, high);
}

}  // namespace taviform
