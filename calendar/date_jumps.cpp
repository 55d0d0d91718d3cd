// The calendar's arrow steps, menu jumps and the keyboard's moves of the selected day.
#include "calendar/date_jumps.h"

namespace taviform {

namespace {

// Keeps the day of the month; a day that the target month lacks becomes the 28th.
Date month_step(Date from_date, int months)
{
    const DateParts from = date_parts(from_date);
    const DateParts target = date_parts(DateFromParts(from.year, from.month + months, 1));
    int day = from.day;
    if (date_parts(DateFromParts(target.year, target.month, day)).month != target.month)
        day = 28;
    return DateFromParts(target.year, target.month, day);
}

}  // namespace

Date arrow_step(Date visible, MonthStep step)
{
    return month_step(visible, static_cast<int>(step));
}

Date date_jump(Date visible, DateJump jump)
{
    const DateParts from = date_parts(visible);
    switch (jump) {
    case DateJump::NextMonth:
        return DateFromParts(from.year, from.month + 1, 1);
    // Years step as twelve months: a year number of 99 would be read as a two-digit 1999.
    case DateJump::NextYear:
        return DateFromParts(from.year, from.month + 12, 1);
    case DateJump::PreviousMonth:
        return DateFromParts(from.year, from.month - 1, 1);
    case DateJump::PreviousYear:
        return DateFromParts(from.year, from.month - 12, 1);
    case DateJump::Yesterday:
        return DateFromParts(from.year, from.month, from.day - 1);
    case DateJump::Tomorrow:
        return DateFromParts(from.year, from.month, from.day + 1);
    }
    return visible;
}

Date day_move(Date selected, DayMove move)
{
    const DateParts from = date_parts(selected);
    switch (move) {
    case DayMove::PreviousDay:
        return DateFromParts(from.year, from.month, from.day - 1);
    case DayMove::NextDay:
        return DateFromParts(from.year, from.month, from.day + 1);
    case DayMove::PreviousWeek:
        return DateFromParts(from.year, from.month, from.day - 7);
    case DayMove::NextWeek:
        return DateFromParts(from.year, from.month, from.day + 7);
    case DayMove::PreviousMonth:
        return month_step(selected, -1);
    case DayMove::NextMonth:
        return month_step(selected, 1);
    case DayMove::PreviousYear:
        return month_step(selected, -12);
    case DayMove::NextYear:
        return month_step(selected, 12);
    case DayMove::FirstOfMonth:
        return DateFromParts(from.year, from.month, 1);
    case DayMove::LastOfMonth:
        return DateFromParts(from.year, from.month, days_in_month(from.year, from.month));
    }
    return selected;
}

}  // namespace taviform
