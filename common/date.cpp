// Date: serial <-> civil date and time, construction by parts with rollover, and the weekday.
#include "common/date.h"

#include <cmath>

#include "common/automation_error.h"

namespace taviform {

namespace {

constexpr int64_t seconds_per_day = 86'400;

constexpr int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1 March of year 0 in the proleptic Gregorian calendar, by 400-year eras.
constexpr int64_t days_from_civil(int64_t year, int month, int day)
{
    year -= month <= 2;
    const int64_t era = floor_div(year, 400);
    const int64_t year_of_era = year - era * 400;
    const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146'097 + day_of_era;
}

// Constant-initialised, so dates built by other files' static initialisers see it.
constexpr int64_t epoch_days = days_from_civil(1899, 12, 30);

// A serial as the calendar day it names and the second of that day, rounded to the nearest
// second; rounding up to midnight moves to the following day. Error 6 for a serial that is not
// finite or lies far beyond the calendar.
struct DaySecond {
    int64_t day;
    int64_t second;
};

DaySecond split_serial(double serial)
{
    // Far beyond any date (or not a number at all) there is no day to name.
    if (!(std::fabs(serial) < 1e15))
        raise_error(error::Overflow);
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    DaySecond result{static_cast<int64_t>(whole), std::llround(fraction * seconds_per_day)};
    if (result.second >= seconds_per_day) {
        result.second -= seconds_per_day;
        ++result.day;
    }
    return result;
}

}  // namespace

int64_t day_number(int64_t year, int month, int day) { return days_from_civil(year, month, day) - epoch_days; }

void civil_from_day_number(int64_t days, int& year, int& month, int& day)
{
    const int64_t z = days + epoch_days;
    const int64_t era = floor_div(z, 146'097);
    const int64_t day_of_era = z - era * 146'097;
    const int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t shifted_month = (5 * day_of_year + 2) / 153;
    day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    year = static_cast<int>(year_of_era + era * 400 + (month <= 2));
}

DateParts date_parts(Date date)
{
    const DaySecond split = split_serial(date.serial);
    DateParts parts;
    civil_from_day_number(split.day, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(split.second / 3600);
    parts.minute = static_cast<int>(split.second / 60 % 60);
    parts.second = static_cast<int>(split.second % 60);
    return parts;
}

int windowed_year(int year)
{
    if (year < 0 || year > 99)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

Date DateFromParts(int year, int month, int day)
{
    year = windowed_year(year);
    // Month 13 is January of the next year and month 0 December of the one before.
    const int64_t months = static_cast<int64_t>(year) * 12 + (static_cast<int64_t>(month) - 1);
    const int64_t normal_year = floor_div(months, 12);
    const int normal_month = static_cast<int>(months - normal_year * 12) + 1;
    // Days beyond the month's end, 0 and below count on from its first day.
    const int64_t days = day_number(normal_year, normal_month, 1) + (static_cast<int64_t>(day) - 1);
    if (days < static_cast<int64_t>(min_date_serial) || days > static_cast<int64_t>(max_date_serial))
        raise_error(error::InvalidProcedureCall);
    return Date{static_cast<double>(days)};
}

double time_fraction(int hour, int minute, int second)
{
    const int64_t seconds = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    return static_cast<double>(seconds) / seconds_per_day;
}

Date date_with_time(Date day, double fraction)
{
    // A fraction of a day or more (hour 24 and beyond) first moves the day itself on.
    const double extra_days = std::floor(fraction);
    const double whole = std::trunc(day.serial) + extra_days;
    const double time = fraction - extra_days;
    return Date{whole < 0 ? whole - time : whole + time};
}

double date_part(Date date) { return std::trunc(date.serial); }

double time_part(Date date) { return std::fabs(date.serial - std::trunc(date.serial)); }

int Weekday(Date date)
{
    // Day 1, 31 December 1899, was a Sunday.
    const int64_t day = split_serial(date.serial).day;
    return static_cast<int>(day - 1 - floor_div(day - 1, 7) * 7) + 1;
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

}  // namespace taviform
