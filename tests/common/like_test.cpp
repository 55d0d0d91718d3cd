// Tests of the Like matcher: wildcards, bracket lists, case, malformed lists and a worst case
// that a backtracking matcher could not finish.
#include "common/like.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/automation_error.h"
#include "common/locale.h"

namespace taviform {
namespace {

// The rows give a text, a pattern and whether the whole text must match, and the other tests cover
// patterns that raise an error and a pattern with many stars. The error test reads the number of
// the AutomationError that Like throws.
TEST(Like, WildcardsListsAndCase)
{
    // Letters match without regard to case, also beyond ASCII. A hyphen at either end of a list is
    // an ordinary character, and so is the exclamation mark in [!]. An empty list stands for no
    // character at all, so "ab" matches a[]b.
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        bool expected;
    } const cases[] = {
        {u"Johannesburg", u"joh*", true},  {u"Jozi", u"joh*", false},    {u"", u"*", true},
        {u"", u"", true},                  {u"a", u"", false},           {u"", u"?", false},
        {u"abc", u"a?c", true},            {u"ac", u"a?c", false},       {u"abc", u"*c", true},
        {u"abc", u"*b", false},            {u"abc", u"a*b*c", true},     {u"abc", u"***", true},
        {u"a1", u"a#", true},              {u"ab", u"a#", false},        {u"12", u"##", true},
        {u"b", u"[a-c]", true},            {u"B", u"[a-c]", true},       {u"d", u"[a-c]", false},
        {u"d", u"[!a-c]", true},           {u"b", u"[!a-c]", false},     {u"x", u"[abx]", true},
        {u"-", u"[a-]", true},             {u"-", u"[-a]", true},        {u"[", u"[[]", true},
        {u"[x", u"[[]?", true},            {u"]", u"]", true},           {u"*", u"[*]", true},
        {u"a*", u"a[*]", true},            {u"ab", u"a[*]", false},      {u"?", u"[?]", true},
        {u"#", u"[#]", true},              {u"ab", u"a[]b", true},       {u"!", u"[!]", true},
        {u"STRASSE", u"stra*", true},      {u"Éa", u"éA", true},         {u"aXb", u"a[w-z]b", true},
        {u"ab", u"a", false},              {u"a", u"ab", false},         {u"a1b", u"*#*", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.text) + " like " + to_utf8(c.pattern));
        EXPECT_EQ(Like(c.text, c.pattern), c.expected);
    }
}

// Letters match by the user locale's case folding, the one that the list search and TextEquals
// use: a literal stands for its full folding and may end inside a character's folding ("stras*"
// matches "Straße", folded "strasse"), while "?", "#" and a list read whole characters.
TEST(Like, FoldsCaseAsTheUserLocaleDoes)
{
    struct Case {
        const char* locale;
        const char16_t* text;
        const char16_t* pattern;
        bool expected;
    } const cases[] = {
        {"de-DE", u"Straße", u"stras*", true},
        {"de-DE", u"Straße", u"strass*", true},
        {"de-DE", u"Straße", u"STRASSE", true},
        {"de-DE", u"Strasse", u"straß*", true},
        {"de-DE", u"Straße", u"*se", true},
        {"de-DE", u"Straße", u"Stra?e", true},
        {"de-DE", u"Straße", u"Stras?e", false},
        {"de-DE", u"Straße", u"Stra[ß]e", true},
        {"de-DE", u"STRAẞE", u"Stra[ß]e", true},
        {"de-DE", u"Straße", u"Stra[s]e", false},
        {"de-DE", u"istanbul", u"İSTANBUL", false},
        {"de-DE", u"Istanbul", u"istanbul*", true},
        {"tr-TR", u"İstanbul", u"istanbul*", true},
        {"tr-TR", u"istanbul", u"İST*", true},
        {"tr-TR", u"Istanbul", u"istanbul*", false},
        {"tr-TR", u"IRMAK", u"ır*", true},
        {"tr-TR", u"ırmak", u"I?MAK", true},
        {"tr-TR", u"I", u"[ı]", true},
        {"tr-TR", u"I", u"[i]", false},
        {"tr-TR", u"Straße", u"stras*", true},
        {"en-US", u"Istanbul", u"istanbul*", true},
        {"en-US", u"İstanbul", u"istanbul*", false},
        {"en-US", u"IRMAK", u"ır*", false},
        {"en-US", u"Straße", u"strass*", true},
        {"en-US", u"\U00010400", u"\U00010428", true},  // a letter beyond the first plane and its case
        {"en-US", u"\U00010400", u"?", true},           // a surrogate pair is one character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + to_utf8(c.text) + " like " + to_utf8(c.pattern));
        LocaleGuard locale(c.locale);
        EXPECT_EQ(Like(c.text, c.pattern), c.expected);
    }
}

// LikeBeginning compares foldings where the beginning has no wildcards and compiles the pattern
// where it has: both ways give Like's verdict on the beginning followed by "*", under either case
// rule, for texts whose foldings grow, collide or end inside a character.
TEST(Like, ABeginningMatchesAsItsPatternFollowedByAStar)
{
    const std::vector<Text> pieces = {u"a", u"A", u"s", u"S", u"ß", u"ẞ", u"f", u"i", u"I", u"ı", u"İ",
                                      u"ﬁ", u"σ", u"ς", u"Σ", u"é", u"e\u0301", u"\U0001D400", u"\xD800",
                                      u"1", u"?", u"#", u"*", u"[", u"]", u"!", u"[a-c]", u"-"};
    std::mt19937 random(34);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto word = [&](size_t longest) {
        Text text;
        for (size_t k = pick(longest + 1); k > 0; --k)
            text += pieces[pick(pieces.size())];
        return text;
    };
    auto pattern_verdict = [](TextView text, TextView beginning) {
        try {
            return Like(text, Text(beginning) + u"*") ? 1 : 0;
        } catch (const AutomationError&) {
            return -1;
        }
    };
    auto beginning_verdict = [](TextView text, TextView beginning) {
        try {
            return LikeBeginning(text, beginning) ? 1 : 0;
        } catch (const AutomationError&) {
            return -1;
        }
    };
    for (const char* locale : {"en-US", "de-DE", "tr-TR"}) {
        LocaleGuard guard(locale);
        for (int round = 0; round < 4000; ++round) {
            const Text text = word(5);
            // Beginnings cut from the text (also inside a surrogate pair or a folding) and new ones.
            for (const Text& beginning : {text.substr(0, pick(text.size() + 1)), word(3), text}) {
                ASSERT_EQ(beginning_verdict(text, beginning), pattern_verdict(text, beginning))
                    << locale << ": " << to_utf8(text) << " begins with " << to_utf8(beginning);
            }
        }
    }
    const struct {
        const char* locale;
        const char16_t* text;
        const char16_t* beginning;
        bool expected;
    } cases[] = {
        {"en-US", u"Johannesburg", u"JOH", true}, {"en-US", u"Jozi", u"joh", false},
        {"en-US", u"Straße", u"STRASS", true},    {"en-US", u"Strasse", u"straß", true},
        {"en-US", u"Stras", u"straß", false},     {"en-US", u"ﬁre", u"f", true},
        {"en-US", u"IRMAK", u"ır", false},        {"tr-TR", u"IRMAK", u"ır", true},
        {"tr-TR", u"İstanbul", u"is", true},      {"tr-TR", u"Istanbul", u"is", false},
        {"en-US", u"abc", u"", true},             {"en-US", u"", u"a", false},
        {"en-US", u"a1c", u"a#", true},           {"en-US", u"abc", u"a#", false},
    };
    for (const auto& c : cases) {
        LocaleGuard guard(c.locale);
        EXPECT_EQ(LikeBeginning(c.text, c.beginning), c.expected)
            << c.locale << ": " << to_utf8(c.text) << " begins with " << to_utf8(c.beginning);
    }
}

TEST(Like, AMalformedListIsAnInvalidPattern)
{
    // Three of these lists are not closed; the last has its range in descending order.
    for (const char16_t* pattern : {u"[a-c", u"a[", u"[!", u"[c-a]"}) {
        SCOPED_TRACE(to_utf8(pattern));
        try {
            (void)Like(u"abc", pattern);
            // Reached only when Like returns normally. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), error::InvalidPatternString);
        }
    }
}

TEST(Like, ManyStarsAgainstALongTextFinishAtOnce)
{
    // The second pattern ends in a b that the text lacks, so no placement of the thirty stars can
    // succeed. A matcher that tried the placements one by one would face an astronomical number of
    // them before it could answer false.
    const Text text(10000, u'a');
    Text pattern;
    for (int i = 0; i < 30; ++i)
        pattern += u"*a";
    EXPECT_TRUE(Like(text, pattern));
    EXPECT_FALSE(Like(text, pattern + u"b"));
}

}  // namespace
}  // namespace taviform
