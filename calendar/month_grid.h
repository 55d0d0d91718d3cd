// The calendar's 42-cell month grid (six weeks, Monday first) and its appointment marking.
#pragma once

#include <array>
#include <optional>

#include "common/date.h"
#include "common/locale.h"
#include "common/text.h"

namespace taviform {

inline constexpr int grid_cell_count = 42;

struct GridCell {
    // Empty when the cell's day lies outside 1 January 100 to 31 December 9999.
    std::optional<Date> date;
    int day = 0;  // day of the month of `date`, 0 without a date
    bool is_in_month = false;
};

struct MonthGrid {
    int year = 0;
    int month = 0;
    // The day number, relative to the 1st, that cell 0 shows: -6 when the 1st is a Monday, 0 when
    // it is a Tuesday, so the first row always starts with one to seven days of the month before.
    int first_day = 0;
    std::array<GridCell, grid_cell_count> cells;

    // False when a neighbouring month's cell falls outside the valid date range (January 100,
    // December 9999).
    bool is_complete() const;
};

// The day number of cell 0 for a month: the first of -6, -5, ..., 1 that is a Monday.
int first_cell_day(int year, int month);

// The grid of a month (month 1 to 12). Cells lie one day apart from `first_day`; only the days of
// the month itself are `is_in_month`.
MonthGrid month_grid(int year, int month);

// The caption of a day cell: the day of the month without a leading zero, or the empty text for
// a day of a neighbouring month.
Text cell_caption(const GridCell& cell);

// True when the appointment text holds the day's short date text immediately followed by ";".
// A plain, case-sensitive substring search: the text is a free text and is not parsed. An
// occurrence right after a digit is the tail of another day's text ("11/1/1998;" holds
// "1/1/1998;", "12.06.1998;" holds "2.06.1998;") and marks nothing.
bool has_appointment(TextView appointments, Date day, const Locale& locale);

}  // namespace taviform
