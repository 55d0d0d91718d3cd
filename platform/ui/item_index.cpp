// The item index: folded keys, the sorted order and the merge tree behind the list searches.
#include "platform/ui/item_index.h"

#include <algorithm>
#include <numeric>

namespace taviform {

void ItemIndex::insert(int16_t position, TextView text)
{
    m_keys.insert(m_keys.begin() + position, text_fold(text));
    m_is_stale = true;
}

void ItemIndex::erase(int16_t position)
{
    m_keys.erase(m_keys.begin() + position);
    m_is_stale = true;
}

void ItemIndex::assign(int16_t position, TextView text)
{
    m_keys[static_cast<size_t>(position)] = text_fold(text);
    m_is_stale = true;
}

void ItemIndex::clear()
{
    m_keys.clear();
    m_levels.clear();
    m_is_stale = false;
}

void ItemIndex::refresh() const
{
    if (!m_is_stale)
        return;
    m_is_stale = false;
    const size_t n = m_keys.size();
    m_levels.assign(1, Positions(n));
    Positions& sorted = m_levels.front();
    std::iota(sorted.begin(), sorted.end(), int16_t{0});
    // Stable, so that equal keys keep list order and the first of them is the first in the list.
    std::ranges::stable_sort(sorted, {}, [this](int16_t p) -> const Text& { return m_keys[static_cast<size_t>(p)]; });
    for (size_t run = 2; run <= n; run *= 2) {
        const Positions& below = m_levels.back();
        Positions level(n);
        for (size_t begin = 0; begin < n; begin += run) {
            const size_t middle = std::min(begin + run / 2, n);
            const size_t end = std::min(begin + run, n);
            std::merge(below.begin() + begin, below.begin() + middle, below.begin() + middle, below.begin() + end,
                       level.begin() + begin);
        }
        m_levels.push_back(std::move(level));
    }
}

std::pair<size_t, size_t> ItemIndex::key_range(const Text& folded, bool is_prefix) const
{
    const Positions& sorted = m_levels.front();
    auto key = [this](int16_t p) -> const Text& { return m_keys[static_cast<size_t>(p)]; };
    const auto first = std::ranges::lower_bound(sorted, folded, {}, key);
    // The keys that begin with the text follow each other directly after those below it.
    const auto last = std::partition_point(first, sorted.end(), [&](int16_t p) {
        return is_prefix ? key(p).starts_with(folded) : key(p) == folded;
    });
    return {static_cast<size_t>(first - sorted.begin()), static_cast<size_t>(last - sorted.begin())};
}

int16_t ItemIndex::first_after(int16_t start, size_t low, size_t high) const
{
    // The range split into whole runs of the merge tree, bottom up; in each run (sorted by
    // position) the first position after the start, and the first position at all for the wrap.
    int16_t after = INT16_MAX;
    int16_t lowest = INT16_MAX;
    auto take_run = [&](size_t level, size_t run) {
        const Positions& positions = m_levels[level];
        const auto begin = positions.begin() + static_cast<std::ptrdiff_t>(run << level);
        const auto end = begin + (std::ptrdiff_t{1} << level);
        lowest = std::min(lowest, *begin);
        if (const auto next = std::upper_bound(begin, end, start); next != end)
            after = std::min(after, *next);
    };
    for (size_t level = 0; low < high; ++level, low >>= 1, high >>= 1) {
        if (low & 1)
            take_run(level, low++);
        if (high & 1)
            take_run(level, --high);
    }
    if (after != INT16_MAX)
        return after;
    return lowest != INT16_MAX ? lowest : int16_t{-1};
}

int16_t ItemIndex::find_exact(int16_t start, TextView text) const
{
    if (m_keys.empty())
        return -1;
    refresh();
    const auto [low, high] = key_range(text_fold(text), false);
    return first_after(start, low, high);
}

int16_t ItemIndex::find_prefix(int16_t start, TextView prefix) const
{
    if (prefix.empty() || m_keys.empty())
        return -1;
    refresh();
    const auto [low, high] = key_range(text_fold(prefix), true);
    return first_after(start, low, high);
}

}  // namespace taviform
