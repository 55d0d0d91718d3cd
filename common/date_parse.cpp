// Reading dates from text under a locale, as the Automation conversion does.
#include "common/date_parse.h"

#include <array>
#include <span>
#include <vector>

#include "common/clock.h"
#include "common/date_lex.h"
#include "common/scan.h"

namespace taviform {

namespace {

using detail::DateToken;
using detail::DotRoles;
using Kind = detail::DateTokenKind;
using Tokens = std::vector<DateToken>;

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool is_valid() const { return hour <= 23 && minute <= 59 && second <= 59; }
};

// A time found among the tokens: where it stands and what it says.
struct TimeMatch {
    size_t start;
    size_t end;
    TimeOfDay time;
    bool is_valid = true;
    bool uses_dot = false;
};

bool is_kind(const Tokens& t, size_t i, Kind kind) { return i < t.size() && t[i].kind == kind; }
bool is_designator(const Tokens& t, size_t i) { return is_kind(t, i, Kind::Am) || is_kind(t, i, Kind::Pm); }

// An AM/PM designator after the time, or before it as East Asian times write it, turns the hour
// into a twelve-hour one; an hour past 12 is a 24-hour one whatever the designator says.
void apply_designator(const Tokens& t, TimeMatch& m)
{
    bool is_pm = false;
    if (is_designator(t, m.end)) {
        is_pm = t[m.end++].kind == Kind::Pm;
    } else if (m.start > 0 && is_designator(t, m.start - 1)) {
        is_pm = t[--m.start].kind == Kind::Pm;
    } else {
        return;
    }
    if (m.time.hour <= 12)
        m.time.hour = m.time.hour % 12 + (is_pm ? 12 : 0);
}

// Hour, separator, minute [, separator, second] starting at token i.
std::optional<TimeMatch> separated_time_at(const Tokens& t, size_t i, DotRoles dots)
{
    if (!is_kind(t, i, Kind::Number))
        return std::nullopt;
    std::array<int, 3> parts{t[i].value, 0, 0};
    size_t count = 1;
    bool has_unfit_dot_part = false;
    TimeMatch m{i, i + 1, {}};
    for (; count < 3 && is_kind(t, m.end + 1, Kind::Number); m.end += 2) {
        const bool is_dot = is_kind(t, m.end, Kind::Dot) && dots.is_time_separator;
        if (!is_kind(t, m.end, Kind::TimeSep) && !is_dot)
            break;
        m.uses_dot = m.uses_dot || is_dot;
        // A point joins minutes and seconds of one or two digits ("0.1" is 0:01, "2.5" 2:05);
        // where it also separates dates, of two digits only, so that "1.5" stays 1 May.
        const int digits = t[m.end + 1].digits;
        has_unfit_dot_part = has_unfit_dot_part || (is_dot && (digits > 2 || (dots.is_date_separator && digits != 2)));
        parts[count++] = t[m.end + 1].value;
    }
    if (count == 1)
        return std::nullopt;
    if (is_kind(t, m.end, Kind::TimeSep) && t[m.end].value == 1)
        ++m.end;  // the unit word after the last part ("05 s")
    m.time = {parts[0], parts[1], parts[2]};
    apply_designator(t, m);
    m.is_valid = m.time.is_valid() && !has_unfit_dot_part;
    return m;
}

bool has_date_part(const Tokens& t, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        if (t[i].kind == Kind::Number || t[i].kind == Kind::Month)
            return true;
    }
    return false;
}

// The one time group of a text is cut out of the tokens; what remains must be the date.
// nullopt: the text is no date, because its time is no time of day (25:00), it holds a second
// time group, or the time stands between the numbers of the date ("1 2:30 3").
std::optional<std::optional<TimeOfDay>> take_time(Tokens& t, DotRoles dots)
{
    std::optional<TimeMatch> found;
    for (size_t i = 0; i < t.size();) {
        const auto m = separated_time_at(t, i, dots);
        // Where "." also separates the date, "12.06.1998" is the date and not a time.
        if (!m || (!m->is_valid && m->uses_dot && dots.is_date_separator)) {
            ++i;
            continue;
        }
        if (found)
            return std::nullopt;
        found = m;
        i = m->end;
    }
    // An hour alone is a time only with its designator ("2 pm").
    for (size_t i = 0; i < t.size() && !found; ++i) {
        if (is_kind(t, i, Kind::Number) && is_designator(t, i + 1)) {
            found = TimeMatch{i, i + 1, {t[i].value, 0, 0}};
            apply_designator(t, *found);
            found->is_valid = found->time.is_valid();
        }
    }
    if (!found)
        return std::optional<TimeOfDay>();
    if (!found->is_valid || (has_date_part(t, 0, found->start) && has_date_part(t, found->end, t.size())))
        return std::nullopt;
    t.erase(t.begin() + static_cast<long>(found->start), t.begin() + static_cast<long>(found->end));
    return std::optional<TimeOfDay>(found->time);
}

struct Written {
    int value;
    int digits;
    bool is_year_like() const { return digits >= 3 || value > 31; }
};

int full_year(Written y) { return y.digits > 2 ? y.value : windowed_year(y.value); }

struct Ymd {
    int year;
    int month;
    int day;
    bool is_valid() const
    {
        return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
               day <= days_in_month(year, month);
    }
};

// Numeric dates in the locale's order; an order that gives no date is tried with day and month
// exchanged, as the platform's conversion does ("13/12/1998" is 13 December under en-US).
Ymd first_valid(Ymd written)
{
    return written.is_valid() ? written : Ymd{written.year, written.day, written.month};
}

// The current year, read only when a date leaves its year out: the clock costs more than the
// rest of a parse.
class ThisYear {
public:
    explicit ThisYear(std::optional<Date> today) : m_today(today) {}
    int operator()() const { return date_parts(m_today ? *m_today : Today()).year; }

private:
    std::optional<Date> m_today;
};

// The numbers of a date: more than three make no date.
using Numbers = std::span<const Written>;

std::optional<Ymd> numeric_date(Numbers n, DateOrder order, const ThisYear& this_year)
{
    const bool is_day_first = order == DateOrder::DayMonthYear;
    Ymd ymd{};
    if (n.size() == 2 && (n[1].is_year_like() || (n[0].is_year_like() && n[1].value <= 12))) {
        // A month and a year: the first of the month.
        const bool is_year_first = n[0].is_year_like();
        ymd = {full_year(is_year_first ? n[0] : n[1]), (is_year_first ? n[1] : n[0]).value, 1};
    } else if (n.size() == 2) {
        ymd = first_valid({this_year(), n[is_day_first ? 1 : 0].value, n[is_day_first ? 0 : 1].value});
        // Two numbers that give no day of this year are a month and a two-digit year, the month
        // being the one that can be a month ("30 2" is February 2030).
        if (!ymd.is_valid()) {
            const bool is_month_first = n[0].value >= 1 && n[0].value <= 12;
            ymd = {full_year(is_month_first ? n[1] : n[0]), (is_month_first ? n[0] : n[1]).value, 1};
        }
    } else if (n[0].is_year_like() || order == DateOrder::YearMonthDay) {
        ymd = first_valid({full_year(n[0]), n[1].value, n[2].value});
    } else {
        // A first number that cannot begin the locale's order is the year ("14 2 3" under
        // month-day-year is 3 February 2014); only then are day and month exchanged.
        const Ymd in_order{full_year(n[2]), n[is_day_first ? 1 : 0].value, n[is_day_first ? 0 : 1].value};
        const Ymd year_first{full_year(n[0]), n[1].value, n[2].value};
        ymd = in_order.is_valid() || !year_first.is_valid() ? first_valid(in_order) : year_first;
    }
    return ymd.is_valid() ? std::optional<Ymd>(ymd) : std::nullopt;
}

// A date with a month name: the numbers are the day and the year, in their written order unless
// the first one can only be a year.
std::optional<Ymd> named_month_date(Numbers n, int month, const ThisYear& this_year)
{
    Ymd ymd{0, month, 1};
    if (n.size() == 1) {
        if (n[0].is_year_like()) {
            ymd.year = full_year(n[0]);
        } else {
            ymd.year = this_year();
            ymd.day = n[0].value;
        }
    } else if (n.size() == 2) {
        const bool is_year_first = n[0].is_year_like();
        ymd.year = full_year(is_year_first ? n[0] : n[1]);
        ymd.day = (is_year_first ? n[1] : n[0]).value;
    } else {
        return std::nullopt;
    }
    return ymd.is_valid() ? std::optional<Ymd>(ymd) : std::nullopt;
}

std::optional<Ymd> take_date(const Tokens& t, const Locale& locale, const ThisYear& this_year)
{
    std::array<Written, 3> numbers{};
    size_t count = 0;
    int month = 0;
    int day_names = 0;
    for (const DateToken& token : t) {
        if (token.kind == Kind::Number && count == numbers.size())
            return std::nullopt;
        if (token.kind == Kind::Number)
            numbers[count++] = {token.value, token.digits};
        else if (token.kind == Kind::Month && month == 0)
            month = token.value;
        else if (token.kind == Kind::DayName)
            ++day_names;
        else if (token.kind != Kind::DateSep && token.kind != Kind::Dot && token.kind != Kind::Comma &&
                 token.kind != Kind::Filler)
            return std::nullopt;
    }
    const Numbers written(numbers.data(), count);
    for (const Written& w : written) {
        if (w.digits > 4)
            return std::nullopt;
    }
    if (day_names > 1)
        return std::nullopt;
    if (month != 0)
        return named_month_date(written, month, this_year);
    if (written.size() < 2)
        return std::nullopt;
    return numeric_date(written, locale.date_order, this_year);
}

bool has_meaning(const Tokens& t)
{
    for (const DateToken& token : t) {
        if (token.kind == Kind::Number || token.kind == Kind::Month)
            return true;
    }
    return false;
}

std::optional<Date> parse_on(TextView text, const Locale& locale, const ThisYear& this_year)
{
    auto tokens = detail::lex_date(text, locale);
    if (!tokens)
        return std::nullopt;
    const auto time = take_time(*tokens, detail::dot_roles(locale));
    if (!time)
        return std::nullopt;
    const double fraction = *time ? time_fraction((*time)->hour, (*time)->minute, (*time)->second) : 0.0;
    if (!has_meaning(*tokens)) {
        if (!*time || !tokens->empty())
            return std::nullopt;
        return Date{fraction};
    }
    const auto ymd = take_date(*tokens, locale, this_year);
    if (!ymd)
        return std::nullopt;
    const Date day{static_cast<double>(day_number(ymd->year, ymd->month, ymd->day))};
    // The day lies in the valid range (its year does), whatever the time of day adds to it.
    return date_with_time(day, fraction);
}

}  // namespace

std::optional<Date> parse_date(TextView text, const Locale& locale, Date today)
{
    return parse_on(text, locale, ThisYear(today));
}

std::optional<Date> parse_date(TextView text, const Locale& locale)
{
    return parse_on(text, locale, ThisYear(std::nullopt));
}

bool IsDateText(TextView text) { return parse_date(text, user_locale()).has_value(); }

}  // namespace taviform
