// Tests of the format function on dates: every date and time token, AM/PM forms, minutes after
// hours, the locale's separators and names, and numbers and texts read as dates.
#include "common/format.h"

#include <gtest/gtest.h>

#include <string>

#include "common/automation_error.h"
#include "common/clock.h"

namespace taviform {
namespace {

// Friday 12 June 1998, 14:30:05, and Friday 5 June 1998, 00:07:09, as serials.
constexpr Date afternoon{35958.0 + (14 * 3600 + 30 * 60 + 5) / 86400.0};
// Day, minute and second have one digit and the hour is 0, so this moment tells d from dd, h from
// hh and n from nn, which the afternoon cannot do for all of them.
constexpr Date small_hours{35951.0 + (7 * 60 + 9) / 86400.0};

// One call under a locale that the whole table shares; expected is UTF-8.
struct DateFormatCase {
    Date date;
    const char16_t* format;
    const char* expected;
};

// Formats the rows from first up to but not including last, so both pointers must belong to the
// same array. A mismatch is recorded and the loop goes on to the next row.
void check_all(const DateFormatCase* first, const DateFormatCase* last, const char* locale_name)
{
    const Locale locale = locale_named(locale_name);
    for (const DateFormatCase* c = first; c != last; ++c) {
        // The serial is part of the trace because the same format appears with several dates.
        SCOPED_TRACE(std::string(locale_name) + " " + std::to_string(c->date.serial) + " with \"" + to_utf8(c->format) + "\"");
        EXPECT_EQ(to_utf8(FormatText(c->date, c->format, locale)), c->expected);
    }
}

// An m counts as minutes only after an hour: "h:m" gives 14:30, while "m" alone and the leading
// "mm" of "mm/dd/yyyy hh:nn" give the month. An n is minutes wherever it stands. The format c
// leaves out a time of midnight, and leaves out the date when the day is 0, so 0.75 prints only
// 6:00:00 PM.
TEST(FormatDate, EachTokenUnderEnUS)
{
    // Week 1 is the one holding 1 January, and weeks start on Sunday. In 1998 the 3rd of January
    // is a Saturday and still in week 1, and the 4th opens week 2. For y, 12 June is 151 days of
    // full months plus 12, which is 163.
    const DateFormatCase cases[] = {
        {afternoon, u"d", "12"},          {small_hours, u"d", "5"},        {small_hours, u"dd", "05"},
        {afternoon, u"ddd", "Fri"},       {afternoon, u"dddd", "Friday"},  {afternoon, u"ddddd", "6/12/1998"},
        {afternoon, u"dddddd", "Friday, June 12, 1998"},
        {afternoon, u"w", "6"},           {afternoon, u"ww", "24"},        {DateFromParts(1998, 1, 3), u"ww", "1"},
        {DateFromParts(1998, 1, 4), u"ww", "2"}, {DateFromParts(1998, 12, 31), u"ww", "53"},
        {afternoon, u"m", "6"},           {afternoon, u"mm", "06"},        {afternoon, u"mmm", "Jun"},
        {afternoon, u"mmmm", "June"},     {afternoon, u"q", "2"},          {DateFromParts(1998, 10, 1), u"q", "4"},
        {afternoon, u"y", "163"},         {DateFromParts(2000, 12, 31), u"y", "366"},
        {afternoon, u"yy", "98"},         {DateFromParts(2005, 1, 1), u"yy", "05"}, {afternoon, u"yyyy", "1998"},
        {afternoon, u"h", "14"},          {small_hours, u"h", "0"},        {small_hours, u"hh", "00"},
        {afternoon, u"n", "30"},          {small_hours, u"n", "7"},        {small_hours, u"nn", "07"},
        {afternoon, u"s", "5"},           {afternoon, u"ss", "05"},
        {afternoon, u"h:m", "14:30"},     {afternoon, u"hh:mm:ss", "14:30:05"}, {afternoon, u"h mm", "14 30"},
        {afternoon, u"mm/dd/yyyy hh:nn", "06/12/1998 14:30"},
        {afternoon, u"ttttt", "2:30:05 PM"}, {afternoon, u"c", "6/12/1998 2:30:05 PM"},
        {DateFromParts(1998, 6, 12), u"c", "6/12/1998"}, {Date{0.75}, u"c", "6:00:00 PM"},
        {afternoon, u"dd-mmm-yyyy", "12-Jun-1998"}, {afternoon, u"yyyy\\-mm", "1998-06"},
        {afternoon, u"\"Day\" d", "Day 12"}, {afternoon, u"mmmm yyyy", "June 1998"},
    };
    check_all(std::begin(cases), std::end(cases), "en-US");
}

// An AM/PM mark anywhere in the format switches h to twelve hours, even when it comes after the h.
// The case of the mark is copied from the format.
TEST(FormatDate, TwelveHourForms)
{
    // Noon and the hour after midnight are the two that print as 12; subtracting 12 from the hour
    // would turn noon into 0.
    const Date noon = date_with_time(DateFromParts(1998, 6, 12), time_fraction(12, 0, 0));
    const DateFormatCase cases[] = {
        {afternoon, u"h AM/PM", "2 PM"},  {afternoon, u"h am/pm", "2 pm"}, {afternoon, u"h A/P", "2 P"},
        {afternoon, u"h a/p", "2 p"},     {afternoon, u"h AMPM", "2 PM"},  {afternoon, u"hh:nn:ss AM/PM", "02:30:05 PM"},
        {small_hours, u"h:nn AM/PM", "12:07 AM"}, {noon, u"h AM/PM", "12 PM"}, {small_hours, u"h a/p", "12 a"},
    };
    check_all(std::begin(cases), std::end(cases), "en-US");
}

TEST(FormatDate, LocaleNamesAndSeparators)
{
    // The slash stands for the locale's own date separator, so "dd/mm/yyyy" prints dots here.
    const DateFormatCase german[] = {
        {afternoon, u"dd/mm/yyyy", "12.06.1998"},   {afternoon, u"dddd", "Freitag"},
        {afternoon, u"mmmm yyyy", "Juni 1998"},     {DateFromParts(1998, 5, 1), u"mmmm yyyy", "Mai 1998"},
        {afternoon, u"hh:nn", "14:30"},             {afternoon, u"ddddd", "12.06.1998"},
        {afternoon, u"dddddd", "Freitag, 12. Juni 1998"}, {afternoon, u"ttttt", "14:30:05"},
    };
    check_all(std::begin(german), std::end(german), "de-DE");
    const DateFormatCase french[] = {
        {afternoon, u"dddd d mmmm yyyy", "vendredi 12 juin 1998"}, {afternoon, u"dd/mm/yyyy", "12/06/1998"},
        {afternoon, u"ddddd ttttt", "12/06/1998 14:30:05"},
    };
    check_all(std::begin(french), std::end(french), "fr-FR");
    // en-GB shares its month and day names with en-US, so these rows single out the order of the
    // parts and the 24-hour time.
    const DateFormatCase british[] = {
        {afternoon, u"ddddd", "12/06/1998"}, {afternoon, u"dddddd", "Friday, 12 June 1998"},
        {afternoon, u"c", "12/06/1998 14:30:05"},
    };
    check_all(std::begin(british), std::end(british), "en-GB");
}

// A number is taken as a serial whatever its type, and a text is parsed under the locale. A text
// that is no date comes back unchanged instead of failing.
TEST(FormatDate, NumbersAndTextsReadAsDates)
{
    const Locale en = locale_named("en-US");
    EXPECT_EQ(to_utf8(FormatText(35958.0, u"dd/mm/yyyy", en)), "12/06/1998");
    EXPECT_EQ(to_utf8(FormatText(-657434.25, u"d/m/yyyy h:nn", en)), "1/1/100 6:00");
    EXPECT_EQ(to_utf8(FormatText(int32_t{35958}, u"mmmm", en)), "June");
    EXPECT_EQ(to_utf8(FormatText(u"6/12/1998", u"mm", en)), "06");
    // The C++ literal holds two backslashes at each place, which the format reads as one escaped
    // backslash to print.
    EXPECT_EQ(to_utf8(FormatText(u"31 January 1998", u"mm\\\\dd\\\\yyyy", en)), "01\\31\\1998");
    EXPECT_EQ(to_utf8(FormatText(u"not a date", u"yyyy", en)), "not a date");
    // "6/12" has no year and takes it from today, so the clock must be fixed for 2023 to be a
    // lasting answer.
    FixedClockGuard clock(DateFromParts(2023, 3, 15));
    EXPECT_EQ(to_utf8(FormatText(u"6/12", u"yyyy", en)), "2023");
}

// Unlike an unreadable text, a number too large to be a date is not passed through: it raises the
// overflow error.
TEST(FormatDate, ANumberOutsideTheDateRangeIsOverflow)
{
    try {
        (void)FormatText(1e10, u"yyyy", locale_named("en-US"));
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::Overflow);
    }
}

}  // namespace
}  // namespace taviform
