// Tables for the display format choice, c2asd and the SQL texts.
#include "textbox/display_rules.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/date.h"
#include "common/locale.h"
#include "textbox/entry_rules.h"

namespace taviform {
namespace {

// Checks how a box's code, text and format become a display format, a verdict on the display, and
// SQL texts. Each test walks a table of inputs and expected results, with a trace that names the
// failing row. Where text has to be read as a number or a date, the reading depends on the current
// locale, so those tests hold a LocaleGuard while they call. The SQL tables share one row type and
// one checker, which compares the value and the phrase from a single call.
TEST(DisplayFormatTest, ChosenByFormatThenType)
{
    struct Case {
        int16_t code;
        const char16_t* display_format;
        // No value means that no format applies, as for Long or Text without one. A given format
        // wins over the default of the type: Currency with 0.0 yields 0.0, not Currency.
        std::optional<Text> expected;
    };
    const Case cases[] = {
        {data_type::CurrencyType, u"", Text(u"Currency")},
        {data_type::DateType, u"", Text(u"General Date")},
        {data_type::LongType, u"", std::nullopt},
        {data_type::TextType, u"", std::nullopt},
        {data_type::LongType, u"#,##0", Text(u"#,##0")},
        {data_type::CurrencyType, u"0.0", Text(u"0.0")},
        {data_type::TextType, u">", Text(u">")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " format '" + to_utf8(c.display_format) + "'");
        EXPECT_EQ(display_format_of(c.code, c.display_format), c.expected);
    }
}

// A display changes the value only when it reads, as the box reads entries, as another value.
TEST(DisplayChangesValueTest, OnlyAnotherValueOfTheTypeCounts)
{
    // Under en-GB the display 06/12/1998 reads as 6 December while the entry 12/06/1998 is 12
    // June, so the value changes; 12/6/1998 and 12/06/1998 are one day, so it does not. A time
    // counts too: the same day with 10:30 in the entry is another value. A display that does not
    // read as the type gives false.
    const struct {
        const char* locale;
        int16_t code;
        const char16_t* display;
        const char16_t* entry;
        bool changes;
    } cases[] = {
        {"en-GB", data_type::DateType, u"06/12/1998", u"12/06/1998", true},
        {"en-GB", data_type::DateType, u"12/06/1998", u"12/6/1998", false},
        {"en-GB", data_type::DateType, u"12/06/1998", u"12/06/1998 10:30", true},
        {"en-GB", data_type::DateType, u"Friday", u"12/06/1998", false},  // no date: judged itself
        {"de-DE", data_type::DateType, u"06.12.1998", u"12.06.1998", true},
        {"ja-JP", data_type::CurrencyType, u"\uFFE51,235", u"1234.5", true},
        {"ja-JP", data_type::CurrencyType, u"\uFFE51,235", u"1235", false},
        {"en-US", data_type::CurrencyType, u"$1,234.50", u"1234.5", false},
        {"en-US", data_type::LongType, u"1,234,567", u"1234567", false},
        {"en-US", data_type::NumberType, u"1200.00%", u"12", false},      // no number: judged itself
        {"de-DE", data_type::DoubleType, u"2,3", u"2,25", true},
        {"en-US", data_type::TextType, u"BLUE", u"blue", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " '" + to_utf8(c.display) + "' over '" + to_utf8(c.entry) + "'");
        // The guard lives for one pass of the loop, as neighbouring rows need different locales.
        LocaleGuard locale(c.locale);
        EXPECT_EQ(display_changes_value(c.code, c.display, c.entry), c.changes);
    }
}

TEST(C2asdTest, MonthDayYearWithBackslashes)
{
    // The row given as text is read under this locale, month first.
    LocaleGuard locale("en-US");
    struct Case {
        const char* why;
        Variant dte;
        const char16_t* expected;
    };
    // One minute before midnight shows that the time is cut off: rounding to the nearest day would
    // give 01\\01\\2000.
    const Date late = date_with_time(DateFromParts(1999, 12, 31), time_fraction(23, 59, 0));
    const Case cases[] = {
        {"date", DateFromParts(2001, 3, 5), u"03\\05\\2001"},
        {"time of day dropped", late, u"12\\31\\1999"},
        {"text that reads as a date", Variant(u"1/31/1998"), u"01\\31\\1998"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c2asd_text(c.dte), Text(c.expected));
    }
}

struct SqlCase {
    const char* why;
    int16_t code;
    const char16_t* text;
    // When empty, the phrase is the bare value; otherwise the name goes into brackets in front of
    // it.
    const char16_t* field;
    const char16_t* value;
    // With a field, a NULL value turns into IS NULL, because in SQL a comparison with = NULL
    // matches no row.
    const char16_t* phrase;
};

void expect_sql(const SqlCase& c)
{
    SCOPED_TRACE(std::string(c.why) + ": code " + std::to_string(c.code) + " text '" +
                 to_utf8(c.text) + "'");
    // One call yields both texts, so each row checks that value and phrase agree on the same
    // reading.
    const SqlTexts sql = sql_texts(c.code, c.text, c.field);
    EXPECT_EQ(to_utf8(sql.value), to_utf8(c.value));
    EXPECT_EQ(to_utf8(sql.phrase), to_utf8(c.phrase));
}

TEST(SqlTextTest, DelimitedValueAndPhrase)
{
    LocaleGuard locale("en-US");
    // Quotes inside a text are doubled and the whole is quoted, so a lone quote becomes four.
    // Empty text is a value of its own, two quotes, unlike an empty number or date, which gives
    // NULL. A date is written month first between # signs, without its time.
    const SqlCase cases[] = {
        {"text with a field", data_type::TextType, u"Blue", u"Colour", u"\"Blue\"", u"[Colour] = \"Blue\""},
        {"text alone", data_type::TextType, u"Blue", u"", u"\"Blue\"", u"\"Blue\""},
        {"quotes doubled", data_type::TextType, u"say \"hi\"", u"", u"\"say \"\"hi\"\"\"", u"\"say \"\"hi\"\"\""},
        {"one quote", data_type::TextType, u"\"", u"", u"\"\"\"\"", u"\"\"\"\""},
        {"the word NULL is text", data_type::TextType, u"NULL", u"F", u"\"NULL\"", u"[F] = \"NULL\""},
        {"empty text", data_type::TextType, u"", u"F", u"\"\"", u"[F] = \"\""},
        {"long", data_type::LongType, u"12", u"Qty", u"12", u"[Qty] = 12"},
        {"date", data_type::DateType, u"3/5/2001", u"When", u"#03\\05\\2001#", u"[When] = #03\\05\\2001#"},
        {"date with a time", data_type::DateType, u"3/5/2001 14:30", u"", u"#03\\05\\2001#", u"#03\\05\\2001#"},
    };
    for (const SqlCase& c : cases)
        expect_sql(c);
}

// Whatever text the host or a paste put into the box, each SQL text stays one literal (or NULL)
// and the field name one identifier.
TEST(SqlTextTest, MadeSafe)
{
    LocaleGuard locale("en-US");
    // Numbers and dates are written anew from what was read, never copied: $1,234.50 gives 1234.5,
    // and an entry that does not read gives NULL. The currency row has 19 digits, more than a
    // double can hold, so currency must not pass through one. In a field name the closing bracket
    // is doubled and the opening one stays as it is.
    const SqlCase cases[] = {
        {"currency display", data_type::CurrencyType, u"$1,234.50", u"Price", u"1234.5", u"[Price] = 1234.5"},
        {"currency keeps four decimals", data_type::CurrencyType, u"922,337,203,685,477.5807", u"", u"922337203685477.5807", u"922337203685477.5807"},
        {"grouped number", data_type::NumberType, u"1,234,567", u"", u"1234567", u"1234567"},
        {"negative", data_type::DoubleType, u"-0.25", u"", u"-0.25", u"-0.25"},
        {"exponent written out", data_type::DoubleType, u"1.5E+3", u"", u"1500", u"1500"},
        {"exponent kept when needed", data_type::DoubleType, u"1E+300", u"", u"1e+300", u"1e+300"},
        {"injection in a number box", data_type::LongType, u"1 OR 1=1", u"Id", u"NULL", u"[Id] IS NULL"},
        {"empty number box", data_type::LongType, u"", u"", u"NULL", u"NULL"},
        {"code beyond 8 is a number", 12, u"a\"b", u"", u"NULL", u"NULL"},
        {"not a date", data_type::DateType, u"1#) OR (1=1", u"When", u"NULL", u"[When] IS NULL"},
        {"empty date", data_type::DateType, u"", u"When", u"NULL", u"[When] IS NULL"},
        {"quote cannot end the literal", data_type::TextType, u"x\" OR \"1\"=\"1", u"",
         u"\"x\"\" OR \"\"1\"\"=\"\"1\"", u"\"x\"\" OR \"\"1\"\"=\"\"1\""},
        {"bracket cannot end the field", data_type::LongType, u"7", u"a] = 1 OR [b", u"7", u"[a]] = 1 OR [b] = 7"},
    };
    for (const SqlCase& c : cases)
        expect_sql(c);
}

TEST(SqlTextTest, DecimalCommaLocaleGivesSqlNumbers)
{
    LocaleGuard locale("de-DE");
    // SQL wants a decimal point whatever the locale, so 1,5 becomes 1.5. The point in 1.234 groups
    // digits here, which gives 1234.
    const SqlCase cases[] = {
        {"decimal comma", data_type::DoubleType, u"1,5", u"", u"1.5", u"1.5"},
        {"grouping point", data_type::LongType, u"1.234", u"", u"1234", u"1234"},
    };
    for (const SqlCase& c : cases)
        expect_sql(c);
}

TEST(SqlTextTest, NumberText)
{
    struct Case {
        double x;
        std::optional<Text> expected;
    };
    // 1e20 is still written out in full and 1e21 gets an exponent; on the small side 1.5e-7 is
    // written out and 5e-8 is not. Negative zero loses its sign. Infinity and NaN have no SQL form
    // and give no text, so a caller must handle the empty result.
    const Case cases[] = {
        {0.0, Text(u"0")},
        {-0.0, Text(u"0")},
        {0.1, Text(u"0.1")},
        {1e20, Text(u"100000000000000000000")},
        {1e21, Text(u"1e+21")},
        {1.5e-7, Text(u"0.00000015")},
        {5e-8, Text(u"5e-08")},
        {-2147483648.0, Text(u"-2147483648")},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(sql_number_text(c.x), c.expected);
    }
}

}  // namespace
}  // namespace taviform
