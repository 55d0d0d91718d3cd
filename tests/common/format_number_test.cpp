// Tests of the format function on numbers: placeholders, grouping, scaling, percent, exponents,
// literals, sections and the rounding of the digits shown.
#include "common/format.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace taviform {
namespace {

// The value keeps its own type in the Variant, which matters where types are converted
// differently: true formats as -1, and a single is rounded to seven digits, not fifteen.
struct NumberFormatCase {
    Variant value;
    const char16_t* format;
    const char* expected;
};

// Describes a value for the failure trace by its type and its plain text, the result of an empty
// format. It relies on FormatText itself, so a fault in the empty format would garble the trace
// but not the comparison.
std::string describe(const Variant& value)
{
    return to_utf8(value.type_name()) + " " + to_utf8(FormatText(value, u"", locale_named("en-US")));
}

void check(const NumberFormatCase& c, const Locale& locale)
{
    SCOPED_TRACE(describe(c.value) + " with \"" + to_utf8(c.format) + "\"");
    EXPECT_EQ(to_utf8(FormatText(c.value, c.format, locale)), c.expected);
}

TEST(FormatNumber, PlaceholdersGroupingAndLiterals)
{
    // Digits fill placeholders from the right, and the leftmost integer placeholder takes whatever
    // is left over: 12345 with "00" gives 12345, and with "# ###" gives "12 345". A "0" pads where
    // "#" shows nothing, and padding zeros are grouped too ("0,005"). The decimal point stays even
    // when no decimals follow ("1."). A minus goes ahead of leading literals, as in "-$5". Once a
    // format has digit placeholders, letters such as d, m and h are copied as literals.
    const NumberFormatCase cases[] = {
        {1234.5, u"#,##0.00", "1,234.50"},
        {1234567.0, u"#,##0", "1,234,567"},
        {-1234567.0, u"#,##0", "-1,234,567"},
        {123.0, u"#,##0", "123"},
        {5.0, u"0,000", "0,005"},
        {123456789.0, u"###, ###, ###", "123, 456, 789"},
        {1234.0, u"#, ###", "1, 234"},
        {12345.0, u"# ###", "12 345"},
        {0.5, u"#.##", ".5"},
        {0.5, u"0.00", "0.50"},
        {0.0, u"#", ""},
        {0.0, u"0", "0"},
        {5.0, u"000", "005"},
        {12345.0, u"0", "12345"},
        {12345.0, u"00", "12345"},
        {1.0, u"0.##", "1."},
        {1.5, u"0.0#", "1.5"},
        {1.25, u"0.0#", "1.25"},
        {12.5, u".0", "12.5"},
        {5551234567.0, u"(000) 000-0000", "(555) 123-4567"},
        {-5.0, u"$0", "-$5"},
        {5.0, u"\\$0", "$5"},
        {12.0, u"##dmy", "12dmy"},
        {3.0, u"0 days", "3 days"},
        {2.0, u"0 h nn am/pm", "2 h nn am/pm"},
        {1.0, u"0 \"units\"", "1 units"},
        {7.0, u"0\\%", "7%"},
        {1e20, u"0", "100000000000000000000"},
        {int16_t{-42}, u"0.0", "-42.0"},
        {int32_t{100000}, u"#,##0", "100,000"},
        {Currency::from_units(12345678), u"0.000", "1234.568"},
        {0.1f, u"0.000000000", "0.100000000"},
        {true, u"0", "-1"},
        {Variant(), u"0.00", "0.00"},
        {Date{35958.5}, u"0.00", "35958.50"},
        {u"1234.5", u"#,##0.00", "1,234.50"},
        {u"$1,234.50", u"0", "1235"},
        {u"abc", u"0.00", "abc"},
    };
    // Looked up once and passed by reference, since the rows of this table share one locale.
    const Locale en = locale_named("en-US");
    for (const auto& c : cases)
        check(c, en);
}

TEST(FormatNumber, ScalingPercentAndExponents)
{
    // Each comma after the last integer placeholder divides by 1000, also when it stands just
    // before the point or after the decimals: 1234567 with "#,##0," is 1234.567, shown as 1,235.
    // "E+" always shows the exponent's sign, "E-" only a minus. A rounding that carries raises the
    // exponent: 9.999 becomes 1.00E+01. In "0.0000e+1" the 1 isn't a placeholder but a literal
    // after the exponent 3, which gives "e+31".
    const NumberFormatCase cases[] = {
        {1234567.0, u"#,##0,", "1,235"},
        {1234567.0, u"0,,", "1"},
        {1234567.0, u"0.0,,", "1.2"},
        {1234567.0, u"#,##0,.00", "1,234.57"},
        {0.1234, u"0.00%", "12.34%"},
        {12.0, u"0%", "1200%"},
        {1234.5, u"0.00E+00", "1.23E+03"},
        {0.00012, u"0.00E+00", "1.20E-04"},
        {0.00012, u"0.00E-00", "1.20E-04"},
        {1234.5, u"0.00E-00", "1.23E03"},
        {1234.5, u"0.00e+0", "1.23e+3"},
        {0.0, u"0.00E+00", "0.00E+00"},
        {9.999, u"0.00E+00", "1.00E+01"},
        {-1234.5, u"0.0E+00", "-1.2E+03"},
        {12345.0, u"00.00E+00", "12.35E+03"},
        {1234.5, u".0000E+0", ".1235E+4"},
        {0.5, u".0000E+0", ".5000E+0"},
        {0.99999, u".00E+00", ".10E+01"},
        {1234.5, u"0.0000e+1", "1.2345e+31"},
        {0.5, u"0.0000e-1", "5.0000e-11"},
        {1234.5, u"0.0000e-1", "1.2345e31"},
        {1.5, u"0.0e+", "1.5e+"},
        {1234.5, u"E+00", "1E+03"},
    };
    const Locale en = locale_named("en-US");
    for (const auto& c : cases)
        check(c, en);
}

// Digits are rounded half away from zero on the shortest decimal text of the value, so what the
// user typed is what is rounded: 2.675 (stored as 2.67499999...) shows as 2.68.
TEST(FormatNumber, RoundsHalfAwayFromZeroOnTheShortestDecimal)
{
    // Several rows carry into a new digit: 9.995 becomes 10.00, and 999.5 becomes 1,000 and gains
    // a separator. 0.04999 must stay 0.0, because rounding in steps, first to 0.05 and then to
    // 0.1, would be wrong. -0.4 keeps its minus as "-0".
    const NumberFormatCase cases[] = {
        {2.675, u"0.00", "2.68"},   {1.005, u"0.00", "1.01"},  {0.5, u"0", "1"},
        {1.5, u"0", "2"},           {2.5, u"0", "3"},          {-2.5, u"0", "-3"},
        {-0.4, u"0", "-0"},         {0.05, u"0.0", "0.1"},     {0.04999, u"0.0", "0.0"},
        {9.995, u"0.00", "10.00"},  {999.5, u"#,##0", "1,000"}, {0.1 + 0.2, u"0.0000000000000000", "0.3000000000000000"},
    };
    const Locale en = locale_named("en-US");
    for (const auto& c : cases)
        check(c, en);
}

// Integer placeholders with nothing shown between them take the integer whole; an empty literal
// between them takes the placeholder-by-placeholder way, which must come to the same text for
// every group size and separator.
TEST(FormatNumber, GroupsTheSameWholeOrPlaceholderByPlaceholder)
{
    struct Grouping {
        int size;
        const char16_t* separator;
    };
    // Covers groups of one, two and four digits, a separator of two characters and an empty one,
    // so neither way may assume groups of three or a single character.
    const Grouping groupings[] = {{3, u","}, {1, u"."}, {2, u"\u202F"}, {4, u"<>"}, {3, u""}};
    // Chosen to reach zero, a value below one, negatives, a carry that adds a digit (999.995), and
    // more integer digits than a double's fifteen (1e20).
    const double values[] = {0.0, 0.5, 7.0, -42.0, 999.995, 1234.5, -1234567.891, 123456789012.0, 1e20, 0.000123};
    // Each pair has the same placeholders; the second format only adds \"\", an empty quoted
    // literal that shows nothing.
    const std::pair<const char16_t*, const char16_t*> formats[] = {
        {u"#,##0.00", u"#,#\"\"#0.00"},
        {u"0,000", u"0,0\"\"00"},
        {u"#,##0,.0", u"#,#\"\"#0,.0"},
        {u"#,##0%", u"#,\"\"##0%"},
    };
    // A copy that can be changed: the loop replaces its two grouping fields and leaves the other
    // en-US settings as they are.
    Locale locale = locale_named("en-US");
    for (const Grouping& g : groupings) {
        locale.grouping_size = g.size;
        locale.grouping_separator = g.separator;
        for (const auto& [whole, by_placeholder] : formats) {
            for (const double value : values) {
                SCOPED_TRACE(to_utf8(whole) + " " + std::to_string(value) + " group " + std::to_string(g.size));
                // The two results are compared with each other, so a mistake made by both ways
                // would pass here. The fixed texts after the loops cover that.
                EXPECT_EQ(FormatText(value, whole, locale), FormatText(value, by_placeholder, locale));
            }
        }
    }
    // The loops leave the last pair, size 3 with an empty separator, in the locale, so both fields
    // are set again.
    locale.grouping_size = 4;
    locale.grouping_separator = u"<>";
    EXPECT_EQ(to_utf8(FormatText(-1234567.891, u"#,##0.00", locale)), "-123<>4567.89");
    // Commas in the format only switch grouping on; where separators fall comes from the locale's
    // size. The seven digits 0000005 split as 000 and 0005, not at the commas of "0,000,000".
    EXPECT_EQ(to_utf8(FormatText(5.0, u"0,000,000", locale)), "000<>0005");
}

// A double is first rounded half to even to its 15 significant digits (an exact tie at the
// sixteenth digit keeps the even digit), then the format rounds those half away from zero, in
// whichever section the value's sign picks.
TEST(FormatNumber, RoundsAtTheBoundariesInEachSection)
{
    // The section is picked by the value before rounding: -0.4 with "0;(0)" gives "(0)" though its
    // digit is zero, while -0.0 equals zero and takes the third section. A negative section
    // replaces the minus sign. The first row shows the two roundings in order: 100000000000000.5
    // is cut to fifteen digits first and ends in 0, where rounding half away from zero at once
    // would end in 1.
    const NumberFormatCase cases[] = {
        {100000000000000.5, u"0", "100000000000000"},
        {100000000000001.5, u"0", "100000000000002"},
        {-100000000000002.5, u"#,##0", "-100,000,000,000,002"},
        {0.125, u"0.00", "0.13"},
        {-0.125, u"0.00;(0.00)", "(0.13)"},
        {-2.5, u"0;(0)", "(3)"},
        {-0.4, u"0;(0)", "(0)"},
        {0.0, u"0.0;(0.0);\"zero\"", "zero"},
        {-0.0, u"0.0;(0.0);\"zero\"", "zero"},
        {1e-300, u"0.00", "0.00"},
        {-1e-300, u"0.00", "-0.00"},
        {1e300, u"0.0E+00", "1.0E+300"},
        {-9.9999999999999995, u"0.00E+00;(0.00E+00)", "(1.00E+01)"},
        {999999999999999.5, u"0", "1000000000000000"},
        {0.000000012345675, u"0.00000000000000", "0.00000001234568"},
    };
    const Locale en = locale_named("en-US");
    for (const auto& c : cases)
        check(c, en);
}

TEST(FormatNumber, SectionsForNegativeZeroAndNull)
{
    // An empty second section falls back to the first with a minus, so -5 with "0;;\"zero\"" gives
    // "-5", and an empty third section leaves zero to the first. 0.001 is positive, so it shows
    // "0.0" and not "zero". A section holding only literals shows no digits. Null takes the fourth
    // section and gives an empty text when there is none.
    const NumberFormatCase cases[] = {
        {-5.0, u"0;(0)", "(5)"},
        {5.0, u"0;(0)", "5"},
        {-1234.5, u"#,##0.00;(#,##0.00)", "(1,234.50)"},
        {0.0, u"0;(0);\\Z\\e\\r\\o", "Zero"},
        {0.001, u"0.0;-0.0;\"zero\"", "0.0"},
        {-5.0, u"0;;\"zero\"", "-5"},
        {0.0, u"0;;", "0"},
        {-5.0, u"\"pos\";\"neg\"", "neg"},
        {5.0, u"\"pos\";\"neg\"", "pos"},
        {Variant::null(), u"0;0;0;\"nothing\"", "nothing"},
        {Variant::null(), u"0", ""},
    };
    const Locale en = locale_named("en-US");
    for (const auto& c : cases)
        check(c, en);
}

TEST(FormatNumber, UsesTheLocaleSeparators)
{
    // In a format, "," and "." have fixed meanings whatever the locale; only the characters
    // written out are the locale's.
    EXPECT_EQ(to_utf8(FormatText(1234.5, u"#,##0.00", locale_named("de-DE"))), "1.234,50");
    EXPECT_EQ(to_utf8(FormatText(1234.5, u"#,##0.00", locale_named("fr-FR"))), "1\u202F234,50");
    // The locale also governs how a text value is read: under de-DE "1.234,5" is 1234.5, and it
    // comes out ungrouped because "0.0" has no comma.
    EXPECT_EQ(to_utf8(FormatText(u"1.234,5", u"0.0", locale_named("de-DE"))), "1234,5");
    EXPECT_EQ(to_utf8(FormatText(1234.5, u"0.00E+00", locale_named("de-DE"))), "1,23E+03");
}

}  // namespace
}  // namespace taviform
