// Tests of the calendar's parts, its two dates and the grid that reset fills.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar/layout.h"
#include "calendar_fixture.h"
#include "common/automation_error.h"

namespace taviform::calendar_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the calendar control from its designed state to the grid that a reset draws. The first
// tests build a bare control; the others use the fixture, whose show puts a visible and a selected
// date and leaves the lists of changes and events empty. Setting VisibleDate redraws at once,
// while SelDate and Appointment only store their value until the next reset. The last tests cover
// the ends of the date range, where a month may be drawn and still raise an error.
TEST(CalendarParts, DesignedPlacesCaptionsAndPlaceholders)
{
    Application app;
    TCalXT calendar;
    EXPECT_EQ(calendar.class_name(), "TCalXT");
    EXPECT_EQ(calendar.name(), "TCalXT1");
    EXPECT_EQ(calendar.width(), 2145);
    EXPECT_EQ(calendar.height(), 2415);
    EXPECT_EQ(calendar.get_BorderStyle(), 1);
    EXPECT_EQ(calendar.back_colour(), system_colour::ButtonFace);

    // Cells step by 300 from (15, 615): cell 34 is row 4, column 6, so 15 + 6 * 300 = 1815 and 615
    // + 4 * 300 = 1815. The last row breaks the step and sits at 2100, not 2115.
    struct Part {
        Widget& widget;
        Rect rect;
    } const parts[] = {
        {calendar.left_arrow(), {0, 0, 300, 345}},
        {calendar.date_button(), {300, 0, 1530, 345}},
        {calendar.right_arrow(), {1830, 0, 285, 345}},
        {calendar.header(0), {15, 330, 300, 285}},
        {calendar.header(6), {1815, 330, 300, 285}},
        {calendar.day_cell(0), {15, 615, 300, 300}},
        {calendar.day_cell(34), {1815, 1815, 300, 300}},
        {calendar.day_cell(41), {1815, 2100, 300, 300}},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.widget.path());
        EXPECT_EQ(part.widget.rect(), part.rect);
    }
    EXPECT_EQ(calendar.left_arrow().caption(), u"<");
    EXPECT_EQ(calendar.right_arrow().caption(), u">");
    // Before a first reset the property still gives the designed text; later it gives the month
    // and year.
    EXPECT_EQ(calendar.get_Caption(), u"<");

    const char16_t* initials[] = {u"M", u"T", u"W", u"T", u"F", u"S", u"S"};
    for (int16_t i = 0; i < 7; ++i) {
        const Label& header = calendar.header(i);
        EXPECT_EQ(header.caption(), initials[i]);
        EXPECT_EQ(header.border_style(), border_style::FixedSingle);
        EXPECT_EQ(header.alignment(), 2);
        EXPECT_TRUE(header.font().bold);
        EXPECT_EQ(header.font().size, 8.25);
        EXPECT_EQ(header.back_colour(), system_colour::WindowBackground);
        EXPECT_EQ(header.fore_colour(), system_colour::WindowText);
    }
    for (int16_t i = 0; i < grid_cell_count; ++i) {
        // No reset has run yet, so the cells keep a placeholder that cannot be mistaken for a day.
        EXPECT_EQ(calendar.day_cell(i).caption(), u"32");
        EXPECT_EQ(calendar.day_cell(i).name(), "CdateC");
        EXPECT_EQ(calendar.day_cell(i).index(), i);
    }

    EXPECT_FALSE(calendar.appointments_box().is_visible());
    // The box is hidden and also lies beyond the right edge, yet its text is what the Appointment
    // property returns.
    EXPECT_GE(calendar.appointments_box().left(), calendar.width());
    EXPECT_EQ(calendar.get_Appointment(), u"Text1");
    EXPECT_FALSE(calendar.hidden_list().is_visible());
    EXPECT_EQ(calendar.hidden_list().list_count(), 0);
    EXPECT_FALSE(calendar.marker().is_visible());
    // The addresses are compared because the marker stands in for "no cell selected";
    // selected_cell refers to a real label even then.
    EXPECT_EQ(&calendar.selected_cell(), &calendar.marker());
    EXPECT_EQ(calendar.date_menu().caption(), u"mnupopup");
    EXPECT_FALSE(calendar.date_menu().is_visible());
}

TEST(CalendarParts, MenuItemsInOrder)
{
    Application app;
    TCalXT calendar;
    struct Item {
        const char* name;
        const char16_t* caption;
    } const expected[] = {
        {"mnugototoday", u"Go to &Today"},     {"mnugoto", u"&Go to..."},
        {"mnuhyphen", u"-"},                   {"mnunextmonth", u"Next &month"},
        {"mnunextyear", u"Next &Year"},        {"mnuhyphen1", u"-"},
        {"mnupreviousmonth", u"Previous M&onth"}, {"mnupreviousyear", u"Previous Y&ear"},
        {"mnuhyphen3", u"-"},                  {"mnuyesterday", u"&Yesterday"},
        {"mnutomorrow", u"Tomorro&w"},
    };
    const auto& items = calendar.date_menu().items();
    // Must stop the test on a mismatch, since the loop indexes the expected table by the size of
    // the actual one.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(items[i].name, expected[i].name);
        EXPECT_EQ(items[i].caption, expected[i].caption);
        // Separators must have no click handler, and the other items must have one.
        EXPECT_EQ(static_cast<bool>(items[i].on_click), !items[i].is_separator());
    }
}

TEST_F(CalendarTest, NewControlShowsTodaysMonthWithoutNotifying)
{
    // A second control with its own site, attached before init_new, so that a notification sent
    // while initialising would be recorded.
    TCalXT fresh{"Fresh", &form};
    RecordingSite fresh_site;
    fresh.set_site(&fresh_site);
    fresh.init_new();
    // Holds only while the fixture's clock says 12 June 1998.
    EXPECT_EQ(fresh.get_VisibleDate(), day(1998, 6, 12));
    EXPECT_EQ(fresh.get_SelDate(), Date{0.0});
    EXPECT_EQ(fresh.get_NavBar(), 0);
    EXPECT_THAT(fresh_site.changes, IsEmpty());
    EXPECT_EQ(fresh.get_Caption(), u"June 1998");
    EXPECT_EQ(fresh.day_cell(7).caption(), u"1");
    EXPECT_EQ(fresh.day_cell(0).caption(), u"");
    // The bar's layout for NavBar 0, not the designed width of 1530.
    EXPECT_EQ(fresh.date_button().width(), 1560);
}

TEST_F(CalendarTest, GridOfAMonthBlanksAndDisablesTheNeighbours)
{
    // Date{0.5} is noon on 30 December 1899, so the month must come out right for a date with a
    // time part near serial zero. The 1st was a Friday, hence cell 4.
    struct Case {
        const char* name;
        Date visible;
        int first_cell;
        int last_cell;
    } const cases[] = {
        {"June 1998", day(1998, 6, 20), 7, 36},
        {"February 1999", day(1999, 2, 1), 7, 34},
        {"March 1998, 1st a Sunday", day(1998, 3, 31), 6, 36},
        {"December 1899", Date{0.5}, 4, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.visible);
        for (int16_t i = 0; i < grid_cell_count; ++i) {
            SCOPED_TRACE(i);
            const Label& cell = calendar.day_cell(i);
            const bool inside = i >= c.first_cell && i <= c.last_cell;
            EXPECT_EQ(cell.caption(), inside ? to_text(std::to_string(i - c.first_cell + 1)) : Text());
            EXPECT_EQ(cell.is_enabled(), inside);
            // Neighbour cells are blank and disabled but stay visible, so the grid keeps its
            // shape.
            EXPECT_TRUE(cell.is_visible());
            EXPECT_EQ(cell.fore_colour(), system_colour::ButtonText);
        }
        EXPECT_THAT(log.entries, IsEmpty());
    }
}

TEST_F(CalendarTest, SelectedCellNeedsTheExactDateOfAnEnabledCell)
{
    // 10 June is cell 7 + 9 = 16. Noon on that day fails because the time part counts, 31 May
    // because its cell 6 is disabled, and 10 July because the grid ends at 5 July.
    struct Case {
        const char* name;
        Date selected;
        int bordered;  // -1: none, the marker is the selected cell
    } const cases[] = {
        {"10 June at midnight", day(1998, 6, 10), 16},
        {"10 June at noon", at(day(1998, 6, 10), 12, 0), -1},
        {"31 May, a blank cell", day(1998, 5, 31), -1},
        {"10 July", day(1998, 7, 10), -1},
        {"30 June", day(1998, 6, 30), 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(day(1998, 6, 1), c.selected);
        if (c.bordered < 0) {
            EXPECT_THAT(bordered_cells(), IsEmpty());
            EXPECT_EQ(&calendar.selected_cell(), &calendar.marker());
        } else {
            EXPECT_THAT(bordered_cells(), ElementsAre(c.bordered));
            EXPECT_EQ(&calendar.selected_cell(), &calendar.day_cell(static_cast<int16_t>(c.bordered)));
        }
    }
}

TEST_F(CalendarTest, SelectedCellShowsTheColourOfItsOwnDate)
{
    // Set before show, since the colours are worked out when the grid is drawn.
    calendar.put_Appointment(u"6/12/1998;");
    show(day(1998, 6, 1), day(1998, 6, 12));
    EXPECT_EQ(calendar.day_cell(18).back_colour(), appointment_colour);
    EXPECT_THAT(bordered_cells(), ElementsAre(18));

    // 18 September 1998 is in cell 18 too and has no appointment: no colour is left over.
    show(day(1998, 9, 1), day(1998, 9, 18));
    EXPECT_THAT(bordered_cells(), ElementsAre(18));
    EXPECT_EQ(calendar.day_cell(18).back_colour(), system_colour::WindowBackground);
    EXPECT_EQ(calendar.day_cell(18).fore_colour(), system_colour::ButtonText);
}

TEST_F(CalendarTest, AppointmentMarkingIncludesNeighbourCells)
{
    // The marked cells are collected in ascending order, so the expected lists must be ascending
    // whatever the order in the text. Blank neighbours count too: 31 May is cell 6 and 5 July is
    // cell 41.
    struct Case {
        const char16_t* text;
        std::vector<int> marked;
    } const cases[] = {
        {u"6/12/1998;", {18}},
        {u"6/12/1998 ", {}},
        {u"5/31/1998;", {6}},
        {u"7/5/1998;x6/1/1998;6/1/1998;", {7, 41}},
        {u"6/12/1998", {}},
        {u"16/1/1998;", {}},  // the text of 1 June ends it, after a digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        calendar.put_Appointment(c.text);
        show(day(1998, 6, 1));
        std::vector<int> marked;
        for (int16_t i = 0; i < grid_cell_count; ++i)
            if (calendar.day_cell(i).back_colour() == appointment_colour)
                marked.push_back(i);
            else
                EXPECT_EQ(calendar.day_cell(i).back_colour(), system_colour::WindowBackground);
        EXPECT_EQ(marked, c.marked);
    }
}

TEST_F(CalendarTest, AppointmentShowsOnlyAfterTheNextReset)
{
    show(day(1998, 6, 1));
    calendar.put_Appointment(u"6/12/1998;");
    EXPECT_THAT(site.changes, ElementsAre(u"Appointment"));
    EXPECT_EQ(calendar.get_Appointment(), u"6/12/1998;");
    // The host has been notified, but the cell keeps its old colour until the reset below.
    EXPECT_EQ(calendar.day_cell(18).back_colour(), system_colour::WindowBackground);
    EXPECT_TRUE(calendar.reset().is_empty());
    EXPECT_EQ(calendar.day_cell(18).back_colour(), appointment_colour);
}

TEST_F(CalendarTest, SelDateIsRefusedInDesignMode)
{
    show(day(1998, 6, 1), day(1998, 6, 10));
    // Switched only after show, which needs run mode to put the first selected date.
    site.user_mode = false;
    try {
        calendar.put_SelDate(day(1998, 6, 12));
        // Reached only if the put did not throw. A try block is used instead of EXPECT_THROW so
        // that the error number can be checked.
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::NotInDesignMode);
    }
    // The refusal must come before anything is stored or notified.
    EXPECT_EQ(calendar.get_SelDate(), day(1998, 6, 10));
    EXPECT_THAT(site.changes, IsEmpty());
}

TEST_F(CalendarTest, SelDateMovesTheBorderOnlyAtTheNextReset)
{
    show(day(1998, 6, 1), day(1998, 6, 10));
    calendar.put_SelDate(day(1998, 6, 12));
    EXPECT_THAT(site.changes, ElementsAre(u"SelDate"));
    // The property already holds 12 June, but the border stays on the 10th in cell 16; the reset
    // moves it to 7 + 11 = 18.
    EXPECT_THAT(bordered_cells(), ElementsAre(16));
    calendar.reset();
    EXPECT_THAT(bordered_cells(), ElementsAre(18));
}

TEST_F(CalendarTest, VisibleDateIsStoredWithItsDayAndTimeAndRaisesNoEvent)
{
    calendar.put_VisibleDate(at(day(1998, 6, 20), 15, 0));
    // The date is not cut down to the month or to midnight, although the grid depends only on year
    // and month.
    EXPECT_EQ(calendar.get_VisibleDate(), at(day(1998, 6, 20), 15, 0));
    EXPECT_THAT(site.changes, ElementsAre(u"VisibleDate"));
    calendar.put_VisibleDate(day(1998, 6, 3));
    EXPECT_EQ(calendar.day_cell(7).caption(), u"1");
    EXPECT_THAT(log.entries, IsEmpty());
}

TEST_F(CalendarTest, DateButtonShowsMonthAndYearInTheUsersLanguage)
{
    struct Case {
        const char* locale;
        Date visible;
        const char16_t* caption;
    } const cases[] = {
        {"en-US", day(1998, 5, 20), u"May 1998"},
        {"en-US", day(1999, 2, 1), u"February 1999"},
        {"de-DE", day(1998, 5, 20), u"Mai 1998"},
        {"de-DE", day(1998, 3, 1), u"März 1998"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The guard must be in place before the date is put, because the caption is made at that
        // moment in the current language.
        LocaleGuard guard{c.locale};
        calendar.put_VisibleDate(c.visible);
        EXPECT_EQ(calendar.get_Caption(), c.caption);
    }
}

// December 99 and January 10000 have no dates, so some neighbour cells cannot be filled. The error
// is raised only after the date is stored and the month's own 31 days are enabled, so the control
// stays usable.
TEST_F(CalendarTest, MonthsAtTheEndsOfTheRangeShowTheirDaysAndTellTheHost)
{
    struct Case {
        const char* name;
        Date visible;
    } const cases[] = {{"January 100", day(100, 1, 15)}, {"December 9999", day(9999, 12, 15)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            calendar.put_VisibleDate(c.visible);
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), error::InvalidProcedureCall);
        }
        EXPECT_EQ(calendar.get_VisibleDate(), c.visible);
        int enabled = 0;
        for (int16_t i = 0; i < grid_cell_count; ++i)
            enabled += calendar.day_cell(i).is_enabled() ? 1 : 0;
        EXPECT_EQ(enabled, 31);
        // The error is not a one-off: each reset on such a month raises it again.
        EXPECT_THROW(calendar.reset(), AutomationError);
    }
    // Shows that the caption is updated as well, in spite of the error.
    EXPECT_EQ(calendar.get_Caption(), u"December 9999");
}

TEST_F(CalendarTest, VisibleDateOutsideTheRangeIsRefused)
{
    show(day(1998, 6, 1));
    // The first two serials lie one day outside the range: 1 January 100 is -657434 and 31
    // December 9999 is 2958465. NaN compares false with everything, so a check written only as
    // "too small or too large" would let it through.
    for (const double serial : {-657435.0, 2958466.0, 1e12, std::nan("")}) {
        SCOPED_TRACE(serial);
        EXPECT_THROW(calendar.put_VisibleDate(Date{serial}), AutomationError);
        // Unlike the months at the ends of the range, a refused date leaves the old value in place
        // and notifies nobody.
        EXPECT_EQ(calendar.get_VisibleDate(), day(1998, 6, 1));
    }
    EXPECT_THAT(site.changes, IsEmpty());
}

}  // namespace
}  // namespace taviform::calendar_test
