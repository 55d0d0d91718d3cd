// Tests of Text: UTF-8 at the edges, case-blind equality and ordering, case mapping, trimming.
#include <gtest/gtest.h>

#include "common/locale.h"
#include "common/text.h"

namespace taviform {
namespace {

TEST(Utf8, DecodesValidTextAndReplacesEachBrokenPart)
{
    const struct {
        std::string_view utf8;
        Text expected;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"Stra\xC3\x9F" "e", u"Straße"},
        {"\xE2\x82\xAC", u"€"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},                // a surrogate pair
        {"a\x80" "b", u"a\uFFFDb"},                          // stray continuation byte
        {"\xC3", u"\uFFFD"},                                 // truncated at the end
        {"\xE2\x82", u"\uFFFD"},                             // one replacement for the whole prefix
        {"\xE2\x82" "a", u"\uFFFDa"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                       // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},             // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},             // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // beyond U+10FFFF
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {std::string_view("a\0b", 3), Text(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "utf8 of " << c.utf8.size() << " bytes: " << c.utf8);
        EXPECT_EQ(to_text(c.utf8), c.expected);
    }
}

TEST(Utf8, EncodesAndReplacesUnpairedSurrogates)
{
    EXPECT_EQ(to_utf8(u"Straße €\U0001F600"), "Stra\xC3\x9F" "e \xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(to_utf8(Text(1, u'\xD800')), "\xEF\xBF\xBD");
    EXPECT_EQ(to_utf8(Text{u'\xDC00', u'a'}), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(to_utf8(Text{u'\xD83D', u'\xD83D', u'\xDE00'}), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
    // Every code point round-trips, the edges of each encoding length included.
    for (char32_t cp : {U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xFFFF', U'\x10000', U'\x10FFFF'}) {
        std::u32string one(1, cp);
        Text utf16 = cp < 0x10000 ? Text(1, static_cast<char16_t>(cp))
                                  : Text{static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                                         static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
        EXPECT_EQ(to_text(to_utf8(utf16)), utf16) << static_cast<uint32_t>(cp);
    }
}

TEST(TextEquals, FoldsCaseFullyBeyondAscii)
{
    const struct {
        Text a, b;
        bool equal;
    } cases[] = {
        {u"abc", u"ABC", true},
        {u"é", u"É", true},
        {u"Straße", u"STRASSE", true},
        {u"straße", u"strasse", true},
        {u"ΣΊΣΥΦΟΣ", u"σίσυφος", true},
        {u"Ǆ", u"ǆ", true},
        {u"e", u"é", false},
        {u"abc", u"abcd", false},
        {u"", u"", true},
        {u"", u" ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.a) + " / " + to_utf8(c.b));
        EXPECT_EQ(TextEquals(c.a, c.b), c.equal);
        EXPECT_EQ(TextEquals(c.b, c.a), c.equal);
    }
}

// Every pair of ASCII characters, and each beside a letter beyond ASCII, compares as its foldings do;
// and ASCII alone, compared letter for letter, as it does beside a letter that goes to ICU.
TEST(TextEquals, AgreesWithTheFoldingsOverAscii)
{
    for (const char* name : {"en-US", "tr-TR"}) {
        SCOPED_TRACE(name);
        LocaleGuard locale(name);
        for (char16_t x = 0; x < 0x80; ++x) {
            for (char16_t y = 0; y < 0x80; ++y) {
                const Text a{u'k', x, u'e'};
                const Text b{u'K', y, u'E'};
                ASSERT_EQ(TextEquals(a, b), text_fold(a) == text_fold(b)) << int(x) << " " << int(y);
                ASSERT_EQ(TextEquals(a, b), TextEquals(a + u"é", b + u"É")) << int(x) << " " << int(y);
            }
            const Text kelvin{x, u'\u212A'};  // the Kelvin sign folds to 'k'
            ASSERT_EQ(TextEquals(Text{x, u'k'}, kelvin), text_fold(Text{x, u'k'}) == text_fold(kelvin)) << int(x);
        }
    }
}

// One rule, the user locale's, for equality, folding and order alike: full folding everywhere,
// and the dotted and dotless i of the Turkic languages where the locale writes them.
TEST(TextEquals, FoldsCaseAsTheUserLocaleDoes)
{
    const struct {
        const char* locale;
        Text a, b;
        bool equal;
    } cases[] = {
        {"tr-TR", u"istanbul", u"İSTANBUL", true},
        {"tr-TR", u"ırmak", u"IRMAK", true},
        {"tr-TR", u"istanbul", u"ISTANBUL", false},
        {"tr-TR", u"ırmak", u"İRMAK", false},
        {"tr-TR", u"i", u"I", false},
        {"tr-TR", u"Kasım", u"KASIM", true},
        {"tr-TR", u"Straße", u"STRASSE", true},
        {"az-AZ", u"istanbul", u"İSTANBUL", true},
        {"de-DE", u"Straße", u"STRASSE", true},
        {"de-DE", u"STRAẞE", u"strasse", true},
        {"de-DE", u"i", u"I", true},
        {"de-DE", u"istanbul", u"İSTANBUL", false},  // "İ" folds to "i" and a combining dot
        {"en-US", u"istanbul", u"ISTANBUL", true},
        {"en-US", u"i\u0307stanbul", u"İSTANBUL", true},
        {"en-US", u"ırmak", u"IRMAK", false},
        {"en-US", u"Straße", u"strasse", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + to_utf8(c.a) + " / " + to_utf8(c.b));
        LocaleGuard locale(c.locale);
        EXPECT_EQ(TextEquals(c.a, c.b), c.equal);
        EXPECT_EQ(TextEquals(c.b, c.a), c.equal);
        EXPECT_EQ(text_fold(c.a) == text_fold(c.b), c.equal);
        EXPECT_EQ(TextCompare(c.a, c.b) == 0, c.equal);
    }
}

// Key and member names mean the same under every locale.
TEST(NameEquals, FoldsTheSameUnderEveryLocale)
{
    for (const char* name : {"en-US", "tr-TR", "az-AZ"}) {
        SCOPED_TRACE(name);
        LocaleGuard locale(name);
        EXPECT_TRUE(name_equals(u"ListIndex", u"listindex"));
        EXPECT_TRUE(name_equals(u"ListIndex", u"LISTINDEX"));
        EXPECT_TRUE(name_equals(u"Straße", u"STRASSE"));
        EXPECT_FALSE(name_equals(u"ListIndex", u"ListIndexes"));
        EXPECT_EQ(name_fold(u"ListIndex"), u"listindex");
    }
}

TEST(TextCompare, OrdersByTheLocaleIgnoringCase)
{
    LocaleGuard locale("en-US");
    EXPECT_EQ(TextCompare(u"apple", u"APPLE"), 0);
    EXPECT_EQ(TextCompare(u"Straße", u"STRASSE"), 0);
    EXPECT_LT(TextCompare(u"apple", u"Banana"), 0);
    EXPECT_GT(TextCompare(u"banana", u"Apple"), 0);
    // Collation, not code units: "é" sorts with "e", before "f"; "a" before "B".
    EXPECT_LT(TextCompare(u"é", u"f"), 0);
    EXPECT_LT(TextCompare(u"a", u"B"), 0);
    // Accents still count.
    EXPECT_NE(TextCompare(u"e", u"é"), 0);
    EXPECT_LT(TextCompare(u"", u"a"), 0);
    // Texts the collator cannot tell apart still get an order, both ways consistent.
    const int width = TextCompare(u"A", u"\uFF21");
    EXPECT_NE(width, 0);
    EXPECT_EQ(TextCompare(u"\uFF21", u"A"), -width);
}

TEST(TextCompare, FollowsTheUserLocale)
{
    // Turkish orders the dotless "ı" before "i", and "I" is its capital.
    {
        LocaleGuard locale("tr-TR");
        EXPECT_LT(TextCompare(u"IRMAK", u"istanbul"), 0);
        EXPECT_GT(TextCompare(u"ISTANBUL", u"ırmak"), 0);
    }
    // Swedish sorts "ä" after "z"; German sorts it with "a".
    {
        LocaleGuard locale("sv-SE");
        EXPECT_GT(TextCompare(u"ä", u"z"), 0);
    }
    {
        LocaleGuard locale("de-DE");
        EXPECT_LT(TextCompare(u"ä", u"z"), 0);
    }
}

TEST(CaseMapping, UsesFullMappings)
{
    LocaleGuard locale("en-US");
    EXPECT_EQ(text_upper(u"straße é"), u"STRASSE É");
    EXPECT_EQ(text_lower(u"ÉCOLE ABC"), u"école abc");
    {
        LocaleGuard turkish("tr-TR");
        EXPECT_EQ(text_upper(u"i"), u"İ");
    }
}

TEST(TrimBlanks, RemovesOnlyBlanksAtTheEnds)
{
    EXPECT_EQ(trim_blanks(u"  a b  "), u"a b");
    EXPECT_EQ(trim_blanks(u"   "), u"");
    EXPECT_EQ(trim_blanks(u""), u"");
    EXPECT_EQ(trim_blanks(u"\ta\t"), u"\ta\t");
}

}  // namespace
}  // namespace taviform
