// Tests of the month grid free functions: cell dates, blanks, range ends, appointment marking.
#include "calendar/month_grid.h"

#include <gtest/gtest.h>

#include "common/locale.h"

namespace taviform {
namespace {

// Checks the month grid functions without any control: which cell holds which date, what happens
// at the ends of the date range, and which texts mark a day as an appointment. Expected cells are
// worked out from the cell of the 1st, and this helper turns the day numbers into dates. Weeks run
// from Monday to Sunday.
Date day(int y, int m, int d) { return DateFromParts(y, m, d); }

struct GridCase {
    const char* name;
    int year;
    int month;
    // A 1st on a Tuesday is in cell 1 and on a Sunday in cell 6, but on a Monday it goes to cell
    // 7, after a whole blank week.
    int first_cell;  // cell of the 1st
    // The first cell plus the days of the month less one: for February 1999, 7 + 28 - 1 = 34.
    int last_cell;   // cell of the month's last day
};

TEST(MonthGrid, DaysOfTheMonthFillConsecutiveCellsBetweenBlankNeighbours)
{
    const GridCase cases[] = {
        {"June 1998, 1st a Monday", 1998, 6, 7, 36},
        {"February 1999, 1st a Monday, 28 days", 1999, 2, 7, 34},
        {"March 1998, 1st a Sunday", 1998, 3, 6, 36},
        {"September 1998, 1st a Tuesday", 1998, 9, 1, 30},
        {"February 2000, leap year", 2000, 2, 1, 29},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MonthGrid grid = month_grid(c.year, c.month);
        // The day number of cell 0, counted in the shown month. June 1998 gives 1 - 7 = -6, and as
        // day 0 is 31 May, that is 25 May.
        EXPECT_EQ(grid.first_day, 1 - c.first_cell);
        // Stops the test here, because the loop dereferences the date of each cell.
        ASSERT_TRUE(grid.is_complete());
        for (int i = 0; i < grid_cell_count; ++i) {
            SCOPED_TRACE(i);
            const GridCell& cell = grid.cells[static_cast<size_t>(i)];
            const bool inside = i >= c.first_cell && i <= c.last_cell;
            EXPECT_EQ(cell.is_in_month, inside);
            // Day numbers below 1 or past the month's end rely on DateFromParts carrying them into
            // the neighbouring month.
            EXPECT_EQ(*cell.date, day(c.year, c.month, 1 + i - c.first_cell));
            EXPECT_EQ(cell_caption(cell), inside ? to_text(std::to_string(1 + i - c.first_cell)) : Text());
        }
    }
}

TEST(MonthGrid, NeighbourCellsCarryTheDatesOfTheAdjacentMonths)
{
    const MonthGrid june = month_grid(1998, 6);
    EXPECT_EQ(june.cells[0].date, day(1998, 5, 25));
    EXPECT_EQ(june.cells[0].day, 25);
    EXPECT_EQ(june.cells[6].date, day(1998, 5, 31));
    EXPECT_EQ(june.cells[37].date, day(1998, 7, 1));
    EXPECT_EQ(june.cells[41].date, day(1998, 7, 5));
    EXPECT_EQ(june.cells[41].day, 5);
}

TEST(MonthGrid, CellsBeyondTheDateRangeHaveNoDateButTheMonthIsWhole)
{
    // Only the cells of December 99 (before January 100) and of January 10000 lack a date.
    for (const int year : {100, 9999}) {
        SCOPED_TRACE(year);
        const int month = year == 100 ? 1 : 12;
        const MonthGrid grid = month_grid(year, month);
        EXPECT_FALSE(grid.is_complete());
        // Turns the first_day relation round to find the cell of the 1st.
        const int first_cell = 1 - grid.first_day;
        for (int i = 0; i < grid_cell_count; ++i) {
            SCOPED_TRACE(i);
            const GridCell& cell = grid.cells[static_cast<size_t>(i)];
            // January and December both have 31 days, so one length serves both years.
            const bool inside = i >= first_cell && i < first_cell + 31;
            EXPECT_EQ(cell.is_in_month, inside);
            const bool is_outside_range = year == 100 ? i < first_cell : i >= first_cell + 31;
            EXPECT_EQ(cell.date.has_value(), !is_outside_range);
        }
    }
    // One month further in, the neighbours are January 100 and December 9999, which still have
    // dates.
    EXPECT_TRUE(month_grid(100, 2).is_complete());
    EXPECT_TRUE(month_grid(9999, 11).is_complete());
}

TEST(MonthGrid, AppointmentIsTheShortDateFollowedBySemicolonAnywhereInTheText)
{
    const Locale us = locale_named("en-US");
    struct MarkCase {
        const char16_t* text;
        bool is_marked;  // 12 June 1998
    } const cases[] = {
        {u"6/12/1998;", true},
        {u"1/2/1998;6/12/1998;", true},
        {u"meeting 6/12/1998; lunch", true},
        {u"6/12/1998 ", false},
        {u"6/12/1998", false},
        {u"6/12/98;", false},
        {u"6/13/1998;", false},
        {u"16/12/1998;", false},           // the tail of another day's text
        {u"16/12/1998;6/12/1998;", true},  // and the day itself after it
        {u"x6/12/1998;", true},
        {u"", false},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        EXPECT_EQ(has_appointment(c.text, day(1998, 6, 12), us), c.is_marked);
    }
    EXPECT_TRUE(has_appointment(u"12.06.1998;", day(1998, 6, 12), locale_named("de-DE")));
    EXPECT_FALSE(has_appointment(u"6/12/1998;", day(1998, 6, 12), locale_named("de-DE")));
    // If the day is written without a leading zero, 2 June is 2.06.1998, the tail of the text for
    // the 12th; the digit before it must rule it out.
    EXPECT_FALSE(has_appointment(u"12.06.1998;", day(1998, 6, 2), locale_named("tr-TR")));
    EXPECT_TRUE(has_appointment(u"12.06.1998;", day(1998, 6, 12), locale_named("tr-TR")));
    // The same trap in en-US: "1/1/1998;" is the end of "11/1/1998;".
    EXPECT_FALSE(has_appointment(u"11/1/1998;", day(1998, 1, 1), us));
}

}  // namespace
}  // namespace taviform
