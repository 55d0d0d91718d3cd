// The calendar's navigation steps as functions of dates: the arrow buttons and the menu's jumps.
//
// Every step fails with error 5 (DateFromParts) when its result, or a month it passes through,
// lies outside 1 January 100 to 31 December 9999; the caller's date then stays as it was.
//
//   arrow_step(31 March 1998, Previous)       -> 28 February 1998 (a day the month lacks is the 28th)
//   arrow_step(31 March 1998, Next)           -> 28 April 1998, not 30 April
//   date_jump(15 January 1998, NextYear)      -> 1 January 1999 (month and year jumps go to the 1st)
//   date_jump(1 March 1998, Yesterday)        -> 28 February 1998
//   day_move(29 February 2000, NextYear)      -> 28 February 2001 (the 28th rule, over twelve months)
//   day_move(10 March 1998, LastOfMonth)      -> 31 March 1998
#pragma once

#include "common/date.h"

namespace taviform {

enum class MonthStep { Previous = -1, Next = 1 };

// One month back or forward, keeping the day of the month; a day that the target month lacks
// becomes the 28th. The time of day is dropped.
Date arrow_step(Date visible, MonthStep step);

enum class DateJump { NextMonth, NextYear, PreviousMonth, PreviousYear, Yesterday, Tomorrow };

// The month and year jumps go to the first day of the target month; Yesterday and Tomorrow step
// one day from `visible` itself. The time of day is dropped.
Date date_jump(Date visible, DateJump jump);

enum class DayMove {
    PreviousDay,
    NextDay,
    PreviousWeek,
    NextWeek,
    PreviousMonth,
    NextMonth,
    PreviousYear,
    NextYear,
    FirstOfMonth,
    LastOfMonth,
};

// The keyboard's moves of the selected day: by a day or a week; by a month or a year keeping the
// day of the month, with the arrows' 28th for a day the target month lacks; to the first or last
// day of the day's own month. The time of day is dropped.
Date day_move(Date selected, DayMove move);

}  // namespace taviform
