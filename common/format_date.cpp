// The date formatter: day, week, month, quarter, year and time tokens under a locale.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/automation_error.h"
#include "common/format_detail.h"
#include "common/scan.h"

namespace taviform::detail {

namespace {

// Zeros go in front up to the width, and a number that is already wider stays whole: 7 at width 2
// gives "07", 1998 at width 2 stays "1998".
Text number_text(int value, size_t width = 1)
{
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return ascii_text(digits);
}

// Week of the year with Sunday as the first day and the week holding 1 January as the first week.
int week_of_year(const DateParts& p)
{
    const int64_t first = day_number(p.year, 1, 1);
    // Counted from 0, so 1 January is day 0 here, unlike the DayOfYear token, which adds 1.
    const int day_of_year = static_cast<int>(day_number(p.year, p.month, p.day) - first);
    const int first_weekday = Weekday(Date{static_cast<double>(first)});
    // The weekday of 1 January shifts the days so that a week turns over on Sunday. With a first
    // weekday of 5, days 0 to 2 give (2 + 5 - 1) / 7 + 1 = 1, and day 3 gives 7 / 7 + 1 = 2.
    return (day_of_year + first_weekday - 1) / 7 + 1;
}

// Writes one date through one token list. The constructor scans the whole list for an AM/PM token,
// since the hour is usually written before the designator that makes it a twelve-hour one; write()
// must therefore get the same list.
class DateWriter {
public:
    DateWriter(Date date, const std::vector<FormatToken>& tokens, const Locale& locale)
        : m_date(date), m_parts(date_parts(date)), m_locale(locale),
          m_is_twelve_hour(std::any_of(tokens.begin(), tokens.end(),
                                       [](const FormatToken& t) { return t.kind == TokenKind::AmPm; }))
    {
    }

    Text write(const std::vector<FormatToken>& tokens)
    {
        Text out;
        // True while the last date part written was an hour, which makes a following month token
        // mean minutes. Separators, literals and designators leave it alone, so hour, ":", month
        // shows minutes; any other date part clears it, so hour, minute, month shows the month.
        bool is_after_hour = false;
        for (const FormatToken& t : tokens) {
            // The text comes before the flag is updated, so a token sees the part before it and
            // not itself.
            out += token_text(t, is_after_hour);
            if (t.kind == TokenKind::DatePart)
                is_after_hour = t.part == DatePart::Hour || t.part == DatePart::Hour2;
        }
        return out;
    }

private:
    Text token_text(const FormatToken& t, bool is_after_hour) const
    {
        switch (t.kind) {
        case TokenKind::DatePart: return part_text(t.part, is_after_hour);
        case TokenKind::AmPm: return am_pm_text(t.am_pm);
        case TokenKind::DateSep: return m_locale.date_separator;
        case TokenKind::TimeSep: return m_locale.time_separator;
        case TokenKind::Literal: return t.text;
        // The placeholders of number and string formats have no role in a date and come out as the
        // characters themselves.
        case TokenKind::Zero: return u"0";
        case TokenKind::Hash: return u"#";
        case TokenKind::Point: return u".";
        case TokenKind::Comma: return u",";
        case TokenKind::Percent: return u"%";
        case TokenKind::Exponent: return Text{t.exponent_letter, t.is_exponent_plus ? u'+' : u'-'};
        case TokenKind::CharOrBlank: return u"@";
        case TokenKind::CharOrNone: return u"&";
        case TokenKind::Lower: return u"<";
        case TokenKind::Upper: return u">";
        case TokenKind::LeftToRight: return u"!";
        }
        return {};
    }

    // Counts from 0 to index the locale's name tables; the Weekday token adds the 1 back.
    int weekday_index() const { return Weekday(m_date) - 1; }

    Text part_text(DatePart part, bool is_after_hour) const
    {
        const DateParts& p = m_parts;
        switch (part) {
        // This part and the short, long and time ones below format the date again with a locale
        // format in a new writer, which settles its own twelve-hour clock and starts with no hour
        // before it. A locale format must not contain the part that stands for itself, or the
        // calls would never end.
        case DatePart::General: return general_date(m_date, m_locale);
        case DatePart::Day: return number_text(p.day);
        case DatePart::Day2: return number_text(p.day, 2);
        case DatePart::DayAbbrev: return m_locale.day_abbreviations[static_cast<size_t>(weekday_index())];
        case DatePart::DayName: return m_locale.day_names[static_cast<size_t>(weekday_index())];
        case DatePart::ShortDate: return format_date_text(m_date, m_locale.short_date_format, m_locale);
        case DatePart::LongDate: return format_date_text(m_date, m_locale.long_date_format, m_locale);
        case DatePart::Weekday: return number_text(weekday_index() + 1);
        case DatePart::Week: return number_text(week_of_year(p));
        case DatePart::Month: return number_text(is_after_hour ? p.minute : p.month);
        case DatePart::Month2: return number_text(is_after_hour ? p.minute : p.month, 2);
        case DatePart::MonthAbbrev: return m_locale.month_abbreviations[static_cast<size_t>(p.month - 1)];
        case DatePart::MonthName: return m_locale.month_names[static_cast<size_t>(p.month - 1)];
        // Months 1 to 3 give 1, month 4 gives 3 / 3 + 1 = 2, month 12 gives 4.
        case DatePart::Quarter: return number_text((p.month - 1) / 3 + 1);
        case DatePart::DayOfYear:
            return number_text(static_cast<int>(day_number(p.year, p.month, p.day) - day_number(p.year, 1, 1)) + 1);
        case DatePart::Year2: return number_text(p.year % 100, 2);
        case DatePart::Year4: return number_text(p.year);
        case DatePart::Hour: return number_text(shown_hour());
        case DatePart::Hour2: return number_text(shown_hour(), 2);
        case DatePart::Minute: return number_text(p.minute);
        case DatePart::Minute2: return number_text(p.minute, 2);
        case DatePart::Second: return number_text(p.second);
        case DatePart::Second2: return number_text(p.second, 2);
        case DatePart::LongTime: return format_date_text(m_date, m_locale.long_time_format, m_locale);
        }
        return {};
    }

    int shown_hour() const
    {
        if (!m_is_twelve_hour)
            return m_parts.hour;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        return m_parts.hour % 12 == 0 ? 12 : m_parts.hour % 12;
    }

    Text am_pm_text(AmPmForm form) const
    {
        // Midnight counts as AM and noon as PM.
        const bool is_am = m_parts.hour < 12;
        switch (form) {
        case AmPmForm::UpperAmPm: return is_am ? u"AM" : u"PM";
        case AmPmForm::LowerAmPm: return is_am ? u"am" : u"pm";
        case AmPmForm::UpperAP: return is_am ? u"A" : u"P";
        case AmPmForm::LowerAP: return is_am ? u"a" : u"p";
        case AmPmForm::LocaleAmPm: return is_am ? m_locale.am_designator : m_locale.pm_designator;
        }
        return {};
    }

    Date m_date;
    DateParts m_parts;
    // Held by reference, so the locale must outlive the writer; format_date uses the writer within
    // a single expression.
    const Locale& m_locale;
    bool m_is_twelve_hour;
};

}  // namespace

Text format_date(Date date, const std::vector<FormatToken>& tokens, const Locale& locale)
{
    return DateWriter(date, tokens, locale).write(tokens);
}

Text format_date_text(Date date, TextView format, const Locale& locale)
{
    // Only the first section counts. The result of tokenized_format lives until the end of this
    // expression, which keeps the tokens valid while format_date reads them.
    return format_date(date, tokenized_format(format)->front().tokens, locale);
}

Text general_date(Date date, const Locale& locale)
{
    const DateParts p = date_parts(date);
    const bool has_time = p.hour != 0 || p.minute != 0 || p.second != 0;
    // 30 December 1899 is the day of serial 0 and stands for a time without a date.
    const bool has_day = !(p.year == 1899 && p.month == 12 && p.day == 30);
    Text out;
    if (has_day)
        out = format_date_text(date, locale.short_date_format, locale);
    // The second condition keeps serial 0 from giving an empty text: with neither day nor time to
    // show, it is written as midnight.
    if (has_time || !has_day) {
        if (!out.empty())
            out.push_back(u' ');
        out += format_date_text(date, locale.long_time_format, locale);
    }
    return out;
}

Date date_of_serial(double serial)
{
    // Checked before a Date is made, so a number too large or too small for a date raises Overflow
    // instead of reaching the date formatter.
    if (!is_valid_date_serial(serial))
        raise_error(error::Overflow);
    return Date{serial};
}

}  // namespace taviform::detail
