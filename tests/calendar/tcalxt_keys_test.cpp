// Tests of the calendar's keyboard: moves of the selected day, its click, the date menu, the ring.
#include <nlohmann/json.hpp>

#include "common/automation_error.h"

#include "calendar_fixture.h"

namespace taviform::calendar_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// press_key takes no control, so a key reaches whichever one has the focus. The calendar is
// therefore given it before each test body runs.
class CalendarKeysTest : public CalendarTest {
protected:
    // EXPECT_TRUE rather than ASSERT_TRUE, as the ASSERT macros return from the function and do
    // not compile in a constructor.
    CalendarKeysTest() { EXPECT_TRUE(simulate::focus(calendar)); }

    // The one cell with the selection border, -1 when none has it.
    int bordered_cell()
    {
        const std::vector<int> cells = bordered_cells();
        // Two bordered cells also give -1, so a border left behind on the old day fails the
        // comparison just as a missing one does.
        return cells.size() == 1 ? cells.front() : -1;
    }
};

// Page keys keep the day number where the target month has it and take the 28th otherwise: 31 May
// goes to 28 June, not to the 30th. Day and week moves count on across the month's end, so Up from
// 3 June lands on 27 May.
TEST_F(CalendarKeysTest, KeysMoveTheSelectedDayAndTurnTheMonthPastItsEnds)
{
    struct Case {
        const char* name;
        Date from;
        int16_t key_code;
        int16_t shift;
        Date to;
        bool turns_month;
    } const cases[] = {
        {"Right", day(1998, 6, 12), key::Right, 0, day(1998, 6, 13), false},
        {"Left", day(1998, 6, 12), key::Left, 0, day(1998, 6, 11), false},
        {"Down: a week", day(1998, 6, 12), key::Down, 0, day(1998, 6, 19), false},
        {"Up: a week", day(1998, 6, 12), key::Up, 0, day(1998, 6, 5), false},
        {"Home", day(1998, 6, 12), key::Home, 0, day(1998, 6, 1), false},
        {"End", day(1998, 6, 12), key::End, 0, day(1998, 6, 30), false},
        {"Right past the month's end", day(1998, 6, 30), key::Right, 0, day(1998, 7, 1), true},
        {"Up past the month's start", day(1998, 6, 3), key::Up, 0, day(1998, 5, 27), true},
        {"PageDown", day(1998, 6, 12), key::PageDown, 0, day(1998, 7, 12), true},
        {"PageUp over the year", day(1998, 1, 12), key::PageUp, 0, day(1997, 12, 12), true},
        {"PageDown: the 28th rule", day(1998, 5, 31), key::PageDown, 0, day(1998, 6, 28), true},
        {"Ctrl+PageDown: a year", day(1998, 6, 12), key::PageDown, shift_mask::Ctrl, day(1999, 6, 12), true},
        {"Ctrl+PageUp from a leap day", day(2000, 2, 29), key::PageUp, shift_mask::Ctrl, day(1999, 2, 28), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.from, c.from);
        ASSERT_TRUE(simulate::press_key(c.key_code, c.shift));

        EXPECT_EQ(calendar.get_SelDate(), c.to);
        const DateParts visible = date_parts(calendar.get_VisibleDate());
        const DateParts to = date_parts(c.to);
        // Year and month in one number, 199807 for July 1998, so the right month in a wrong year
        // fails too.
        EXPECT_EQ(visible.year * 100 + visible.month, to.year * 100 + to.month) << "the grid shows the day";
        // A day's cell is its number minus the number that cell 0 would have. In June 1998 that is
        // -6, so the 13th sits in cell 19.
        EXPECT_EQ(bordered_cell(), to.day - first_cell_day(to.year, to.month));
        EXPECT_EQ(calendar.selected_cell().caption(), to_text(std::to_string(to.day)));
        ASSERT_FALSE(site.changes.empty());
        EXPECT_EQ(site.changes.front(), u"SelDate");
        if (c.turns_month) {
            EXPECT_THAT(log.names(), ElementsAre("Change")) << "never Click";
            EXPECT_EQ(log.entries.front().selected, c.to) << "raised after both dates moved";
        } else {
            EXPECT_THAT(log.entries, IsEmpty());
            EXPECT_EQ(site.changes, std::vector<Text>{u"SelDate"}) << "the month stays";
        }
    }
}

TEST_F(CalendarKeysTest, WithTheSelectionOffTheGridAMoveStartsFromTheVisibleDay)
{
    // The grid shows June 1998 while the selection is in March 1997. Right counts from 12 June and
    // gives the 13th; counting from the selection would give 3 March 1997.
    show(day(1998, 6, 12), day(1997, 3, 2));
    ASSERT_TRUE(simulate::press_key(key::Right));
    EXPECT_EQ(calendar.get_SelDate(), day(1998, 6, 13));
    EXPECT_THAT(log.entries, IsEmpty());
}

TEST_F(CalendarKeysTest, AMoveBeyondTheDateRangeChangesNothing)
{
    calendar.put_SelDate(day(9999, 12, 31));
    // The setter throws but keeps the date, as the check of VisibleDate below shows. The log is
    // emptied next so that it speaks for the keys alone.
    EXPECT_THROW(calendar.put_VisibleDate(day(9999, 12, 31)), AutomationError) << "no January 10000 cells";
    log.entries.clear();
    ASSERT_TRUE(simulate::press_key(key::Right));
    ASSERT_TRUE(simulate::press_key(key::PageDown, shift_mask::Ctrl));
    EXPECT_EQ(calendar.get_SelDate(), day(9999, 12, 31));
    EXPECT_EQ(calendar.get_VisibleDate(), day(9999, 12, 31));
    EXPECT_THAT(log.entries, IsEmpty());
    ASSERT_TRUE(simulate::press_key(key::Left));
    EXPECT_EQ(calendar.get_SelDate(), day(9999, 12, 30)) << "still usable";
}

TEST_F(CalendarKeysTest, EnterAndSpaceClickTheSelectedCell)
{
    for (int16_t code : {key::Enter, key::Space}) {
        SCOPED_TRACE(code);
        show(day(1998, 6, 12), day(1998, 6, 12));
        // Right stays in June and so raises nothing, which leaves Click as the one entry. Moving
        // first also shows that the click takes the day the keys chose, not the one the case began
        // with.
        ASSERT_TRUE(simulate::press_key(key::Right));
        ASSERT_TRUE(simulate::press_key(code));
        EXPECT_THAT(log.names(), ElementsAre("Click"));
        EXPECT_EQ(log.entries.front().selected, day(1998, 6, 13));
    }
    show(day(1998, 6, 12), day(1997, 3, 2));
    ASSERT_TRUE(simulate::press_key(key::Enter));
    EXPECT_THAT(log.entries, IsEmpty()) << "no cell shows the selected day";
}

TEST_F(CalendarKeysTest, ShiftF10AndTheContextKeyOpenTheDateMenuUnderTheDateButton)
{
    struct Case {
        const char* name;
        int16_t key_code;
        int16_t shift;
    } const cases[] = {{"Shift+F10", key::F10, shift_mask::Shift}, {"the context key", key::Apps, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMenu seen;
        // The callback has to be registered before the key is pressed, because it runs while the
        // menu is open. It copies the menu's data before dismissing it, for the checks after
        // press_key returns.
        simulate::when_modal([&] {
            ASSERT_NE(app.open_menu(), nullptr);
            seen = *app.open_menu();
            simulate::dismiss_menu();
        });
        ASSERT_TRUE(simulate::press_key(c.key_code, c.shift));
        EXPECT_EQ(seen.menu, &calendar.date_menu());
        EXPECT_EQ(seen.default_item, "mnugototoday");
        EXPECT_EQ(seen.screen_x, calendar.date_button().screen_left());
        EXPECT_EQ(seen.screen_y, calendar.date_button().screen_top() + calendar.date_button().height());
    }
    ASSERT_TRUE(simulate::press_key(key::F10));  // F10 alone opens nothing
    EXPECT_EQ(app.pending_script_actions(), 0u);
}

TEST_F(CalendarKeysTest, TheSnapshotShowsTheFocusRingOnTheSelectedCellWhileFocused)
{
    show(day(1998, 6, 12), day(1998, 6, 12));
    calendar.reset();
    nlohmann::json out;
    calendar.describe(out);
    EXPECT_EQ(out["focus_cell"], "Form1.CalXT1.CdateC(18)");

    TextBox other{&form, "Text1"};
    ASSERT_TRUE(simulate::focus(other));
    // The same json object is filled again, so the key holds the cell's name from the first call
    // until describe() replaces it with null.
    calendar.describe(out);
    EXPECT_TRUE(out["focus_cell"].is_null());
}

}  // namespace
}  // namespace taviform::calendar_test
