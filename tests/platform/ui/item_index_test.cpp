// The item index: its answers against a plain scan of the list, and the foldings that change length.
#include <gtest/gtest.h>

#include <random>

#include "platform/ui/item_index.h"

namespace taviform {
namespace {

// The searches as a scan in list order: the model the index must agree with everywhere.
int16_t scan(const std::vector<Text>& items, int16_t start, TextView text, bool is_prefix)
{
    if (items.empty() || (is_prefix && text.empty()))
        return -1;
    const Text wanted = text_fold(text);
    const size_t n = items.size();
    const size_t first = (start < 0 || static_cast<size_t>(start) >= n) ? 0 : static_cast<size_t>(start) + 1;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (first + k) % n;
        const Text key = text_fold(items[i]);
        if (is_prefix ? key.starts_with(wanted) : key == wanted)
            return static_cast<int16_t>(i);
    }
    return -1;
}

TEST(ItemIndexTest, FoldingsThatChangeLengthBeginAndEqualBothWays)
{
    ItemIndex index;
    const std::vector<Text> items = {u"Straße", u"STRASSENBAHN", u"ﬁle", u"ΟΔΟΣ", u"Ǆ"};
    for (size_t i = 0; i < items.size(); ++i)
        index.insert(static_cast<int16_t>(i), items[i]);
    struct Case {
        const char16_t* text;
        int16_t prefix;
        int16_t exact;
    };
    const Case cases[] = {
        {u"stras", 0, -1},      // ends inside the folding of "ß"
        {u"strass", 0, -1},
        {u"STRASSE", 0, 0},     // "Straße" folds to "strasse"
        {u"straßen", 1, -1},    // "ß" folds to the "ss" of "STRASSENBAHN"
        {u"f", 2, -1},          // inside the folding of the ligature
        {u"FIL", 2, -1},
        {u"file", 2, 2},
        {u"οδος", 3, 3},        // final and medial sigma fold alike
        {u"οδoς", -1, -1},      // a Latin o is another letter
        {u"ǆ", 4, 4},
        {u"ǅ", 4, 4},           // title case of the same digraph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        EXPECT_EQ(index.find_prefix(-1, c.text), c.prefix);
        EXPECT_EQ(index.find_exact(-1, c.text), c.exact);
        EXPECT_EQ(scan(items, -1, c.text, true), c.prefix);
        EXPECT_EQ(scan(items, -1, c.text, false), c.exact);
    }
}

// Lists built and changed at random from letters whose foldings collide or change length; after
// every change, every search from every start answers as the scan does.
TEST(ItemIndexTest, AgreesWithTheScanOverRandomListsAndChanges)
{
    const std::vector<Text> letters = {u"a", u"A", u"s", u"S", u"ß", u"ẞ", u"f", u"i", u"ﬁ", u"σ",
                                       u"ς", u"Σ", u"İ", u"\U0001D400", u"é", u"e\u0301"};
    std::mt19937 random(20);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto word = [&](size_t longest) {
        Text text;
        for (size_t k = pick(longest + 1); k > 0; --k)
            text += letters[pick(letters.size())];
        return text;
    };
    for (int round = 0; round < 60; ++round) {
        ItemIndex index;
        std::vector<Text> items;
        for (int change = 0; change < 40; ++change) {
            const size_t what = pick(10);
            if (what < 6 || items.empty()) {
                const auto at = static_cast<int16_t>(pick(items.size() + 1));
                const Text text = word(4);
                items.insert(items.begin() + at, text);
                index.insert(at, text);
            } else if (what < 8) {
                const auto at = static_cast<int16_t>(pick(items.size()));
                const Text text = word(4);
                items[static_cast<size_t>(at)] = text;
                index.assign(at, text);
            } else {
                const auto at = static_cast<int16_t>(pick(items.size()));
                items.erase(items.begin() + at);
                index.erase(at);
            }
            // Texts cut from the items (also inside a surrogate pair or a folding) and new ones.
            std::vector<Text> texts = {word(3), word(1), Text()};
            const Text item = items.empty() ? texts.front() : items[pick(items.size())];
            texts.push_back(item.substr(0, pick(item.size() + 1)));
            texts.push_back(item);
            for (const Text& text : texts)
                for (int start = -1; start <= static_cast<int>(items.size()); ++start) {
                    const auto from = static_cast<int16_t>(start);
                    ASSERT_EQ(index.find_prefix(from, text), scan(items, from, text, true))
                        << "prefix " << to_utf8(text) << " from " << start;
                    ASSERT_EQ(index.find_exact(from, text), scan(items, from, text, false))
                        << "exact " << to_utf8(text) << " from " << start;
                }
        }
        index.clear();
        EXPECT_EQ(index.find_prefix(-1, u"a"), -1);
    }
}

// Long lists reach the upper levels of the merge tree, where runs are hundreds of positions long.
TEST(ItemIndexTest, AgreesWithTheScanOnLongLists)
{
    std::mt19937 random(7);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const std::u16string_view alphabet = u"abAB\u00DF";
    for (const size_t size : {257U, 1000U, 4096U}) {
        ItemIndex index;
        std::vector<Text> items;
        for (size_t i = 0; i < size; ++i) {
            Text text;
            for (size_t k = 1 + pick(5); k > 0; --k)
                text += alphabet[pick(alphabet.size())];
            items.push_back(text);
            index.insert(static_cast<int16_t>(i), text);
        }
        for (int query = 0; query < 400; ++query) {
            const Text& item = items[pick(size)];
            const Text text = item.substr(0, 1 + pick(item.size()));
            const auto start = static_cast<int16_t>(static_cast<int>(pick(size + 1)) - 1);
            ASSERT_EQ(index.find_prefix(start, text), scan(items, start, text, true)) << size << " " << start;
            ASSERT_EQ(index.find_exact(start, text), scan(items, start, text, false)) << size << " " << start;
        }
    }
}

// A long list changed everywhere, its sorted blocks splitting, emptying and renumbered, still
// answers as the scan does; so does an entry far longer than every item.
TEST(ItemIndexTest, AgreesWithTheScanWhileALongListChanges)
{
    std::mt19937 random(34);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const std::u16string_view alphabet = u"abAB\u00DF";
    auto word = [&] {
        Text text;
        for (size_t k = 1 + pick(4); k > 0; --k)
            text += alphabet[pick(alphabet.size())];
        return text;
    };
    ItemIndex index;
    std::vector<Text> items;
    for (int change = 0; change < 6000; ++change) {
        const size_t what = pick(10);
        if (what < 6 || items.empty()) {
            const auto at = static_cast<int16_t>(pick(items.size() + 1));
            const Text text = word();
            items.insert(items.begin() + at, text);
            index.insert(at, text);
        } else if (what < 8) {
            const auto at = static_cast<int16_t>(pick(items.size()));
            const Text text = word();
            items[static_cast<size_t>(at)] = text;
            index.assign(at, text);
        } else {
            const auto at = static_cast<int16_t>(pick(items.size()));
            items.erase(items.begin() + at);
            index.erase(at);
        }
        if (change % 20 != 0)
            continue;
        const Text& item = items.empty() ? Text() : items[pick(items.size())];
        for (const Text& text : {item.substr(0, 1 + pick(item.size() + 1)), word(), item + Text(200, u'a')}) {
            const auto start = static_cast<int16_t>(static_cast<int>(pick(items.size() + 1)) - 1);
            ASSERT_EQ(index.find_prefix(start, text), scan(items, start, text, true)) << change << " " << start;
            ASSERT_EQ(index.find_exact(start, text), scan(items, start, text, false)) << change << " " << start;
        }
    }
}

}  // namespace
}  // namespace taviform
