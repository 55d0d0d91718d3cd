// Tests of the Like matcher: wildcards, bracket lists, case, malformed lists and a worst case
// that a backtracking matcher could not finish.
#include "common/like.h"

#include <gtest/gtest.h>

#include <string>

#include "common/automation_error.h"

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
