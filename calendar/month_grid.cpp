// The calendar's month grid and appointment marking.
#include "calendar/month_grid.h"

#include <algorithm>
#include <cassert>

#include "common/format.h"

namespace taviform {

namespace {

// 0 = Monday ... 6 = Sunday, for a day number counted from 30 December 1899 (a Saturday).
int monday_based_weekday(int64_t days)
{
    // Day 0 is a Saturday, index 5, hence the 5; the 7 keeps the sum from going negative for days
    // before it, whose remainder is negative. Day 32874 leaves 2, and 14 % 7 gives 0, a Monday.
    return static_cast<int>(((days % 7) + 7 + 5) % 7);
}

}  // namespace

bool MonthGrid::is_complete() const
{
    return std::all_of(cells.begin(), cells.end(),
                       [](const GridCell& cell) { return cell.date.has_value(); });
}

int first_cell_day(int year, int month)
{
    const int weekday_of_first = monday_based_weekday(day_number(year, month, 1));
    // A Monday 1st does not start the grid: d = -6 is the earlier Monday and comes first.
    return weekday_of_first == 0 ? -6 : 1 - weekday_of_first;
}

MonthGrid month_grid(int year, int month)
{
    assert(month >= 1 && month <= 12 && "month_grid takes a month of 1 to 12");
    MonthGrid grid;
    grid.year = year;
    grid.month = month;
    grid.first_day = first_cell_day(year, month);
    // `first_day` counts the 1st as 1, so one is taken off: January 1990 has -6, which puts cell 0
    // at 32874 - 7 = 32867 and the 1st in cell 7.
    const int64_t first = day_number(year, month, 1) + grid.first_day - 1;
    for (int i = 0; i < grid_cell_count; ++i) {
        const int64_t days = first + i;
        GridCell& cell = grid.cells[static_cast<size_t>(i)];
        // A skipped cell keeps its defaults, and its missing date is what is_complete finds.
        if (!is_valid_date_serial(static_cast<double>(days)))
            continue;
        int cell_year = 0;
        int cell_month = 0;
        civil_from_day_number(days, cell_year, cell_month, cell.day);
        cell.date = Date{static_cast<double>(days)};
        cell.is_in_month = cell_year == year && cell_month == month;
    }
    return grid;
}

Text cell_caption(const GridCell& cell)
{
    if (!cell.is_in_month)
        return {};
    const std::string digits = std::to_string(cell.day);
    return Text(digits.begin(), digits.end());
}

bool has_appointment(TextView appointments, Date day, const Locale& locale)
{
    // The ";" is part of the search, so a last entry without one marks nothing.
    const Text entry = DateToText(day, locale) + u";";
    // A rejected hit does not end the search: in "11/1/1998;1/1/1998;" the hit at 1 follows a
    // digit, the one at 10 counts.
    for (size_t at = appointments.find(entry); at != TextView::npos; at = appointments.find(entry, at + 1)) {
        const bool continues_a_number = at > 0 && appointments[at - 1] >= u'0' && appointments[at - 1] <= u'9';
        if (!continues_a_number)
            return true;
    }
    return false;
}

}  // namespace taviform
