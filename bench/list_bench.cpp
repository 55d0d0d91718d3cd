// The value list's search: a keystroke's LB_FINDSTRING over full lists and on large forms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/pairs.h"
#include "platform/ui/ui.h"
#include "platform/user32/user32.h"

namespace taviform {
namespace {

// Items "Item 00000" up to the size; the last one alone begins with "Z".
std::vector<Text> list_texts(int64_t size)
{
    std::vector<Text> texts;
    for (int64_t i = 0; i + 1 < size; ++i) {
        std::string digits = std::to_string(i);
        texts.push_back(to_text("Item " + std::string(5 - digits.size(), '0') + digits));
    }
    texts.push_back(u"Zanzibar");
    return texts;
}

constexpr TextView typed = u"zan";

// Where the item that changes the list between searches goes, and is taken away again.
enum class ChangeAt { End, Front };

void list_find_while_the_list_changes(benchmark::State& state, ChangeAt at)
{
    Application app;
    Form form{"Form1"};
    ListBox list{&form, "List1"};
    const std::vector<Text> texts = list_texts(state.range(0));
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        list.add_item(texts[i]);
    bool is_added = false;
    for (auto _ : state) {
        if (is_added)
            list.remove_item(at == ChangeAt::Front ? 0 : static_cast<int16_t>(list.list_count() - 1));
        else if (at == ChangeAt::Front)
            list.add_item(texts.back(), 0);
        else
            list.add_item(texts.back());
        is_added = !is_added;
        benchmark::DoNotOptimize(SendMessage(list.handle(), LB_FINDSTRING, -1, typed));
    }
    state.counters["items"] = static_cast<double>(state.range(0));
}

// Before every search the list changes, as a host's AddItem between keys changes it: an item is
// added at the end, and taken away again before the next search.
void BM_ListFind(benchmark::State& state) { list_find_while_the_list_changes(state, ChangeAt::End); }
BENCHMARK(BM_ListFind)->Arg(1000)->Arg(8000)->Arg(32767);

// The same with the item added at the front of the list and taken away from there: every item
// after it moves.
void BM_ListFindAfterInsertAtFront(benchmark::State& state)
{
    list_find_while_the_list_changes(state, ChangeAt::Front);
}
BENCHMARK(BM_ListFindAfterInsertAtFront)->Arg(1000)->Arg(32767);

// Anchor: a plain case-blind scan, folding each item's beginning as it goes.
void BM_Anchor_LinearScan(benchmark::State& state)
{
    const std::vector<Text> texts = list_texts(state.range(0));
    for (auto _ : state) {
        int found = -1;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].size() >= typed.size() && TextEquals(TextView(texts[i]).substr(0, typed.size()), typed)) {
                found = static_cast<int>(i);
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Anchor_LinearScan)->Arg(1000)->Arg(8000)->Arg(32767);

// Anchor: a binary search over keys folded and sorted beforehand.
void BM_Anchor_SortedSearch(benchmark::State& state)
{
    std::vector<Text> keys;
    for (const Text& text : list_texts(state.range(0)))
        keys.push_back(text_fold(text));
    std::ranges::sort(keys);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::ranges::lower_bound(keys, text_fold(typed)));
}
BENCHMARK(BM_Anchor_SortedSearch)->Arg(1000)->Arg(8000)->Arg(32767);

// The same search on a list of one item while the application holds many other widgets.
void BM_ListFindOnLargeForm(benchmark::State& state)
{
    Application app;
    Form form{"Form1"};
    std::vector<std::unique_ptr<TextBox>> others;
    for (int64_t i = 0; i < state.range(0); ++i)
        others.push_back(std::make_unique<TextBox>(&form, "Text" + std::to_string(i)));
    ListBox list{&form, "List1"};
    list.add_item(u"Zanzibar");
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessage(list.handle(), LB_FINDSTRING, -1, typed));
    state.counters["widgets"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ListFindOnLargeForm)->Arg(0)->Arg(10000)->Arg(80000);

const bool registered = [] {
    using bench::add_pair;
    for (const char* size : {"1000", "8000", "32767"}) {
        add_pair({std::string("list change and find, ") + size + " items, vs linear scan", std::string("BM_ListFind/") + size,
                  std::string("BM_Anchor_LinearScan/") + size, "well below 1"});
        add_pair({std::string("list change and find, ") + size + " items, vs sorted search",
                  std::string("BM_ListFind/") + size, std::string("BM_Anchor_SortedSearch/") + size,
                  "a few, flat with size"});
    }
    add_pair({"list change and find, 32,767 vs 1,000 items", "BM_ListFind/32767", "BM_ListFind/1000", "flat", 32.767});
    add_pair({"list change at the front and find, 32,767 vs 1,000 items", "BM_ListFindAfterInsertAtFront/32767",
              "BM_ListFindAfterInsertAtFront/1000", "linear: the items after it move", 32.767});
    add_pair({"list find on a form of 80,000 widgets vs 10,000", "BM_ListFindOnLargeForm/80000",
              "BM_ListFindOnLargeForm/10000", "flat", 8});
    return true;
}();

}  // namespace
}  // namespace taviform
