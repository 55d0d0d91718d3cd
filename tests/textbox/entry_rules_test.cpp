// Tables for the stateless rules of the validation run: type tests, ranges and bounds.
#include "textbox/entry_rules.h"

#include <gtest/gtest.h>

#include "common/date.h"
#include "common/locale.h"

namespace taviform {
namespace {

using namespace std::string_literals;

std::string show(const Text& text) { return to_utf8(text); }

// The entry is the text as it stands in the box, so the rule under test covers both reading the
// number and checking it against the type.
struct TypeCase {
    int16_t code;
    const char16_t* entry;
    bool passes;
};

// No range applies here: Min and Max are both the 16-bit 0 of a new control.
TEST(NumberEntryTest, EachTypeAcceptsAndRejects)
{
    LocaleGuard locale("en-US");
    // Long and integer are tested at both ends of 32 and 16 bits. The whole number type refuses a
    // fraction but has no such limit, as 1E+20 passes. Currency accepts more than four decimals
    // (1.23456) but not an amount past 922337203685477.5807. The codes 12 and -1 take any text
    // that reads as a number. Empty text fails for both types tried with it.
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

// The bounds are Variants because their kind matters as well as their number: text, date, null and
// empty bounds each follow their own rule.
struct RangeCase {
    const char* why;
    int16_t code;
    const char16_t* entry;
    Variant min;
    Variant max;
    bool passes;
};

// For the integer type a range takes the place of the 16-bit limit, so 40000 passes within 0 to
// 100000. For long both tests hold, so 3000000000 fails although it lies within 0 to 1e10. A
// fraction is refused in either case.
TEST(NumberEntryTest, MinMaxNarrowTheTypeExceptForInteger)
{
    LocaleGuard locale("en-US");
    const Variant abc{u"abc"};
    // A range applies when max is above min by Variant comparison, where text ranks above every
    // number. A min of "5" is thus above 100, no range applies and 500 passes. A max of "100" is
    // above 0, so the range applies, and the bound is then read as 100: 50 passes and 150 fails. A
    // max of "abc" also switches the range on but cannot be read, so the entry fails. A null max
    // compares as neither above nor below, which leaves no range.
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
    Variant value;
    Variant min;
    Variant max;
    bool passes;
};

// Here a range applies as soon as the bounds differ, unlike the number rule, where max must be
// above min. Reversed bounds therefore still test: "m" fails against z to a because it lies below
// "z". A null on either side lets the value pass.
TEST(WithinBoundsTest, ComparesByVariantRules)
{
    LocaleGuard locale("en-US");
    const Date jan1 = DateFromParts(1998, 1, 1);
    const Date dec31 = DateFromParts(1998, 12, 31);
    // Values are compared as they are, without turning text into a number, so the text "5" ranks
    // above 10 and fails the range 0 to 10. Case is ignored, and "zz" lies above "z" because it is
    // longer with the same start.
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

// filtered_key returns the key itself to let it through and 0 to drop it. It sees one key at a
// time, with no knowledge of the text around it, so a minus passes at any position. The comma is
// dropped here even though number_entry_passes accepts "$1,234.50" when the text arrives another
// way.
TEST(KeyFilterTest, NumberBoxesTakeDigitsPointMinusAndBackspaceOnly)
{
    struct Case {
        int16_t key_ascii;
        bool passes_in_numbers;
    };
    const Case cases[] = {
        {'0', true}, {'9', true}, {'.', true}, {'-', true}, {8, true},
        {'a', false}, {',', false}, {'+', false}, {' ', false}, {'/', false}, {':', false},
        {13, false}, {27, false}, {9, false}, {0xE9, false},
    };
    // Codes outside the named types, such as 10, -1 and 32767, are filtered like numbers. Code 9
    // is an exception and goes unfiltered with text and date.
    const int16_t number_codes[] = {1, 2, 3, 4, 5, 6, 7, 10, -1, 32767};
    const int16_t free_codes[] = {data_type::TextType, data_type::DateType, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key_ascii));
        // Every key runs against both groups, so a key dropped for numbers is also shown to pass
        // for text. The trace names the key alone, so the failure message adds the code.
        for (int16_t code : number_codes)
            EXPECT_EQ(filtered_key(code, c.key_ascii), c.passes_in_numbers ? c.key_ascii : 0) << "code " << code;
        for (int16_t code : free_codes)
            EXPECT_EQ(filtered_key(code, c.key_ascii), c.key_ascii) << "code " << code;
    }
}

}  // namespace
}  // namespace taviform
