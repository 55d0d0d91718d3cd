// Tests of the navigation bar, the arrows, the date menu and its input box, and day clicks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "common/automation_error.h"

namespace taviform::calendar_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The date button takes over the place of a hidden arrow. Its right edge is 300 + 1560 = 1860
// beside the right arrow and 300 + 1845 = 2145, the calendar's full width, without it; its left
// edge is 300 beside the left arrow and 0 otherwise.
TEST_F(CalendarTest, NavBarLaysOutTheButtons)
{
    struct Case {
        int16_t nav_bar;
        bool is_left_shown;
        bool is_right_shown;
        Twips date_left;
        Twips date_width;
    } const cases[] = {
        {0, true, true, 300, 1560},   {1, true, false, 300, 1845}, {2, false, true, 0, 1860},
        {3, false, false, 0, 2145},   {6, false, true, 0, 1860},
        // No layout: the buttons stay as 6 left them.
        {9, false, true, 0, 1860},    {-1, false, true, 0, 1860},
    };
    // The cases share one calendar and depend on their order: 9 and -1 are stored and notified but
    // move nothing, so their expected layout is whatever the case for 6 set up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nav_bar);
        site.changes.clear();
        calendar.put_NavBar(c.nav_bar);
        EXPECT_EQ(calendar.get_NavBar(), c.nav_bar);
        EXPECT_THAT(site.changes, ElementsAre(u"NavBar"));
        EXPECT_EQ(calendar.left_arrow().is_visible(), c.is_left_shown);
        EXPECT_EQ(calendar.right_arrow().is_visible(), c.is_right_shown);
        EXPECT_TRUE(calendar.date_button().is_visible());
        EXPECT_EQ(calendar.date_button().left(), c.date_left);
        EXPECT_EQ(calendar.date_button().width(), c.date_width);
        EXPECT_EQ(calendar.date_button().height(), 345);
        EXPECT_EQ(calendar.right_arrow().left(), 1830);
        EXPECT_EQ(calendar.right_arrow().width(), 285);
    }
}

// Every month has a 28th, so a step from the 31st lands there when the target month is shorter: 31
// March goes to 28 April, though April has 30 days. January has a 31st, so 31 December keeps its
// day and loses just its 8:00.
TEST_F(CalendarTest, ArrowsKeepTheDayOrTakeThe28thAndRaiseChange)
{
    struct Case {
        const char* name;
        Date from;
        bool is_left;
        Date to;
    } const cases[] = {
        {"31 March left", day(1998, 3, 31), true, day(1998, 2, 28)},
        {"31 March right", day(1998, 3, 31), false, day(1998, 4, 28)},
        {"15 January left", day(1998, 1, 15), true, day(1997, 12, 15)},
        {"31 December right, time dropped", at(day(1998, 12, 31), 8, 0), false, day(1999, 1, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.from);
        ASSERT_TRUE(simulate::click(c.is_left ? calendar.left_arrow() : calendar.right_arrow()));
        EXPECT_EQ(calendar.get_VisibleDate(), c.to);
        ASSERT_THAT(log.names(), ElementsAre("Change"));
        EXPECT_EQ(log.entries[0].visible, c.to);
        EXPECT_THAT(site.changes, ElementsAre(u"VisibleDate"));
        EXPECT_EQ(calendar.get_Caption(), FormatText(Variant(c.to), u"mmmm yyyy"));
    }
}

TEST_F(CalendarTest, DateButtonOpensTheMenuAtItsLeftEdgeAndAtThePointer)
{
    form.move(1500, 900, 4000, 4000);
    calendar.put_NavBar(3);
    app.screen().cursor_y = 100;
    // The pointer is kept just to prove that a menu was open; its data is copied inside the
    // callback, because the menu is dismissed before the checks run.
    const OpenMenu* seen = nullptr;
    OpenMenu copy;
    simulate::when_modal([&] {
        seen = app.open_menu();
        if (seen)
            copy = *seen;
        simulate::dismiss_menu();
    });
    ASSERT_TRUE(simulate::click(calendar.date_button()));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(copy.menu, &calendar.date_menu());
    EXPECT_EQ(copy.default_item, "mnugototoday");
    EXPECT_EQ(copy.screen_x, calendar.date_button().screen_left());
    EXPECT_EQ(copy.screen_y, 100 * app.screen().twips_per_pixel_y);
    EXPECT_THAT(log.entries, IsEmpty());
}

// Month and year items land on the 1st, unlike the arrows, which keep the day: 15 January 1998
// goes to 1 December 1997. Yesterday and tomorrow count from the visible date, not from today.
// Today is the clock's day, 12 June 1998, and the 10:00 of the old date is gone.
TEST_F(CalendarTest, MenuItemsJumpFromVisibleDateAndRaiseChange)
{
    struct Case {
        const char* item;
        Date from;
        Date to;
    } const cases[] = {
        {"mnugototoday", at(day(2001, 3, 3), 10, 0), day(1998, 6, 12)},
        {"mnunextyear", day(1998, 1, 15), day(1999, 1, 1)},
        {"mnupreviousmonth", day(1998, 1, 15), day(1997, 12, 1)},
        {"mnunextmonth", day(1998, 1, 31), day(1998, 2, 1)},
        {"mnupreviousyear", day(1998, 1, 15), day(1997, 1, 1)},
        {"mnuyesterday", day(1998, 3, 1), day(1998, 2, 28)},
        {"mnutomorrow", day(1998, 3, 10), day(1998, 3, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        show(c.from, day(1998, 6, 10));
        simulate::expect_menu_choice(c.item);
        ASSERT_TRUE(simulate::click(calendar.date_button()));
        EXPECT_EQ(calendar.get_VisibleDate(), c.to);
        EXPECT_EQ(calendar.get_SelDate(), day(1998, 6, 10));
        // Tomorrow from 10 March stays in the month and still raises Change, where a key's move
        // inside the month raises none.
        ASSERT_THAT(log.names(), ElementsAre("Change"));
        EXPECT_EQ(log.entries[0].visible, c.to);
        EXPECT_EQ(calendar.get_Caption(), FormatText(Variant(c.to), u"mmmm yyyy"));
    }
    // Yesterday from 1 March crossed into February; the grid follows.
    show(day(1998, 3, 1));
    simulate::expect_menu_choice("mnuyesterday");
    simulate::click(calendar.date_button());
    EXPECT_EQ(calendar.day_cell(6).caption(), u"1");  // 1 February 1998 is a Sunday
}

// The typed time is kept, unlike with the arrows. A time without a date belongs to day 0 of the
// serial dates, 30 December 1899, hence that caption. Text that is no date, an empty answer and a
// cancelled box end alike: no move, no notification, no event.
TEST_F(CalendarTest, GoToAsksForADateAndIgnoresAnythingElse)
{
    struct Case {
        const char* name;
        const char16_t* answer;  // nullptr: cancelled
        bool is_jump;
        Date to;
        const char16_t* caption;
    } const cases[] = {
        {"date and time", u"6/12/1998 14:30", true, at(day(1998, 6, 12), 14, 30), u"June 1998"},
        {"time alone", u"14:30", true, at(Date{0.0}, 14, 30), u"December 1899"},
        {"a word", u"soon", false, {}, nullptr},
        {"empty", u"", false, {}, nullptr},
        {"cancelled", nullptr, false, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(day(2001, 3, 3));
        const Text caption_before = calendar.get_Caption();
        Dialog seen;
        simulate::expect_menu_choice("mnugoto");
        // One click leads to two modal steps, scripted in the order they open: the menu first,
        // then the input box that its item brings up.
        simulate::when_modal([&] {
            seen = *app.top_dialog();
            if (c.answer)
                simulate::answer_input_box(c.answer);
            else
                simulate::cancel_input_box();
        });
        ASSERT_TRUE(simulate::click(calendar.date_button()));
        EXPECT_EQ(seen.kind, DialogKind::InputBox);
        EXPECT_EQ(seen.text, u"Please enter the date you want to jump to");
        EXPECT_EQ(seen.title, app.title);
        EXPECT_EQ(seen.answer, u"");
        if (c.is_jump) {
            EXPECT_EQ(calendar.get_VisibleDate(), c.to);
            EXPECT_THAT(log.names(), ElementsAre("Change"));
            EXPECT_EQ(calendar.get_Caption(), c.caption);
        } else {
            EXPECT_EQ(calendar.get_VisibleDate(), day(2001, 3, 3));
            EXPECT_THAT(log.entries, IsEmpty());
            EXPECT_THAT(site.changes, IsEmpty());
            EXPECT_EQ(calendar.get_Caption(), caption_before);
        }
    }
}

TEST_F(CalendarTest, DayClickMovesTheBorderAndRaisesClickOnce)
{
    // The appointment is on the 12th, the day to be clicked, so the colour check covers a cell
    // that an appointment applies to.
    calendar.put_Appointment(u"6/12/1998;");
    show(day(1998, 6, 1), day(1998, 6, 10));
    // 1 June 1998 is in cell 7, so a day of that month sits at its number plus 6: the 10th in cell
    // 16, the 12th in cell 18.
    ASSERT_THAT(bordered_cells(), ElementsAre(16));
    const Colour colour_before = calendar.day_cell(18).back_colour();

    ASSERT_TRUE(simulate::click(calendar.day_cell(18)));
    EXPECT_EQ(calendar.get_SelDate(), day(1998, 6, 12));
    EXPECT_THAT(bordered_cells(), ElementsAre(18));
    EXPECT_EQ(&calendar.selected_cell(), &calendar.day_cell(18));
    ASSERT_THAT(log.names(), ElementsAre("Click"));
    EXPECT_EQ(log.entries[0].selected, day(1998, 6, 12));
    EXPECT_THAT(site.changes, ElementsAre(u"SelDate"));
    EXPECT_EQ(calendar.day_cell(18).back_colour(), colour_before);
    EXPECT_EQ(calendar.get_VisibleDate(), day(1998, 6, 1));
}

TEST_F(CalendarTest, DayClickKeepsTheTimeOffSelDateAndUsesTheVisibleMonth)
{
    show(at(day(1998, 6, 20), 18, 0), at(day(1998, 6, 12), 8, 0));
    // A selected date with a time of day matches no cell, since the cells stand for whole days: 12
    // June 8:00 marks nothing, though June is shown.
    EXPECT_THAT(bordered_cells(), IsEmpty());
    ASSERT_TRUE(simulate::click(calendar.day_cell(36)));
    EXPECT_EQ(calendar.get_SelDate(), day(1998, 6, 30));
    EXPECT_THAT(bordered_cells(), ElementsAre(36));
}

TEST_F(CalendarTest, DayClickInDesignModeStillMovesTheBorder)
{
    show(day(1998, 6, 1), day(1998, 6, 10));
    // Outside user mode the border and SelDate part ways: the border goes to the clicked cell and
    // Click is raised, but the property stays on the 10th and the host is told of no change.
    site.user_mode = false;
    ASSERT_TRUE(simulate::click(calendar.day_cell(18)));
    EXPECT_EQ(calendar.get_SelDate(), day(1998, 6, 10));
    EXPECT_THAT(bordered_cells(), ElementsAre(18));
    EXPECT_THAT(log.names(), ElementsAre("Click"));
    EXPECT_THAT(site.changes, IsEmpty());
}

TEST_F(CalendarTest, BlankCellsAndADisabledControlTakeNoClicks)
{
    show(day(1998, 6, 1), day(1998, 6, 10));
    // June's first day is in cell 7, so cell 3 has no day in it.
    EXPECT_FALSE(simulate::click(calendar.day_cell(3)));
    calendar.put_Enabled(false);
    EXPECT_FALSE(simulate::click(calendar.day_cell(18)));
    EXPECT_FALSE(simulate::click(calendar.left_arrow()));
    EXPECT_FALSE(simulate::click(calendar.date_button()));
    EXPECT_THAT(log.entries, IsEmpty());
    EXPECT_EQ(calendar.get_SelDate(), day(1998, 6, 10));
    calendar.put_Enabled(true);
    EXPECT_TRUE(simulate::click(calendar.day_cell(18)));
}

TEST_F(CalendarTest, DoubleClickRaisesDblClickAndChangesNothingMore)
{
    show(day(1998, 6, 1), day(1998, 6, 12));
    // Delivers the second half of a double click by itself, so Click is missing here. dbl_click()
    // below sends both, and its Click is what moves SelDate to 20 - 6 = 14 June.
    calendar.day_cell(18).deliver_dbl_click();
    EXPECT_THAT(log.names(), ElementsAre("DblClick"));
    EXPECT_THAT(site.changes, IsEmpty());
    log.entries.clear();
    ASSERT_TRUE(simulate::dbl_click(calendar.day_cell(20)));
    EXPECT_THAT(log.names(), ElementsAre("Click", "DblClick"));
    EXPECT_EQ(calendar.get_SelDate(), day(1998, 6, 14));
}

// The grid of an end month reaches past the range of dates, into December 99 or January 10000, so
// the setter throws although it has taken the date. A step further out has no date to go to: it
// throws too, but leaves the date alone and raises no event.
TEST_F(CalendarTest, StepsAtTheEndsOfTheRangeTellTheHostAndKeepAValidDate)
{
    struct Case {
        const char* name;
        Date from;
        bool is_left;
    } const cases[] = {{"back from January 100", day(100, 1, 15), true},
                       {"forward from December 9999", day(9999, 12, 15), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(calendar.put_VisibleDate(c.from), AutomationError);
        log.entries.clear();
        try {
            simulate::click(c.is_left ? calendar.left_arrow() : calendar.right_arrow());
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), error::InvalidProcedureCall);
        }
        EXPECT_EQ(calendar.get_VisibleDate(), c.from);
        EXPECT_THAT(log.entries, IsEmpty());
        // Still usable: the other arrow leaves the end of the range.
        ASSERT_TRUE(simulate::click(c.is_left ? calendar.right_arrow() : calendar.left_arrow()));
        EXPECT_THAT(log.names(), ElementsAre("Change"));
    }
}

// Unlike a step out of the range, this one has a valid target: 10 January 100 is taken, Change is
// raised and the month's own days can be clicked, although the click still ends in an error.
TEST_F(CalendarTest, StepIntoAnEndMonthRaisesChangeAndTellsTheHost)
{
    show(day(100, 2, 10));
    EXPECT_THROW(simulate::click(calendar.left_arrow()), AutomationError);
    EXPECT_EQ(calendar.get_VisibleDate(), day(100, 1, 10));
    EXPECT_THAT(log.names(), ElementsAre("Change"));
    // The cell of the 1st, by the rule that puts 1 June 1998 in cell 1 - (-6) = 7. Four cells on
    // is the 5th.
    const int first = 1 - first_cell_day(100, 1);
    EXPECT_EQ(calendar.day_cell(static_cast<int16_t>(first)).caption(), u"1");
    EXPECT_TRUE(simulate::click(calendar.day_cell(static_cast<int16_t>(first + 4))));
    EXPECT_EQ(calendar.get_SelDate(), day(100, 1, 5));
}

// Every event: the failing handler fails its own handling only, the next sink hears the event.
TEST_F(CalendarTest, EventHandlerFailureDoesNotStopTheControl)
{
    struct Failing : TCalXTEvents {
        void Click() override { raise_error(error::TypeMismatch); }
        void DblClick() override { raise_error(error::TypeMismatch); }
        void Change() override { raise_error(error::TypeMismatch); }
    } failing;
    // The log is taken off and put back behind the failing sink, so each event reaches the failing
    // handler first. In the old order the log would have heard it before anything failed.
    calendar.unadvise(&log);
    calendar.advise(&failing);
    calendar.advise(&log);
    show(day(1998, 3, 31));
    EXPECT_TRUE(simulate::click(calendar.right_arrow()));
    EXPECT_EQ(calendar.get_VisibleDate(), day(1998, 4, 28));
    EXPECT_TRUE(simulate::dbl_click(calendar.day_cell(20)));
    EXPECT_EQ(calendar.get_SelDate(), day(1998, 4, 19));
    EXPECT_THAT(log.names(), ElementsAre("Change", "Click", "DblClick"));
    // The failing sink is local to the test and the calendar outlives it, so it must be taken off
    // before it goes out of scope.
    calendar.unadvise(&failing);
}

// A sink advised twice hears once; one unadvised by an earlier handler is skipped.
TEST_F(CalendarTest, SinksAreAdvisedOnceAndOneUnadvisedMeanwhileIsSkipped)
{
    struct Unadvising : TCalXTEvents {
        Unadvising(TCalXT& calendar, TCalXTEvents& other) : m_calendar(calendar), m_other(other) {}
        void Change() override { m_calendar.unadvise(&m_other); }
        TCalXT& m_calendar;
        TCalXTEvents& m_other;
    } first(calendar, log);
    calendar.advise(&log);
    show(day(1998, 3, 31));
    EXPECT_TRUE(simulate::click(calendar.right_arrow()));
    EXPECT_THAT(log.names(), ElementsAre("Change"));

    // Puts the log behind the handler that removes it, so that it is still waiting for the event
    // when it is taken off.
    calendar.unadvise(&log);
    calendar.advise(&first);
    calendar.advise(&log);
    EXPECT_TRUE(simulate::click(calendar.right_arrow()));
    // The log is not cleared between the clicks: this one entry comes from the first, and hearing
    // the second would make two.
    EXPECT_THAT(log.names(), ElementsAre("Change"));
    calendar.unadvise(&first);
}

}  // namespace
}  // namespace taviform::calendar_test
