// Tests of the named formats under en-US, de-DE, fr-FR and en-GB, and of DateToText.
#include "common/format.h"

#include <gtest/gtest.h>

#include <string>

namespace taviform {
namespace {

// The time is 52205 seconds, divided by 86400.0 to give about 0.604 of a day. The divisor must be
// floating point: an integer division would give 0, and the rows would see midnight.
constexpr Date afternoon{35958.0 + (14 * 3600 + 30 * 60 + 5) / 86400.0};  // 12 June 1998 14:30:05

// The value is a Variant because its type is part of the case: 1234.5 is a number, u"1234.5" a
// text to be converted, and Date{35958.0} a date. The pointers refer to string literals, which
// live as long as the program.
struct NamedCase {
    const char* locale;
    Variant value;
    const char16_t* format;
    const char* expected;
};

// Runs the rows from first up to, but not including, last. Taking pointers lets the two tables,
// which differ in length, share one loop.
void check_all(const NamedCase* first, const NamedCase* last)
{
    for (const NamedCase* c = first; c != last; ++c) {
        // The type name is in the trace because rows can share a locale and format and differ only
        // in the type of value.
        SCOPED_TRACE(std::string(c->locale) + " " + to_utf8(c->value.type_name()) + " \"" + to_utf8(c->format) + "\"");
        // Both sides are compared as UTF-8, so a failure prints readable text.
        EXPECT_EQ(to_utf8(FormatText(c->value, c->format, locale_named(c->locale))), c->expected);
    }
}

TEST(FormatNamed, NumberFormatsPerLocale)
{
    // Format names match in any case, and a text that isn't a number comes back unchanged.
    // Currency counts ten-thousandths, so INT64_MIN is -922337203685477.5808: nineteen digits,
    // more than a double holds, and a value whose negation doesn't fit in int64_t. The form of a
    // negative amount is the locale's: parentheses under en-US, fr-FR and en-GB, a minus under
    // de-DE. A value that rounds to zero keeps its sign (-0.004 gives "-0.00"). The words of
    // Yes/No, True/False and On/Off stay English under each locale tried.
    const NamedCase cases[] = {
        {"en-US", 1234.5, u"General Number", "1234.5"},   {"en-US", u"1234.5", u"Currency", "$1,234.50"},
        {"en-US", Currency::from_units(INT64_MIN), u"General Number", "-922337203685477.5808"},
        {"en-US", Currency::from_units(INT64_MAX), u"General Number", "922337203685477.5807"},
        {"en-US", -1234.5, u"Currency", "($1,234.50)"},   {"en-US", 0.125, u"Currency", "$0.13"},
        {"en-US", 1234.5, u"Fixed", "1234.50"},           {"en-US", -0.004, u"Fixed", "-0.00"},
        {"en-US", 1234.5, u"Standard", "1,234.50"},       {"en-US", 0.1234, u"Percent", "12.34%"},
        {"en-US", 1234.5, u"Scientific", "1.23E+03"},     {"en-US", 0.0, u"Yes/No", "No"},
        {"en-US", -2.0, u"Yes/No", "Yes"},                {"en-US", 0.0, u"True/False", "False"},
        {"en-US", true, u"True/False", "True"},           {"en-US", 3.0, u"On/Off", "On"},
        {"en-US", 0.0, u"On/Off", "Off"},                 {"en-US", 1234.5, u"currency", "$1,234.50"},
        {"en-US", 1234.5, u"STANDARD", "1,234.50"},       {"en-US", Currency::from_units(12345000), u"Currency", "$1,234.50"},
        {"en-US", u"abc", u"Currency", "abc"},            {"en-US", Variant::null(), u"Currency", ""},
        {"de-DE", 1234.5, u"Currency", "1.234,50\u00A0€"}, {"de-DE", -1234.5, u"Currency", "-1.234,50\u00A0€"},
        {"de-DE", 1234.5, u"Standard", "1.234,50"},       {"de-DE", 1234.5, u"General Number", "1234,5"},
        {"de-DE", 0.1234, u"Percent", "12,34%"},          {"de-DE", 1234.5, u"Scientific", "1,23E+03"},
        {"fr-FR", 1234.5, u"Currency", "1\u202F234,50\u00A0€"}, {"fr-FR", 1234.5, u"Fixed", "1234,50"},
        {"fr-FR", 1234.5, u"Standard", "1\u202F234,50"},
        {"fr-FR", -1234.5, u"Currency", "(1\u202F234,50\u00A0€)"}, {"fr-FR", 0.1234, u"Percent", "12,34%"},
        {"fr-FR", 1234.5, u"Scientific", "1,23E+03"},     {"fr-FR", 0.0, u"Yes/No", "No"},
        {"en-GB", 1234.5, u"Currency", "£1,234.50"},      {"en-GB", -1234.5, u"Currency", "(£1,234.50)"},
        {"en-GB", 1234.5, u"Standard", "1,234.50"},       {"en-GB", 1234.5, u"Fixed", "1234.50"},
        {"en-GB", 1234.5, u"General Number", "1234.5"},   {"de-DE", 1234.5, u"Fixed", "1234,50"},
        {"de-DE", 0.0, u"On/Off", "Off"},                 {"en-GB", 1.0, u"True/False", "True"},
    };
    check_all(std::begin(cases), std::end(cases));
}

TEST(FormatNamed, DateFormatsPerLocale)
{
    // General Date leaves out the part that is zero: 35958.0 shows only a date, and 0.0, having
    // neither, shows midnight as a time. A plain number is taken as a serial, so 35958.5 is noon,
    // and a Date under a number format shows its serial. Medium Date keeps its day-month-year
    // order and hyphens in each locale here and takes only the month name from it, while Medium
    // Time keeps the 12-hour clock even under de-DE.
    const NamedCase cases[] = {
        {"en-US", afternoon, u"General Date", "6/12/1998 2:30:05 PM"},
        {"en-US", Date{35958.0}, u"General Date", "6/12/1998"},
        {"en-US", Date{0.0}, u"General Date", "12:00:00 AM"},
        {"en-US", afternoon, u"Long Date", "Friday, June 12, 1998"},
        {"en-US", afternoon, u"Medium Date", "12-Jun-98"},
        {"en-US", afternoon, u"Short Date", "6/12/1998"},
        {"en-US", afternoon, u"Long Time", "2:30:05 PM"},
        {"en-US", afternoon, u"Medium Time", "02:30 PM"},
        {"en-US", afternoon, u"Short Time", "14:30"},
        {"en-US", 35958.5, u"General Date", "6/12/1998 12:00:00 PM"},
        {"en-US", u"6/12/1998 14:30", u"long date", "Friday, June 12, 1998"},
        {"en-US", Date{35958.5}, u"Fixed", "35958.50"},
        {"de-DE", afternoon, u"General Date", "12.06.1998 14:30:05"},
        {"de-DE", afternoon, u"Long Date", "Freitag, 12. Juni 1998"},
        {"de-DE", afternoon, u"Short Date", "12.06.1998"},
        {"de-DE", afternoon, u"Long Time", "14:30:05"},
        {"de-DE", afternoon, u"Short Time", "14:30"},
        {"fr-FR", afternoon, u"General Date", "12/06/1998 14:30:05"},
        {"fr-FR", afternoon, u"Long Date", "vendredi 12 juin 1998"},
        {"fr-FR", afternoon, u"Short Date", "12/06/1998"},
        {"en-GB", afternoon, u"General Date", "12/06/1998 14:30:05"},
        {"en-GB", afternoon, u"Long Date", "Friday, 12 June 1998"},
        {"en-GB", afternoon, u"Long Time", "14:30:05"},
        {"de-DE", afternoon, u"Medium Date", "12-Juni-98"},
        {"fr-FR", afternoon, u"Medium Date", "12-juin-98"},
        {"en-GB", afternoon, u"Medium Date", "12-Jun-98"},
        {"de-DE", afternoon, u"Medium Time", "02:30 PM"},
        {"en-GB", afternoon, u"Medium Time", "02:30 pm"},
        {"fr-FR", afternoon, u"Short Time", "14:30"},
        {"en-GB", afternoon, u"Short Date", "12/06/1998"},
        {"fr-FR", afternoon, u"Long Time", "14:30:05"},
    };
    check_all(std::begin(cases), std::end(cases));
}

// Where the date separator also groups digits, a date format must not read the date as a number.
TEST(FormatText, DateFormatsReadATextAsADateFirstAndNumberFormatsAsANumber)
{
    // The same text goes through both kinds of format. Under de-DE the period groups digits, so
    // "15.06.1998" is the number 15061998 for "0" but 15 June 1998 for "dd.mm.yyyy". Under en-US
    // "14.30" is the time 14:30, not the serial 14.3. "35958" isn't a date text, so a date format
    // falls back to reading it as a serial, and "abc", which is neither, is returned as it is.
    const struct {
        const char* locale;
        const char16_t* text;
        const char16_t* format;
        const char* expected;
    } cases[] = {
        {"de-DE", u"15.06.1998", u"General Date", "15.06.1998"},
        {"de-DE", u"3.4.2000", u"Short Date", "03.04.2000"},
        {"de-DE", u"3.4.2000", u"Long Date", "Montag, 3. April 2000"},
        {"de-DE", u"15.06.1998", u"dd.mm.yyyy", "15.06.1998"},
        {"da-DK", u"15.06.1998", u"mm", "06"},
        {"tr-TR", u"15.06.1998", u"yyyy", "1998"},
        {"en-US", u"14.30", u"General Date", "2:30:00 PM"},
        {"en-US", u"14.30", u"hh:nn", "14:30"},
        {"de-DE", u"15.06.1998", u"General Number", "15061998"},
        {"de-DE", u"15.06.1998", u"0", "15061998"},
        {"de-DE", u"15.06.1998", u"@@", "15.06.1998"},
        {"en-US", u"35958", u"General Date", "6/12/1998"},
        {"en-US", u"abc", u"Short Date", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + to_utf8(c.text) + " with " + to_utf8(c.format));
        // The text is wrapped in a Variant so that FormatText receives a text and has to choose
        // the conversion itself.
        EXPECT_EQ(to_utf8(FormatText(Variant(c.text), c.format, locale_named(c.locale))), c.expected);
    }
    // Null has no text to read, so a date format gives an empty result.
    EXPECT_EQ(to_utf8(FormatText(Variant::null(), u"Short Date", locale_named("de-DE"))), "");
}

TEST(DateToText, ShortDateThenLongTimeWhenThereIsOne)
{
    // Serials at the edges of the rule: 0.5 has no date part and shows only a time, while 1.0 has
    // no time and shows only a date. -1.25 is 6:00 on the day before the zero date.
    // 35958.999999999 is less than a millisecond short of midnight, so it rounds up to 13 June and
    // the time disappears. The two largest serials in size are the ends of the range, the years
    // 100 and 9999.
    struct Case {
        const char* locale;
        double serial;
        const char* expected;
    } const cases[] = {
        {"en-US", 35958.0, "6/12/1998"},
        {"en-US", 35958.0 + 14.5 / 24, "6/12/1998 2:30:00 PM"},
        {"en-US", 0.0, "12:00:00 AM"},
        {"en-US", 0.5, "12:00:00 PM"},
        {"en-US", 1.0, "12/31/1899"},
        {"en-US", -1.25, "12/29/1899 6:00:00 AM"},
        {"en-US", -657434.0, "1/1/100"},
        {"en-US", 2958465.0, "12/31/9999"},
        {"en-US", 35958.999999999, "6/13/1998"},
        {"de-DE", 35958.0 + 14.5 / 24, "12.06.1998 14:30:00"},
        {"fr-FR", 35958.0, "12/06/1998"},
        {"en-GB", 35958.0 + 14.5 / 24, "12/06/1998 14:30:00"},
    };
    for (const auto& c : cases) {
        // std::to_string prints six decimals, so the row 35958.999999999 appears in a trace as
        // 35959.000000.
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.serial));
        EXPECT_EQ(to_utf8(DateToText(Date{c.serial}, locale_named(c.locale))), c.expected);
    }
    // The overload without a locale uses the current one. 12 June tells the orders apart: en-GB
    // gives 12/06/1998 where en-US would give 6/12/1998.
    LocaleGuard guard("en-GB");
    EXPECT_EQ(to_utf8(DateToText(Date{35958.0})), "12/06/1998");
}

}  // namespace
}  // namespace taviform
