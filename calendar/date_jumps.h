// The calendar's navigation steps as functions of dates: the arrow buttons and the menu's jumps.
//
// Every step fails with error 5 (DateFromParts) when its result, or a month it passes through,
// lies outside 1 January 100 to 31 December 9999; the caller's date then stays as it was.
//
//   arrow_step(31 March 1998, Previous)       -> 28 February 1998 (a day the month lacks is the 28th)
//   arrow_step(31 March 1998, Next)           -> 28 April 1998, not 30 April
//   date_jump(15 January 1998, NextYear)      -> 1 January 1999 (month and year jumps go to the 1st)
//   date_jump(1 March 1998, Yesterday)        -> 28 February 1998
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

}  // namespace taviform
