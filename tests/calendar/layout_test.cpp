// Tests of the calendar's part places and the navigation-bar layout table.
#include "calendar/layout.h"

#include <gtest/gtest.h>

namespace taviform::calendar_layout {
namespace {

// Checks the fixed geometry of the calendar: the layout for each NavBar value and the places of
// headers and day cells. In the table, 4, 6 and 7 repeat the layouts of 0, 2 and 3, while negative
// values and those from 8 up have none. The last two numbers of a layout add up to 1860 when its
// second flag is set and to 2145 when it is not.
TEST(NavBarLayout, TableOfValues)
{
    struct Case {
        int16_t nav_bar;
        std::optional<NavBarLayout> layout;
    } const cases[] = {
        {0, NavBarLayout{true, true, 300, 1560}},
        {1, NavBarLayout{true, false, 300, 1845}},
        {2, NavBarLayout{false, true, 0, 1860}},
        {3, NavBarLayout{false, false, 0, 2145}},
        {4, NavBarLayout{true, true, 300, 1560}},
        {6, NavBarLayout{false, true, 0, 1860}},
        {7, NavBarLayout{false, false, 0, 2145}},
        {8, std::nullopt},
        {9, std::nullopt},
        {-1, std::nullopt},
        {INT16_MIN, std::nullopt},
        {INT16_MAX, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nav_bar);
        EXPECT_EQ(navbar_layout(c.nav_bar), c.layout);
    }
}

TEST(CalendarPlaces, DayCellsSixRowsWithTheLastOverlapping)
{
    EXPECT_EQ(day_cell(0), (Rect{15, 615, 300, 300}));
    EXPECT_EQ(day_cell(6), (Rect{1815, 615, 300, 300}));
    // Cell 18 is column 4 of row 2: 15 + 4 * 300 = 1215 across and 615 + 2 * 300 = 1215 down.
    EXPECT_EQ(day_cell(18), (Rect{1215, 1215, 300, 300}));
    EXPECT_EQ(day_cell(34), (Rect{1815, 1815, 300, 300}));
    // The last row starts at 2100 instead of 2115, so it covers 15 units of the row above.
    EXPECT_EQ(day_cell(35), (Rect{15, 2100, 300, 300}));
    EXPECT_EQ(day_cell(41), (Rect{1815, 2100, 300, 300}));
    EXPECT_EQ(header(0), (Rect{15, 330, 300, 285}));
    EXPECT_EQ(header(6), (Rect{1815, 330, 300, 285}));
}

}  // namespace
}  // namespace taviform::calendar_layout
