// Tests of the format function on texts: character placeholders, fill direction, case, literals
// and the section for the empty text.
#include "common/format.h"

#include <gtest/gtest.h>

#include <string>

namespace taviform {
namespace {

TEST(FormatString, PlaceholdersFillDirectionAndCase)
{
    // Placeholders are filled from the right, or from the left after "!": "ab" with "@-@-@" gives
    // " -a-b" or "a-b- ". A placeholder without a character shows a space for "@" and nothing for
    // "&". A text that is too long fills from the left either way and its rest follows the last
    // placeholder, so "abcd" with "@@-@" is "ab-cd". Of two case marks the first one counts, and
    // uppercasing may lengthen the text ("STRASSE").
    struct Case {
        const char16_t* value;
        const char16_t* format;
        const char* expected;
    } const cases[] = {
        {u"abc", u"@@@@@", "  abc"},        {u"abc", u"!@@@@@", "abc  "},
        {u"abc", u"&&&&&", "abc"},          {u"abc", u"!&&&&&", "abc"},
        {u"abc", u">@@@", "ABC"},           {u"ABC", u"<", "abc"},
        {u"Hello", u">", "HELLO"},          {u"5551234", u"@@@-@@@@", "555-1234"},
        {u"abcdef", u"@@@", "abcdef"},      {u"abcdef", u"!@@@", "abcdef"},
        {u"ab", u"@-@-@", " -a-b"},         {u"ab", u"!@-@-@", "a-b- "},
        {u"abcd", u"@@-@", "ab-cd"},        {u"abcd", u"!@-@@", "a-bcd"},
        {u"testing", u"\\x@\\x@", "xtxesting"}, {u"ab", u"&-&", "a-b"},
        {u"Hello", u"<>", "hello"},         {u"Hello", u"><@", "HELLO"},
        {u"straße", u">", "STRASSE"},       {u"x", u"\"<\"@\">\"", "<x>"},
        {u"123", u"@@@@@", "  123"},        {u"", u"@;\"none\"", "none"},
        {u"abc", u"@;\"none\"", "abc"},     {u"", u"@@@", "   "},
    };
    const Locale en = locale_named("en-US");
    for (const auto& c : cases) {
        SCOPED_TRACE(to_utf8(c.value) + " with \"" + to_utf8(c.format) + "\"");
        EXPECT_EQ(to_utf8(FormatText(Variant(c.value), c.format, en)), c.expected);
    }
}

TEST(FormatString, NullTakesTheSecondSectionOfAStringFormat)
{
    const Locale en = locale_named("en-US");
    EXPECT_EQ(to_utf8(FormatText(Variant::null(), u"@;\"none\"", en)), "none");
    // Without a second section null gives an empty text, unlike the empty string, which "@@@" pads
    // to three spaces.
    EXPECT_EQ(to_utf8(FormatText(Variant::null(), u"@@", en)), "");
}

TEST(FormatString, NumbersAndDatesThroughAStringFormatUseTheirPlainText)
{
    const Locale en = locale_named("en-US");
    // The plain text "1234.5" has six characters, so eight placeholders put two spaces in front.
    EXPECT_EQ(to_utf8(FormatText(1234.5, u"@@@@@@@@", en)), "  1234.5");
    EXPECT_EQ(to_utf8(FormatText(Date{35958.0}, u">@", en)), "6/12/1998");
    // The plain text is the empty format's: Empty is no character, a Boolean its word, a
    // Currency every digit, a single its seven.
    EXPECT_EQ(to_utf8(FormatText(Variant(), u"@\\x", en)), " x");
    // Empty has an empty plain text, so it takes the second section just as u"" does.
    EXPECT_EQ(to_utf8(FormatText(Variant(), u"@;\"none\"", en)), "none");
    EXPECT_EQ(to_utf8(FormatText(true, u"@\\x", en)), "Truex");
    EXPECT_EQ(to_utf8(FormatText(5, u"@\\x", en)), "5x");
    EXPECT_EQ(to_utf8(FormatText(Currency::from_units(INT64_MIN), u"@", en)), "-922337203685477.5808");
    // 1e8 needs nine integer digits, more than a single's seven, so its plain text uses an
    // exponent.
    EXPECT_EQ(to_utf8(FormatText(1e8f, u"@", en)), "1E+08");
}

TEST(FormatString, AnEmptyFormatGivesThePlainText)
{
    // Plain text switches to an exponent only for large or very small numbers: 1e-5 is written
    // out, 1e-16 is not. A double shows at most fifteen digits, so 1.0 / 3 stops after fifteen
    // threes. The decimal separator is the locale's even without a format.
    const Locale en = locale_named("en-US");
    EXPECT_EQ(to_utf8(FormatText(u"abc", u"", en)), "abc");
    EXPECT_EQ(to_utf8(FormatText(1234.5, u"", en)), "1234.5");
    EXPECT_EQ(to_utf8(FormatText(1234.5, u"", locale_named("de-DE"))), "1234,5");
    EXPECT_EQ(to_utf8(FormatText(1e20, u"", en)), "1E+20");
    EXPECT_EQ(to_utf8(FormatText(1e-5, u"", en)), "0.00001");
    EXPECT_EQ(to_utf8(FormatText(1e-16, u"", en)), "1E-16");
    EXPECT_EQ(to_utf8(FormatText(0.0001, u"", en)), "0.0001");
    EXPECT_EQ(to_utf8(FormatText(1.0 / 3, u"", en)), "0.333333333333333");
    EXPECT_EQ(to_utf8(FormatText(0.1f, u"", en)), "0.1");
    EXPECT_EQ(to_utf8(FormatText(true, u"", en)), "True");
    EXPECT_EQ(to_utf8(FormatText(Variant(), u"", en)), "");
    EXPECT_EQ(to_utf8(FormatText(Variant::null(), u"", en)), "");
    // Five units are five ten-thousandths, so all four decimals of a Currency are needed to show
    // them.
    EXPECT_EQ(to_utf8(FormatText(Currency::from_units(-5), u"", en)), "-0.0005");
    EXPECT_EQ(to_utf8(FormatText(Date{35958.5}, u"", en)), "6/12/1998 12:00:00 PM");
}

}  // namespace
}  // namespace taviform
