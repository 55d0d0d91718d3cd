// Tables for the display format choice, c2asd and the SQL pieces.
#include "textbox/display_rules.h"

#include <gtest/gtest.h>

#include "common/date.h"
#include "common/locale.h"
#include "textbox/entry_rules.h"

namespace taviform {
namespace {

TEST(DisplayFormatTest, ChosenByFormatThenType)
{
    struct Case {
        int16_t code;
        const char16_t* display_format;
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

TEST(C2asdTest, MonthDayYearWithBackslashes)
{
    LocaleGuard locale("en-US");
    struct Case {
        const char* why;
        Variant dte;
        const char16_t* expected;
    };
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

TEST(SqlTextTest, DelimitedValueAndPhrase)
{
    LocaleGuard locale("en-US");
    struct Case {
        int16_t code;
        const char16_t* text;
        const char16_t* field;
        const char16_t* value;
        const char16_t* phrase;
    };
    const Case cases[] = {
        {data_type::TextType, u"Blue", u"Colour", u"\"Blue\"", u"[Colour] = \"Blue\""},
        {data_type::TextType, u"Blue", u"", u"\"Blue\"", u"\"Blue\""},
        {data_type::TextType, u"say \"hi\"", u"", u"\"say \"\"hi\"\"\"", u"\"say \"\"hi\"\"\""},
        {data_type::TextType, u"\"", u"", u"\"\"\"\"", u"\"\"\"\""},
        {data_type::LongType, u"12", u"Qty", u"12", u"[Qty] = 12"},
        {data_type::CurrencyType, u"$1,234.50", u"", u"$1,234.50", u"$1,234.50"},
        {data_type::DateType, u"3/5/2001", u"When", u"#03\\05\\2001#", u"[When] = #03\\05\\2001#"},
        {12, u"a\"b", u"", u"a\"b", u"a\"b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " text '" + to_utf8(c.text) + "'");
        const Text d = sql_delimiter(c.code);
        const Text part = sql_value_part(c.code, c.text);
        EXPECT_EQ(sql_value(d, part), Text(c.value));
        EXPECT_EQ(sql_phrase(c.field, d, part), Text(c.phrase));
    }
}

}  // namespace
}  // namespace taviform
