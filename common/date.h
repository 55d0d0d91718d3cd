// Date: the Automation date, a double counting days from 30 December 1899 whose fraction is the
// time of day, with its parts, construction by parts and rollover, and the weekday.
//
// Serials below zero keep the time of day as a positive fraction measured from the start of the
// day: -1.25 is 29 December 1899 06:00 (day -1, a quarter day later), not 18:00.
//
//   date_parts(Date{35958.0})            -> 12 June 1998 00:00:00
//   DateFromParts(1998, 13, 1)           -> 1 January 1999   (month 13 rolls into the next year)
//   DateFromParts(1998, 3, 0)            -> 28 February 1998 (day 0 is the last day before)
//   DateFromParts(1998, 1, 40)           -> 9 February 1998
//   DateFromParts(1998, 0, 1)            -> 1 December 1997
//   DateFromParts(90, 1, 1)              -> 1 January 1990   (two-digit years as in texts)
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>

namespace taviform {

struct Date {
    double serial = 0.0;

    friend constexpr auto operator<=>(Date, Date) = default;
};

struct DateParts {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend constexpr bool operator==(const DateParts&, const DateParts&) = default;
};

// As messages show them (a failing test among them): "1998-06-12 12:00:00" and
// "Date{35958.5} (1998-06-12 12:00:00)"; a serial that names no day shows as the number alone.
std::ostream& operator<<(std::ostream& out, const DateParts& parts);
std::ostream& operator<<(std::ostream& out, Date date);

// 1 January 100 and the last moment of 31 December 9999.
inline constexpr double min_date_serial = -657434.0;
inline constexpr double max_date_serial = 2958465.99998842592;

// The day decides, not the serial: 1 January 100 at 06:00 is -657434.25, below the first day's
// serial, and still valid. NaN is not valid.
constexpr bool is_valid_date_serial(double serial)
{
    return serial > min_date_serial - 1.0 && serial < 2958466.0;
}

// Day count of a proleptic Gregorian date, relative to 30 December 1899; no range check.
int64_t day_number(int64_t year, int month, int day);
// Inverse of day_number for whole days.
void civil_from_day_number(int64_t days, int& year, int& month, int& day);

// Year, month, day, hour, minute, second of a date (seconds rounded to the nearest, as
// Automation does: 0.99999999 of a day is the next day at 00:00:00). Serials outside the valid
// range still name their proleptic Gregorian day; error 6 for NaN, infinities and magnitudes of
// 1e15 days and more.
DateParts date_parts(Date date);

// A year of one or two digits in the window 1950 to 2049 (0 is 2000, 49 is 2049, 50 is 1950);
// any other year as it is.
int windowed_year(int year);

// The date of a year, month and day, rolling months and days over in both directions; the year
// goes through windowed_year first. Error 5 when the result lies outside 1 January 100 to
// 31 December 9999.
Date DateFromParts(int year, int month, int day);
// A time of day as the fraction of a day (hour 24 and beyond roll into further days).
double time_fraction(int hour, int minute, int second);
// Date and time together: the serial's whole part is the date, its fraction the time, also for
// dates before 30 December 1899.
Date date_with_time(Date day, double fraction);

// The whole-day part of a date (for negative serials: the day it lies in, truncating toward 0).
double date_part(Date date);
// The time of day in [0, 1).
double time_part(Date date);

// 1 = Sunday ... 7 = Saturday (error 6 as for date_parts).
int Weekday(Date date);
bool is_leap_year(int year);
int days_in_month(int year, int month);

}  // namespace taviform
