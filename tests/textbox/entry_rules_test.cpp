// Tables for the stateless rules of the validation run: type tests, ranges and bounds.
#include "textbox/entry_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/date.h"
#include "common/locale.h"
#include "common/number_parse.h"

namespace taviform {
namespace {

using namespace std::string_literals;

// Checks the rules that judge one entry or one key without any control: type and range of a
// number, bounds between variants, the keys a box accepts and the placing of grouping separators.
// Entries are judged first by type alone, then with a range, and at the end under locales with a
// decimal comma, where the grouping rule decides. number_entry_passes takes no locale, so its
// tests set one with LocaleGuard; the key filter and read_number get theirs as an argument. show
// only makes entries printable in the traces.
std::string show(const Text& text) { return to_utf8(text); }

struct TypeCase {
    // Need not be a named type: the rows with 12 and -1 are judged as plain numbers, so 1.5 passes
    // and x does not.
    int16_t code;
    const char16_t* entry;
    bool passes;
};

// No range applies here: Min and Max are both the 16-bit 0 of a new control.
TEST(NumberEntryTest, EachTypeAcceptsAndRejects)
{
    LocaleGuard locale("en-US");
    // The edges are tested from both sides: 32767 passes as Integer and 32768 fails, -2147483648
    // passes as Long and 2147483648 fails. Whole numbers refuse a fraction but have no such limit,
    // so 1E+20 passes. Currency ends at 922337203685477.5807, the largest 64-bit integer divided
    // by 10000; a fifth decimal, as in 1.23456, is no reason to refuse.
    const TypeCase cases[] = {
        {data_type::LongType, u"12", true},
        {data_type::LongType, u"12.5", false},
        {data_type::LongType, u"3000000000", false},
        {data_type::LongType, u"-2147483648", true},
        {data_type::LongType, u"2147483648", false},
        {data_type::LongType, u"", false},
        {data_type::LongType, u"abc", false},
        {data_type::IntegerType, u"40000", false},
        {data_type::IntegerType, u"32767", true},
        {data_type::IntegerType, u"-32768", true},
        {data_type::IntegerType, u"32768", false},
        {data_type::IntegerType, u"2.5", false},
        {data_type::WholeNumberType, u"7", true},
        {data_type::WholeNumberType, u"7.25", false},
        {data_type::WholeNumberType, u"-3", true},
        {data_type::WholeNumberType, u"1E+20", true},
        {data_type::NumberType, u"1.5", true},
        {data_type::NumberType, u"$1,234.50", true},
        {data_type::NumberType, u"1.2.3", false},
        {data_type::NumberType, u"", false},
        {data_type::SingleType, u"0.1", true},
        {data_type::SingleType, u"3.4E+38", true},
        {data_type::SingleType, u"1E+39", false},
        {data_type::DoubleType, u"0.1", true},
        {data_type::DoubleType, u"1.79769313486231E+308", true},
        {data_type::CurrencyType, u"1.23456", true},
        {data_type::CurrencyType, u"$1,234.50", true},
        {data_type::CurrencyType, u"922337203685477.5807", true},
        {data_type::CurrencyType, u"922337203685478", false},
        {12, u"1.5", true},
        {12, u"x", false},
        {-1, u"-7.5", true},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " entry '" + show(c.entry) + "'");
        EXPECT_EQ(number_entry_passes(c.code, c.entry, int16_t{0}, int16_t{0}), c.passes);
    }
}

struct RangeCase {
    const char* why;
    int16_t code;
    const char16_t* entry;
    // The type held in the variant matters as well as its value: a bound given as text is ordered
    // differently from the same number.
    Variant min;
    Variant max;
    bool passes;
};

TEST(NumberEntryTest, MinMaxNarrowTheTypeExceptForInteger)
{
    LocaleGuard locale("en-US");
    // A bound that does not read as a number refuses the entry instead of being ignored, even for
    // 12, which would pass as an Integer without a range.
    const Variant abc{u"abc"};
    // For Integer a range takes the place of the 16-bit limits, so 40000 passes within 0 to
    // 100000; for Long both apply, so 3000000000 fails although the maximum is 1e10. A maximum
    // below the minimum switches the range off. That is why 500 passes with the text 5 as minimum
    // and 100 as maximum: text ranks above numbers, so the bounds count as reversed. A text
    // maximum of 100 over a minimum of 0 is a proper range, and 150 fails.
    const RangeCase cases[] = {
        {"integer range replaces 16 bits", data_type::IntegerType, u"40000", 0, 100000, true},
        {"integer range, fraction", data_type::IntegerType, u"40000.5", 0, 100000, false},
        {"integer range, above", data_type::IntegerType, u"100001", 0, 100000, false},
        {"integer range, below", data_type::IntegerType, u"-1", 0, 100000, false},
        {"integer range, inside 16 bits", data_type::IntegerType, u"12", 0, 100, true},
        {"integer bound not a number", data_type::IntegerType, u"40000", 0, abc, false},
        {"integer bound not a number, small", data_type::IntegerType, u"12", 0, abc, false},
        {"long below", data_type::LongType, u"5", 10, 20, false},
        {"long above", data_type::LongType, u"25", 10, 20, false},
        {"long inside", data_type::LongType, u"15", 10, 20, true},
        {"long, edges count as inside", data_type::LongType, u"20", 10, 20, true},
        {"max below min: no range", data_type::LongType, u"5", 20, 10, true},
        {"both zero: no range", data_type::LongType, u"5", int16_t{0}, int16_t{0}, true},
        {"long range cannot widen the type", data_type::LongType, u"3000000000", 0, 1e10, false},
        {"long range does not excuse a fraction", data_type::LongType, u"15.5", 10, 20, false},
        {"text min is above every number", data_type::NumberType, u"500", Variant(u"5"), 100, true},
        {"text max is a bound when it reads", data_type::LongType, u"50", 0, Variant(u"100"), true},
        {"text max bounds from above", data_type::LongType, u"150", 0, Variant(u"100"), false},
        {"text max that is no number", data_type::LongType, u"15", 10, abc, false},
        {"null max: no range", data_type::LongType, u"5", 10, Variant::null(), true},
        {"empty min counts as 0", data_type::LongType, u"-5", Variant(), 10, false},
        {"date bounds as day counts", data_type::DoubleType, u"50", Date{0}, Date{100}, true},
        {"date bounds, above", data_type::DoubleType, u"150", Date{0}, Date{100}, false},
        {"whole number range", data_type::WholeNumberType, u"7.25", 0, 10, false},
        {"currency range", data_type::CurrencyType, u"1234.5", 0, 1000, false},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": entry '" + show(c.entry) + "'");
        EXPECT_EQ(number_entry_passes(c.code, c.entry, c.min, c.max), c.passes);
    }
}

struct BoundsCase {
    const char* why;
    // A variant rather than the entry's text, because the comparison follows the type it holds.
    Variant value;
    Variant min;
    Variant max;
    bool passes;
};

TEST(WithinBoundsTest, ComparesByVariantRules)
{
    LocaleGuard locale("en-US");
    // Both dates belong to the range: the row with dec31 as its value passes.
    const Date jan1 = DateFromParts(1998, 1, 1);
    const Date dec31 = DateFromParts(1998, 12, 31);
    // Equal bounds mean no range, but unlike in number_entry_passes reversed ones still test: m
    // lies below the minimum z and fails. Numbers rank below text, so the text 5 fails against 0
    // to 10 and the number 5 fails against a to z. A null on either side passes, since a
    // comparison with null finds the value neither below nor above.
    const BoundsCase cases[] = {
        {"text inside", Variant(u"m"), Variant(u"a"), Variant(u"z"), true},
        {"case is ignored", Variant(u"Z"), Variant(u"a"), Variant(u"z"), true},
        {"text above", Variant(u"zz"), Variant(u"a"), Variant(u"z"), false},
        {"text below", Variant(u"A"), Variant(u"b"), Variant(u"z"), false},
        {"equal bounds: no range", Variant(u"anything"), Variant(u"q"), Variant(u"q"), true},
        {"default bounds: no range", Variant(u""), int16_t{0}, int16_t{0}, true},
        {"bounds reversed still test", Variant(u"m"), Variant(u"z"), Variant(u"a"), false},
        {"date inside", DateFromParts(1998, 6, 15), jan1, dec31, true},
        {"date above", DateFromParts(1999, 1, 2), jan1, dec31, false},
        {"date on the edge", dec31, jan1, dec31, true},
        {"null bound: no range", Variant(u"x"), Variant::null(), Variant(u"a"), true},
        {"null value never lies outside", Variant::null(), Variant(u"a"), Variant(u"b"), true},
        {"a text is above every number", Variant(u"5"), 0, 10, false},
        {"a number is below every text", 5, Variant(u"a"), Variant(u"z"), false},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(within_bounds(c.value, c.min, c.max), c.passes);
    }
}

TEST(KeyFilterTest, NumberBoxesTakeDigitsPointDecimalSeparatorMinusAndBackspaceOnly)
{
    struct Case {
        int16_t key_ascii;
        // Holds for the number codes only; the free codes get every key of the table back
        // unchanged.
        bool passes_in_numbers;
    };
    // The point passes under each locale of the test, even where the comma is the decimal
    // separator. Of the control keys only backspace (8) passes; tab (9), enter (13) and escape
    // (27) are dropped like letters.
    const Case everywhere[] = {
        {'0', true}, {'9', true}, {'.', true}, {'-', true}, {8, true},
        {'a', false}, {'+', false}, {' ', false}, {'/', false}, {':', false},
        {13, false}, {27, false}, {9, false}, {0xE9, false},
    };
    // The comma is the decimal separator of all but en-US here, and passes only there.
    const struct {
        const char* locale;
        bool takes_comma;
    } locales[] = {{"en-US", false}, {"de-DE", true}, {"fr-FR", true}, {"da-DK", true}, {"tr-TR", true}};
    // Codes outside the named types, such as -1 and 32767, filter as numbers. 9 is free although
    // 10 is not, so the choice cannot be reduced to a single limit.
    const int16_t number_codes[] = {1, 2, 3, 4, 5, 6, 7, 10, -1, 32767};
    const int16_t free_codes[] = {data_type::TextType, data_type::DateType, 9};
    for (const auto& l : locales) {
        const Text decimal = locale_named(l.locale).decimal_separator;
        // Copied afresh for each locale, so that the comma row added below does not carry over to
        // the next one with the wrong verdict.
        std::vector<Case> cases(std::begin(everywhere), std::end(everywhere));
        cases.push_back({',', l.takes_comma});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(l.locale) + " key " + std::to_string(c.key_ascii));
            // A result of 0 means that the key is swallowed; otherwise the same key code comes
            // back.
            for (int16_t code : number_codes)
                EXPECT_EQ(filtered_key(code, c.key_ascii, decimal), c.passes_in_numbers ? c.key_ascii : 0)
                    << "code " << code;
            for (int16_t code : free_codes)
                EXPECT_EQ(filtered_key(code, c.key_ascii, decimal), c.key_ascii) << "code " << code;
        }
    }
}

// A grouping separator must stand before a full group: the conversions would drop it anywhere
// between digits, and "12.5" typed under de-DE would be 125.
TEST(DigitGroupsTest, AGroupingSeparatorStandsBeforeAFullGroup)
{
    // Under de-DE the point in 12.5 has one digit after it and the one in 1.2345 has four, so both
    // fail, while 12,5 has no group at all and passes. Under fr-FR a plain space and the narrow
    // no-break space both group digits: 12 5 fails, but the space before the euro sign separates
    // no digits and does no harm.
    const struct {
        const char* locale;
        const char16_t* entry;
        bool whole;
    } cases[] = {
        {"de-DE", u"1.234,5", true},
        {"de-DE", u"1.234.567", true},
        {"de-DE", u"1234", true},
        {"de-DE", u"12,5", true},
        {"de-DE", u"-1.234,50 \u20AC", true},
        {"de-DE", u"12.5", false},
        {"de-DE", u"1.2345", false},
        {"de-DE", u"1.23,4", false},
        {"de-DE", u"15.06.1998", false},
        {"da-DK", u"12.5", false},
        {"da-DK", u"1.234,5", true},
        {"tr-TR", u"12.5", false},
        {"tr-TR", u"12.345,6", true},
        {"fr-FR", u"1 234,5", true},
        {"fr-FR", u"1\u202F234\u202F567,00 \u20AC", true},
        {"fr-FR", u"12 5", false},
        {"fr-FR", u"12 \u20AC", true},
        {"en-US", u"$1,234.50", true},
        {"en-US", u"1,5", false},
        {"en-US", u"1,2.5", false},
        {"en-US", u"1.5", true},
        {"en-US", u"1E+20", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " '" + show(c.entry) + "'");
        const auto reading = read_number(c.entry, locale_named(c.locale));
        // Each row must read as a number, also those with misplaced groups: the reading succeeds
        // and only the flag reports them. Code that uses the value has to look at groups_are_whole
        // itself.
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->groups_are_whole, c.whole);
    }
}

// The number box's verdict under the comma locales: the comma is the decimal point, and a point
// that does not group three digits is invalid data rather than a number ten times larger.
TEST(NumberEntryTest, CommaLocalesReadFractionsAndRefuseMisplacedGroups)
{
    // 15.06.1998 reads as a number in the table above yet is refused here, so the verdict must
    // take the grouping flag into account. 1.234 passes as a Long under de-DE because it means
    // 1234; read with a decimal point it would be a fraction and fail.
    const struct {
        const char* locale;
        int16_t code;
        const char16_t* entry;
        bool passes;
    } cases[] = {
        {"de-DE", data_type::CurrencyType, u"12,5", true},
        {"de-DE", data_type::CurrencyType, u"12.5", false},
        {"de-DE", data_type::CurrencyType, u"1.234,50 \u20AC", true},
        {"de-DE", data_type::DoubleType, u"15.06.1998", false},
        {"de-DE", data_type::LongType, u"1.234", true},
        {"fr-FR", data_type::DoubleType, u"0,5", true},
        {"fr-FR", data_type::DoubleType, u"1 234,5", true},
        {"da-DK", data_type::NumberType, u"12.5", false},
        {"tr-TR", data_type::SingleType, u"2,25", true},
        {"tr-TR", data_type::SingleType, u"2.25", false},
        {"en-US", data_type::DoubleType, u"1,5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " code " + std::to_string(c.code) + " '" + show(c.entry) + "'");
        // Set anew for each row, since the verdict depends on the current locale and the function
        // is not told which one to use.
        LocaleGuard locale(c.locale);
        EXPECT_EQ(number_entry_passes(c.code, c.entry, int16_t{0}, int16_t{0}), c.passes);
    }
}

}  // namespace
}  // namespace taviform
