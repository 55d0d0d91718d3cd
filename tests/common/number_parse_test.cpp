// Tests of reading numbers under a locale: accepted and rejected texts, Currency exactness,
// radix prefixes and LeadingNumber.
#include "common/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/automation_error.h"

namespace taviform {
namespace {

// One text read under one locale. An empty expected value means that the text must be refused, not
// that it reads as zero.
struct NumberCase {
    const char* locale;
    const char* text;
    std::optional<double> expected;
};

TEST(ParseDouble, ReadsWhatUsersAndTheFormatFunctionWrite)
{
    // Grouping separators need a digit on both sides but no set spacing, so "1,2,3" is 123 while
    // ",5" and "5," are refused. A decimal separator may stand at either end of the digits. One
    // sign is allowed, before or after the number, or parentheses in its place. Four hex digits
    // read as a signed 16-bit value, so &HFFFF is -1 and &H10000 is 65536. Under de-DE the point
    // groups, which makes "1.5" fifteen.
    const NumberCase cases[] = {
        {"en-US", "12", 12},
        {"en-US", "  -12.5  ", -12.5},
        {"en-US", "+3", 3},
        {"en-US", "12-", -12},
        {"en-US", "12 -", -12},
        {"en-US", "(1,234.50)", -1234.5},
        {"en-US", "($1,234.50)", -1234.5},
        {"en-US", "$1,234.50", 1234.5},
        {"en-US", "-$5", -5},
        {"en-US", "$-5", -5},
        {"en-US", "5$", 5},
        {"en-US", "1,234,567", 1234567},
        {"en-US", "1,2,3", 123},
        {"en-US", ".5", 0.5},
        {"en-US", "5.", 5},
        {"en-US", "1E5", 1e5},
        {"en-US", "1.5e-3", 1.5e-3},
        {"en-US", "2.5E+10", 2.5e10},
        {"en-US", "&HFF", 255},
        {"en-US", "&hff", 255},
        {"en-US", "&HFFFF", -1},
        {"en-US", "&H10000", 65536},
        {"en-US", "&O17", 15},
        {"en-US", "-&H10", -16},
        {"en-US", "1.23E+03", 1230},
        {"en-US", "12.50%", std::nullopt},
        {"en-US", "", std::nullopt},
        {"en-US", "   ", std::nullopt},
        {"en-US", ".", std::nullopt},
        {"en-US", "-", std::nullopt},
        {"en-US", "abc", std::nullopt},
        {"en-US", "12abc", std::nullopt},
        {"en-US", "1.2.3", std::nullopt},
        {"en-US", ",5", std::nullopt},
        {"en-US", "5,", std::nullopt},
        {"en-US", "1E", std::nullopt},
        {"en-US", "--5", std::nullopt},
        {"en-US", "-5-", std::nullopt},
        {"en-US", "(5", std::nullopt},
        {"en-US", "5)", std::nullopt},
        {"en-US", "(-5)", std::nullopt},
        {"en-US", "$$5", std::nullopt},
        {"en-US", "&H", std::nullopt},
        {"en-US", "&HG", std::nullopt},
        {"en-US", "&O8", std::nullopt},
        {"en-US", "1 234", std::nullopt},
        {"en-US", "6/12/1998", std::nullopt},
        {"de-DE", "1.234,5", 1234.5},
        {"de-DE", "-1.234,50 €", -1234.5},
        {"de-DE", "1,5", 1.5},
        {"de-DE", "1.5", 15},
        {"de-DE", "1,234.5", std::nullopt},
        {"de-DE", "$5", std::nullopt},
        {"fr-FR", "1 234,5", 1234.5},
        {"fr-FR", "1\u202F234,5", 1234.5},
        {"fr-FR", "1\u00A0234,50\u00A0€", 1234.5},
        {"fr-FR", "(1 234,50 €)", -1234.5},
        {"fr-FR", "1.5", std::nullopt},
        {"en-GB", "£1,234.50", 1234.5},
        {"en-GB", "(£0.50)", -0.5},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
        const auto got = parse_double(to_text(c.text), locale_named(c.locale));
        // Stops before an empty result could be dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_DOUBLE_EQ(*got, *c.expected);
        }
    }
}

TEST(ParseDouble, BeyondTheDoubleRangeIsAnInfinityOfItsSign)
{
    const Locale en = locale_named("en-US");
    // The result is an optional, so comparing it with a plain double also fails if the text was
    // refused.
    EXPECT_EQ(parse_double(u"1E400", en), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_double(u"-1E400", en), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_double(u"1E-400", en), 0.0);
    // The largest double as it is written reads as the largest double; a digit more does not.
    EXPECT_EQ(parse_double(u"1.79769313486232E+308", en), std::numeric_limits<double>::max());
    // The same magnitude spelled with trailing zeros and a smaller exponent: the limit goes by
    // value, not by spelling. Plain rounding would give an infinity here, as 1.79769313486232E+308
    // lies slightly above the largest double.
    EXPECT_EQ(parse_double(u"-179769313486232000000E+288", en), -std::numeric_limits<double>::max());
    EXPECT_EQ(parse_double(u"1.797693134862320001E+308", en), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parse_double(u"1.79769313486233E+308", en), std::numeric_limits<double>::infinity());
    // Nine hex digits need more than 32 bits. Such a text is refused instead of becoming an
    // infinity.
    EXPECT_FALSE(parse_double(u"&H123456789", en).has_value());
}

// Long numbers read as their exact value rounded once: leading zeros cost nothing, and digits
// far past what a double holds still decide a tie. 2^53 + 1 lies halfway between two doubles.
TEST(ParseDouble, LongNumbersRoundAsTheirExactValue)
{
    const Locale en = locale_named("en-US");
    // Ends in the decimal point, so whatever the rows append becomes fraction digits and zeros
    // leave the value unchanged.
    const std::string midpoint = "9007199254740993.";
    struct Case {
        std::string text;
        double expected;
    };
    // In the fifth row the 1 stands at the 1001st decimal place, and e1005 lifts it to 10^4:
    // neither the digits nor the exponent may be cut off early. In the sixth, 400 nines with e-400
    // fall short of 1 by 10^-400, far less than a double can show, so they round to 1.
    const Case cases[] = {
        {std::string(30000, '0') + "12.5", 12.5},
        {midpoint + std::string(2000, '0'), 9007199254740992.0},        // the tie goes to even
        {midpoint + std::string(2000, '0') + "1", 9007199254740994.0},  // just above it: up
        {"-" + midpoint + std::string(900, '0') + "1" + std::string(900, '0'), -9007199254740994.0},
        {"0." + std::string(1000, '0') + "1e1005", 10000.0},
        {std::string(400, '9') + "e-400", 1.0},
        {"0." + std::string(5000, '0'), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) + "… (" + std::to_string(c.text.size()) + " characters)");
        // Exact equality matters: EXPECT_DOUBLE_EQ accepts neighbouring doubles and would let a
        // tie rounded the wrong way pass.
        EXPECT_EQ(parse_double(to_text(c.text), en), c.expected);
    }
}

TEST(ParseCurrency, IsExactAndRoundsHalfToEvenAtFourDecimals)
{
    const Locale en = locale_named("en-US");
    // Units are ten-thousandths, so 1234.5 is 12345000. Ties go to the even unit: 0.00005 is half
    // a unit and gives 0, while 0.00015 (1.5 units) and 0.00025 (2.5 units) both give 2. In
    // 0.000151 the later digit puts it past the tie. The two longest amounts are the ends of
    // int64_t, which a reading by way of a double would miss.
    struct Case {
        const char* text;
        int64_t units;
    } const cases[] = {
        {"1234.5", 12345000},
        {"$1,234.56", 12345600},
        {"0.00005", 0},
        {"0.00015", 2},
        {"0.000151", 2},
        {"0.00025", 2},
        {"-0.00015", -2},
        {"922337203685477.5807", std::numeric_limits<int64_t>::max()},
        {"-922337203685477.5808", std::numeric_limits<int64_t>::min()},
        {"1.5E3", 15000000},
        {"12345E-8", 1},
        {"(2)", -20000},
        {"&HFF", 2550000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = parse_currency(to_text(c.text), en);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->units(), c.units);
    }
    // Text that is no number gives an empty result; only a number out of range throws.
    EXPECT_FALSE(parse_currency(u"abc", en).has_value());
}

TEST(ParseCurrency, OutOfRangeIsOverflow)
{
    const Locale en = locale_named("en-US");
    // The first two lie a single unit beyond either end of the range, so a check made on a rounded
    // double would not catch them.
    for (const char16_t* text : {u"922337203685477.5808", u"-922337203685477.5809", u"1E20"}) {
        SCOPED_TRACE(to_utf8(text));
        try {
            (void)parse_currency(text, en);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the remaining texts.
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), error::Overflow);
        }
    }
}

TEST(IsNumericText, FollowsTheUserLocale)
{
    {
        // The inner braces end this guard before the de-DE one is made, so the two locales are
        // never nested.
        LocaleGuard guard("en-US");
        EXPECT_TRUE(IsNumericText(u"$1,234.50"));
        EXPECT_FALSE(IsNumericText(u"1.234,50 €"));
        // Also a time under en-US ("0.1" is 0:01 as a date): as a number it keeps its point.
        EXPECT_TRUE(IsNumericText(u"0.1"));
        EXPECT_EQ(parse_double(u"2.5", user_locale()), 2.5);
    }
    LocaleGuard guard("de-DE");
    EXPECT_TRUE(IsNumericText(u"1.234,50 €"));
    EXPECT_FALSE(IsNumericText(u"$1,234.50"));
}

TEST(LeadingNumber, TakesTheNumberAtTheStart)
{
    // No locale is passed: the point is the decimal separator and a comma ends the number, so
    // "1,5" gives 1. Blanks, tabs and line breaks are skipped even between digits, which makes
    // "\t7\n8" 78. D works as an exponent letter like E, and an exponent without digits is
    // dropped, so "1e+" is 1. Where no number starts the text, the result is 0 and not an error.
    struct Case {
        const char* text;
        double expected;
    } const cases[] = {
        {"12abc", 12},      {" - 1 . 5e2x", -150}, {"3.14.15", 3.14}, {"1,5", 1},
        {"abc", 0},         {"", 0},               {".5", 0.5},       {"-.5", -0.5},
        {"1e", 1},          {"1e+", 1},            {"2E3", 2000},     {"&HFF", 255},
        {"&hFFFF", -1},     {"&O777", 511},        {"&H", 0},         {"\t7\n8", 78},
        {"+4", 4},          {"--4", 0},            {"$5", 0},         {"1D2", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumber(to_text(c.text)), c.expected);
    }
}

TEST(LeadingNumber, BeyondTheDoubleRangeIsOverflow)
{
    // Unlike parse_double, which returns an infinity for such a text, this function throws.
    try {
        (void)LeadingNumber(u"1e999");
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::Overflow);
    }
    // Too small a number is no error: it becomes zero.
    EXPECT_EQ(LeadingNumber(u"1e-999"), 0.0);
}

}  // namespace
}  // namespace taviform
