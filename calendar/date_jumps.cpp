// The calendar's arrow steps and menu jumps.
#include "calendar/date_jumps.h"

namespace taviform {

Date arrow_step(Date visible, MonthStep step)
{
    const DateParts from = date_parts(visible);
    const DateParts target = date_parts(DateFromParts(from.year, from.month + static_cast<int>(step), 1));
    int day = from.day;
    if (date_parts(DateFromParts(target.year, target.month, day)).month != target.month)
        day = 28;
    return DateFromParts(target.year, target.month, day);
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

}  // namespace taviform
