// Tests of reading dates under a locale: numeric orders, month names, times, two-digit years,
// impossible dates and the range.
#include "common/date_parse.h"

#include <gtest/gtest.h>

#include <string>

#include "common/clock.h"

namespace taviform {
namespace {

// Passed to parse_date as the current date, so results don't depend on the day the tests run. It
// supplies the year a text leaves out: "6/12" under en-US is read as 12 June 2023.
constexpr Date today{45000.0};  // 15 March 2023

// One row: a text, the locale it is read under, and the parts it must give. The whole DateParts is
// compared, so a row that lists only year, month and day also requires the time to be midnight.
struct DateCase {
    const char* locale;
    const char* text;
    DateParts expected;  // year 0: no date
};

// Marks a text that must be refused. Year 0 can't clash with a real result, because the earliest
// date accepted is 1 January 100: "6/12/0099" is refused while "6/12/0100" is read.
constexpr DateParts none{0, 0, 0};

// Each row passes its locale and the fixed date explicitly, so no user setting takes part.
// Two-digit years split between 49 and 50: "6/12/49" is 2049 and "6/12/50" is 1950. A year written
// with four digits is taken as it stands, so "0100" is the year 100.
TEST(ParseDate, ReadsDatesAndTimesPerLocale)
{
    // The locale's order is tried first, and another is used where it gives no real date. Under
    // en-US "13/6" can't be month 13, so it is 13 June; "30 2" fits no day of February, so 30
    // becomes the year 2030 and the day is 1. "14 2 3" is 2014-02-03 under en-US but 14 February
    // 2003 under de-DE. A period is a time separator under en-US ("1.5" is 1:05) and a date
    // separator under de-DE (1 May). A time may stand before or after the date, but not between
    // its numbers: "1 2:30 3" is refused.
    const DateCase cases[] = {
        {"en-US", "6/12/1998", {1998, 6, 12}},
        {"en-US", "6-12-1998", {1998, 6, 12}},
        {"en-US", " 6 / 12 / 1998 ", {1998, 6, 12}},
        {"en-US", "6/12/98", {1998, 6, 12}},
        {"en-US", "6/12/49", {2049, 6, 12}},
        {"en-US", "6/12/50", {1950, 6, 12}},
        {"en-US", "6/12/0100", {100, 6, 12}},
        {"en-US", "6/12/0099", none},
        {"en-US", "6/12", {2023, 6, 12}},
        {"en-US", "6/1998", {1998, 6, 1}},
        {"en-US", "13/1998", none},
        {"en-US", "1998/6", {1998, 6, 1}},
        {"en-US", "13/6", {2023, 6, 13}},
        {"en-US", "13/12/1998", {1998, 12, 13}},
        {"en-US", "1998-06-12", {1998, 6, 12}},
        {"en-US", "1998/6/12", {1998, 6, 12}},
        {"en-US", "June 12, 1998", {1998, 6, 12}},
        {"en-US", "Jun 12 1998", {1998, 6, 12}},
        {"en-US", "12 june 1998", {1998, 6, 12}},
        {"en-US", "12-Jun-98", {1998, 6, 12}},
        {"en-US", "Friday, June 12, 1998", {1998, 6, 12}},
        {"en-US", "June 1998", {1998, 6, 1}},
        {"en-US", "June 12", {2023, 6, 12}},
        {"en-US", "6/12/1998 2:30:00 PM", {1998, 6, 12, 14, 30, 0}},
        {"en-US", "6/12/1998 2:30PM", {1998, 6, 12, 14, 30, 0}},
        {"en-US", "6/12/1998 14:30", {1998, 6, 12, 14, 30, 0}},
        {"en-US", "6/12/1998 14.30", {1998, 6, 12, 14, 30, 0}},
        {"en-US", "2:30 PM 6/12/1998", {1998, 6, 12, 14, 30, 0}},
        {"en-US", "12:00:00 AM", {1899, 12, 30, 0, 0, 0}},
        {"en-US", "12:15 PM", {1899, 12, 30, 12, 15, 0}},
        {"en-US", "2 pm", {1899, 12, 30, 14, 0, 0}},
        {"en-US", "23:59:59", {1899, 12, 30, 23, 59, 59}},
        {"en-US", "1/1/100", {100, 1, 1}},
        {"en-US", "12/31/9999", {9999, 12, 31}},
        {"en-US", "2/29/2000", {2000, 2, 29}},
        {"en-US", "4/31/1998", none},
        {"en-US", "2/29/1999", none},
        {"en-US", "13/13/1998", none},
        {"en-US", "12/31/99999", none},
        {"en-US", "1/1/99", {1999, 1, 1}},
        {"en-US", "24:00", none},
        {"en-US", "12:60", none},
        {"en-US", "13:00 PM", {1899, 12, 30, 13, 0, 0}},
        {"en-US", "13:00 AM", {1899, 12, 30, 13, 0, 0}},
        {"en-US", "00:00 a", {1899, 12, 30, 0, 0, 0}},
        {"en-US", "12:59 A", {1899, 12, 30, 0, 59, 0}},
        {"en-US", "1:15 p", {1899, 12, 30, 13, 15, 0}},
        {"en-US", "6/12/1998 2 PM", {1998, 6, 12, 14, 0, 0}},
        {"en-US", "2 pm 6/12/1998", {1998, 6, 12, 14, 0, 0}},
        {"en-US", "1 2 am 3", none},
        {"en-US", "1 2:30 3", none},
        {"en-US", "June 2:30 12", none},
        {"en-US", "1:20 3:40", none},
        {"en-US", "6/12/1998 2:30 3:00", none},
        {"en-US", "1.2 3.4", none},
        {"en-US", "1 2.3 4", none},
        {"en-US", "0.0", {1899, 12, 30, 0, 0, 0}},
        {"en-US", "0.1", {1899, 12, 30, 0, 1, 0}},
        {"en-US", "1.5", {1899, 12, 30, 1, 5, 0}},
        {"en-US", "2.5", {1899, 12, 30, 2, 5, 0}},
        {"en-US", "1.2.3", {1899, 12, 30, 1, 2, 3}},
        {"en-US", "1.2 3 4", {2023, 3, 4, 1, 2, 0}},
        {"en-US", "3 4 1.2", {2023, 3, 4, 1, 2, 0}},
        {"en-US", "1.005", none},
        {"en-US", "24.5", none},
        {"en-US", "6/12/1998 2.5", {1998, 6, 12, 2, 5, 0}},
        {"de-DE", "1.5", {2023, 5, 1}},
        {"de-DE", "1.2.98", {1998, 2, 1}},
        {"da-DK", "1.5", {2023, 5, 1}},
        {"da-DK", "1.5.1998 2.05", {1998, 5, 1, 2, 5, 0}},
        {"en-US", "14.30", {1899, 12, 30, 14, 30, 0}},
        {"en-US", "30 2", {2030, 2, 1}},
        {"en-US", "2 30", {2030, 2, 1}},
        {"en-US", "31 4", {2031, 4, 1}},
        {"en-US", "13 13", none},
        {"en-US", "14 2 3", {2014, 2, 3}},
        {"en-US", "13 12 98", {1998, 12, 13}},
        {"en-US", "1\u30002\u30001998", {1998, 1, 2}},
        {"de-DE", "14 2 3", {2003, 2, 14}},
        {"de-DE", "30 2", {2030, 2, 1}},
        {"en-US", "1998", none},
        {"en-US", "June", none},
        {"en-US", "", none},
        {"en-US", "abc", none},
        {"en-US", "6/12/1998 xyz", none},
        {"en-US", "12.06.1998", none},
        {"en-US", "1/2/3/4", none},
        {"en-US", "Juni 12, 1998", none},
        {"de-DE", "12.06.1998", {1998, 6, 12}},
        {"de-DE", "12.6.98", {1998, 6, 12}},
        {"de-DE", "12/06/1998", {1998, 6, 12}},
        {"de-DE", "12.06.1998 14:30:00", {1998, 6, 12, 14, 30, 0}},
        {"de-DE", "12. Juni 1998", {1998, 6, 12}},
        {"de-DE", "Freitag, 12. Juni 1998", {1998, 6, 12}},
        {"de-DE", "1. Mai 1998", {1998, 5, 1}},
        {"de-DE", "12.06.", {2023, 6, 12}},
        {"de-DE", "31.04.1998", none},
        {"de-DE", "June 12, 1998", none},
        {"fr-FR", "12/06/1998", {1998, 6, 12}},
        {"fr-FR", "vendredi 12 juin 1998", {1998, 6, 12}},
        {"fr-FR", "1 févr. 1998", {1998, 2, 1}},
        {"fr-FR", "12/06/1998 14:30:00", {1998, 6, 12, 14, 30, 0}},
        {"en-GB", "12/06/1998", {1998, 6, 12}},
        {"en-GB", "Friday, 12 June 1998", {1998, 6, 12}},
        {"en-GB", "12/06/1998 14:30:00", {1998, 6, 12, 14, 30, 0}},
        {"en-GB", "2:30 pm", {1899, 12, 30, 14, 30, 0}},
        {"ja-JP", "1998/06/12", {1998, 6, 12}},
        {"ja-JP", "98/06/12", {1998, 6, 12}},
        {"ja-JP", "1998年6月12日金曜日", {1998, 6, 12}},
        {"ja-JP", "12-6月-98", {1998, 6, 12}},
        {"en-US", "1/1/100 6:00 AM", {100, 1, 1, 6, 0, 0}},
        {"en-US", "12/31/9999 11:59:59 PM", {9999, 12, 31, 23, 59, 59}},
        {"en-US", "12.06", {1899, 12, 30, 12, 6, 0}},
        {"en-US", "12 de junio de 1998", none},
        {"es-ES", "viernes, 12 de junio de 1998", {1998, 6, 12}},
        {"es-ES", "02:30 p. m.", {1899, 12, 30, 14, 30, 0}},
        {"pt-BR", "sexta-feira, 12 de junho de 1998", {1998, 6, 12}},
        {"da-DK", "12.06.1998 14.30.05", {1998, 6, 12, 14, 30, 5}},
        {"da-DK", "12.06.1998", {1998, 6, 12}},
        {"ko-KR", "1998. 6. 12 오후 2:30:05", {1998, 6, 12, 14, 30, 5}},
        {"fr-CA", "1998-06-12 14 h 30 min 05 s", {1998, 6, 12, 14, 30, 5}},
        {"ru-RU", "пятница, 12 июня 1998 г.", {1998, 6, 12}},
    };
    // The checks in the loop are EXPECT, not ASSERT, so one failing row doesn't hide the results
    // of the rows after it.
    for (const DateCase& c : cases) {
        // The rows share the same assertions, so a failure's source position can't tell them
        // apart; the trace adds the locale and text.
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
        const auto got = parse_date(to_text(c.text), locale_named(c.locale), today);
        // Checks acceptance apart from the value: a text wrongly accepted and one wrongly refused
        // both fail here, even though the comparison of parts below is skipped when there is no
        // date.
        EXPECT_EQ(got.has_value(), c.expected.year != 0);
        // An empty optional must not be dereferenced, and refused rows have no parts to compare.
        if (got) {
            EXPECT_EQ(date_parts(*got), c.expected);
        }
    }
}

// Month and day names written in capitals are read by the locale's case folding: Turkish capitals
// keep the dot of "i" ("EKİM") and drop it from "ı" ("KASIM"), so "NISAN" misspells "Nisan".
TEST(ParseDate, NamesInCapitalsByTheLocalesCase)
{
    const DateCase cases[] = {
        {"tr-TR", "12 MAYIS 1998", {1998, 5, 12}},
        {"tr-TR", "12 EK\u0130M 1998", {1998, 10, 12}},
        {"tr-TR", "12 KASIM 1998", {1998, 11, 12}},
        {"tr-TR", "12 ARALIK 1998", {1998, 12, 12}},
        {"tr-TR", "12 N\u0130SAN 1998", {1998, 4, 12}},
        {"tr-TR", "12 NISAN 1998", none},
        {"tr-TR", "12 mayıs 1998", {1998, 5, 12}},
        {"tr-TR", "SALI, 9 HAZ\u0130RAN 1998", {1998, 6, 9}},
        {"az-AZ", "12 \u0130YUN 1998", {1998, 6, 12}},
        {"de-DE", "12. M\u00C4RZ 1998", {1998, 3, 12}},
        {"de-DE", "FREITAG, 12. JUNI 1998", {1998, 6, 12}},
        {"en-US", "12 JUNE 1998", {1998, 6, 12}},
        {"en-US", "12 MAYIS 1998", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
        const auto got = parse_date(to_text(c.text), locale_named(c.locale), today);
        EXPECT_EQ(got.has_value(), c.expected.year != 0);
        if (got) {
            EXPECT_EQ(date_parts(*got), c.expected);
        }
    }
}

// A serial counts days from 30 December 1899 and holds the time as a fraction of a day, so 6:00
// alone is 0 + 6/24 = 0.25.
TEST(ParseDate, ATimeAloneLiesOnTheZeroDate)
{
    const auto got = parse_date(u"6:00", locale_named("en-US"), today);
    // ASSERT ends the test here when nothing was parsed, which keeps the dereference below from
    // running on an empty optional.
    ASSERT_TRUE(got.has_value());
    EXPECT_DOUBLE_EQ(got->serial, 0.25);
}

// Before the zero date the whole part carries the sign and the fraction still counts forward from
// midnight. 29 December 1899 is day -1, and 6:00 AM makes it -1.25; simply adding 0.25 would give
// -0.75. Negative serials therefore don't sort in order of time within a day.
TEST(ParseDate, DatesBeforeTheZeroDateKeepTheirTimeOfDay)
{
    const auto got = parse_date(u"12/29/1899 6:00 AM", locale_named("en-US"), today);
    ASSERT_TRUE(got.has_value());
    EXPECT_DOUBLE_EQ(got->serial, -1.25);
}

// IsDateText takes neither a locale nor a date, so the test sets both through guards. The guards
// must be named variables: an unnamed temporary would be destroyed at the end of its own
// statement, before the checks run.
TEST(IsDateText, UsesTheUserLocaleAndToday)
{
    FixedClockGuard clock(today);
    LocaleGuard locale("en-US");
    EXPECT_TRUE(IsDateText(u"6/12/1998 2:30:00 PM"));
    EXPECT_FALSE(IsDateText(u"12. Juni 1998"));
    // Constructed while the en-US guard is still alive, so the newest guard must be the one in
    // force. The text refused just above is now accepted, which shows that the locale is looked up
    // at each call.
    LocaleGuard german("de-DE");
    EXPECT_TRUE(IsDateText(u"12. Juni 1998"));
    LocaleGuard turkish("tr-TR");
    EXPECT_TRUE(IsDateText(u"12 EKİM 1998"));
    // Written with a plain I, which Turkish case folding turns into a dotless "ı", so it doesn't
    // match "Nisan".
    EXPECT_FALSE(IsDateText(u"12 NISAN 1998"));
}

}  // namespace
}  // namespace taviform
