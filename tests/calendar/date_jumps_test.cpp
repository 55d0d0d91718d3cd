// Tests of the arrow steps and menu jumps as functions of dates, including the ends of the range.
#include "calendar/date_jumps.h"

#include <gtest/gtest.h>

#include "common/automation_error.h"

namespace taviform {
namespace {

// Checks the date arithmetic behind the calendar's navigation without creating a control. Three
// functions are covered: arrow_step for the month arrows, date_jump for the menu and day_move for
// moves from a day. They differ in which day they land on when the month or year changes, and the
// tables pin that down. Steps that would leave the years 100 to 9999 have to throw.
Date day(int y, int m, int d) { return DateFromParts(y, m, d); }

// A day the target month lacks becomes the 28th, not the month's last day: 31 March forward gives
// 28 April although April has 30 days. A day that exists is kept, so 29 January 2000 goes to 29
// February, while 30 January 1998 goes to the 28th.
TEST(ArrowStep, KeepsTheDayOrFallsBackToThe28th)
{
    struct Case {
        const char* name;
        Date from;
        MonthStep step;
        Date to;
    } const cases[] = {
        {"31 Mar back", day(1998, 3, 31), MonthStep::Previous, day(1998, 2, 28)},
        {"31 Mar forward", day(1998, 3, 31), MonthStep::Next, day(1998, 4, 28)},
        {"15 Jan back over the year", day(1998, 1, 15), MonthStep::Previous, day(1997, 12, 15)},
        {"31 May back", day(1998, 5, 31), MonthStep::Previous, day(1998, 4, 28)},
        {"31 May forward", day(1998, 5, 31), MonthStep::Next, day(1998, 6, 28)},
        {"30 Jan forward", day(1998, 1, 30), MonthStep::Next, day(1998, 2, 28)},
        {"29 Jan 2000 forward, leap", day(2000, 1, 29), MonthStep::Next, day(2000, 2, 29)},
        {"31 Dec forward over the year", day(1998, 12, 31), MonthStep::Next, day(1999, 1, 31)},
        {"time of day dropped", Date{day(1998, 3, 10).serial + 0.75}, MonthStep::Next, day(1998, 4, 10)},
        {"first month of the range forward", day(100, 1, 31), MonthStep::Next, day(100, 2, 28)},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the cases share one expectation line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arrow_step(c.from, c.step), c.to);
    }
}

// Month and year jumps drop the day and land on a 1st, unlike the arrow steps: 15 January next
// month is 1 February, not 15 February. Yesterday and Tomorrow move by one day, across month and
// year ends, and a time of day is lost on the way: 10 March at noon gives 11 March at midnight.
TEST(DateJump, MonthAndYearGoToTheFirstAndDaysStepFromTheDate)
{
    struct Case {
        const char* name;
        Date from;
        DateJump jump;
        Date to;
    } const cases[] = {
        {"15 Jan next year", day(1998, 1, 15), DateJump::NextYear, day(1999, 1, 1)},
        {"15 Jan previous month", day(1998, 1, 15), DateJump::PreviousMonth, day(1997, 12, 1)},
        {"15 Jan next month", day(1998, 1, 15), DateJump::NextMonth, day(1998, 2, 1)},
        {"15 Jan previous year", day(1998, 1, 15), DateJump::PreviousYear, day(1997, 1, 1)},
        {"31 Dec next month", day(1998, 12, 31), DateJump::NextMonth, day(1999, 1, 1)},
        {"1 Mar yesterday", day(1998, 3, 1), DateJump::Yesterday, day(1998, 2, 28)},
        {"10 Mar tomorrow", day(1998, 3, 10), DateJump::Tomorrow, day(1998, 3, 11)},
        {"31 Dec tomorrow", day(1998, 12, 31), DateJump::Tomorrow, day(1999, 1, 1)},
        {"tomorrow drops the time", Date{day(1998, 3, 10).serial + 0.5}, DateJump::Tomorrow,
         day(1998, 3, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(date_jump(c.from, c.jump), c.to);
    }
}

TEST(DayMove, MonthEndsLeapDaysAndTheRangeEnds)
{
    // The case for December 9999 matters because the last day cannot be found there by way of the
    // first of the next month: 1 January 10000 is no valid date. A year's move keeps the day where
    // it exists, so only the leap day in this table falls back, to 28 February 2001.
    struct Case {
        const char* name;
        Date from;
        DayMove move;
        Date to;
    } const cases[] = {
        {"last of a leap February", day(2000, 2, 10), DayMove::LastOfMonth, day(2000, 2, 29)},
        {"last of February 1900, no leap year", day(1900, 2, 10), DayMove::LastOfMonth, day(1900, 2, 28)},
        {"last of December 9999 stays in range", day(9999, 12, 5), DayMove::LastOfMonth, day(9999, 12, 31)},
        {"first of the month drops the time", Date{day(1998, 3, 10).serial + 0.5}, DayMove::FirstOfMonth,
         day(1998, 3, 1)},
        {"a week over the year", day(1998, 12, 29), DayMove::NextWeek, day(1999, 1, 5)},
        {"a year from a leap day", day(2000, 2, 29), DayMove::NextYear, day(2001, 2, 28)},
        {"a year back keeps the day", day(2000, 3, 31), DayMove::PreviousYear, day(1999, 3, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(day_move(c.from, c.move), c.to);
    }
    // One step past either end: the day after 31 December 9999, and 1 June of the year 99.
    EXPECT_THROW(day_move(day(9999, 12, 31), DayMove::NextDay), AutomationError);
    EXPECT_THROW(day_move(day(100, 6, 1), DayMove::PreviousYear), AutomationError);
}

TEST(DateJump, StepsBeyondTheDateRangeFailWithError5)
{
    struct Case {
        const char* name;
        Date from;
        // Holding the call as a function of a date lets arrow steps and menu jumps share one
        // table.
        std::function<Date(Date)> step;
    } const cases[] = {
        {"back from January 100", day(100, 1, 15), [](Date d) { return arrow_step(d, MonthStep::Previous); }},
        {"forward from December 9999", day(9999, 12, 15), [](Date d) { return arrow_step(d, MonthStep::Next); }},
        {"previous month of January 100", day(100, 1, 15), [](Date d) { return date_jump(d, DateJump::PreviousMonth); }},
        {"previous year of 100", day(100, 6, 15), [](Date d) { return date_jump(d, DateJump::PreviousYear); }},
        {"next month of December 9999", day(9999, 12, 1), [](Date d) { return date_jump(d, DateJump::NextMonth); }},
        {"next year of 9999", day(9999, 1, 1), [](Date d) { return date_jump(d, DateJump::NextYear); }},
        {"yesterday of 1 January 100", day(100, 1, 1), [](Date d) { return date_jump(d, DateJump::Yesterday); }},
        {"tomorrow of 31 December 9999", day(9999, 12, 31), [](Date d) { return date_jump(d, DateJump::Tomorrow); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand rather than with EXPECT_THROW because the error number is checked too.
        // The failure line is reached only when the step returns normally.
        try {
            c.step(c.from);
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), error::InvalidProcedureCall);
        }
    }
}

}  // namespace
}  // namespace taviform
