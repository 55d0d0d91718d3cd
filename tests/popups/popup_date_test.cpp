// The date pop-up opened from a Date TaviText's special button: load, day click, time frame, closing.
#include "popups/popup_date.h"

#include "common/format.h"
#include "popup_flow_fixture.h"
#include "textbox/display_rules.h"

namespace taviform::popup_test {
namespace {

// Drives the date pop-up from the click that opens it to the text it leaves in the box. Unlike the
// calculator, this window is not modal: the opening click returns while it is still loaded, so the
// tests work it directly and need when_modal just for the message and input boxes. Without the
// time frame a day click writes the date and closes; with it, the click only selects and OK writes
// day, hour and minute. Results are checked in the box text, the host's log and the shared
// popup_context(), under the fixture's fixed clock.
class PopUpDateTest : public PopUpFlowTest {
protected:
    PopUpDateTest() { make_box(8, 2, u"6/12/1998"); }

    // Opens by the special button and returns with the pop-up loaded and the log empty, so the
    // first entry a test sees comes from its own action. An ASSERT that fails here ends open() but
    // not the calling test.
    void open(bool show_time = false)
    {
        box.put_Show_Time(show_time);
        host.entries.clear();
        ASSERT_TRUE(simulate::click(box.special_button()));
        ASSERT_TRUE(popup().is_loaded());
        host.entries.clear();  // the control's own focus entry and exit on the way
    }

    // The cell of the visible month that shows this day of the month.
    Label& cell_of(int day_of_month)
    {
        // Takes the first of the 42 cells whose caption matches, in whatever month is visible now,
        // so navigate before calling it. Choose a day number that appears once in the grid.
        for (int16_t i = 0; i < 42; ++i) {
            Label& cell = popup().calendar().day_cell(i);
            if (cell.caption() == to_text(std::to_string(day_of_month)))
                return cell;
        }
        // A function that returns a reference cannot use FAIL, so the failure is recorded and a
        // valid cell is returned to let the test go on.
        ADD_FAILURE() << "no cell shows " << day_of_month;
        return popup().calendar().day_cell(0);
    }

    PopUpDate& popup() { return forms.date(); }
};

TEST_F(PopUpDateTest, OpensOnTheBoxDateAndADayClickWritesItAndCloses)
{
    open();
    TCalXT& calendar = popup().calendar();
    EXPECT_EQ(calendar.get_VisibleDate(), day(1998, 6, 12));
    EXPECT_EQ(calendar.get_SelDate(), day(1998, 6, 12));
    EXPECT_EQ(calendar.date_button().caption(), u"June 1998");
    // Compares addresses: the selected cell must be that very label, not one with an equal
    // caption.
    EXPECT_EQ(&calendar.selected_cell(), &calendar.day_cell(18)) << "the handed-over day is bordered";
    EXPECT_EQ(popup().height(), 2415);
    // The flag already says "no result" on opening and turns false when a day is written, so
    // closing in between counts as a cancel.
    EXPECT_TRUE(is_result_flag(true));

    ASSERT_TRUE(simulate::click(cell_of(20)));

    EXPECT_EQ(box.get_Text(), DateToText(day(1998, 6, 20)));
    EXPECT_TRUE(is_result_flag(false));
    EXPECT_FALSE(popup().is_loaded());
    EXPECT_EQ(host.entries.front(), "Change 6/20/1998 ok") << "validated before the pop-up closed";
}

TEST_F(PopUpDateTest, ATextWithNoDayOpensOnTodayOrNow)
{
    struct Case {
        const char16_t* text;
        Date opens_on;
        const char16_t* month_shown;
    };
    // The first two rows hand over a day without a time. The midnight rows expect now(), which
    // includes 10:30, so the check on the dates tells "today" from "now" although both show March
    // 2001.
    const Case cases[] = {
        {u"6/12/1998", day(1998, 6, 12), u"June 1998"},
        {u"xyz", today(), u"March 2001"},  // the control hands over today's date
        {u"0:00:00", now(), u"March 2001"},      // a bare midnight: the current date and time
        {u"00:00:00", now(), u"March 2001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        box.put_Text(c.text);
        open();
        TCalXT& calendar = popup().calendar();
        EXPECT_EQ(calendar.get_VisibleDate(), c.opens_on);
        EXPECT_EQ(calendar.get_SelDate(), c.opens_on);
        EXPECT_EQ(calendar.date_button().caption(), c.month_shown);
        EXPECT_EQ(box.get_Text(), c.text) << "opening writes nothing";
        // Closes the pop-up so that the next row's click opens a new one.
        ASSERT_TRUE(simulate::click(popup().cancel_button()));
    }
}

// The typical event: a date box with Show_Time, a day, an hour and a minute, then OK.
TEST_F(PopUpDateTest, WithTheTimeFrameOkWritesTheDayHourAndMinute)
{
    box.put_DisplayFormat(u"General Date");
    open(true);
    // The time frame adds 960 to the plain height of 2415.
    EXPECT_EQ(popup().height(), 3375);
    EXPECT_EQ(popup().hour_list().text(), u"09");
    EXPECT_EQ(popup().minute_list().text(), u"00");
    EXPECT_TRUE(popup_context().PopUpOpen);

    ASSERT_TRUE(simulate::click(cell_of(15)));
    EXPECT_TRUE(popup().is_loaded()) << "a day click only moves the selection";
    EXPECT_EQ(popup().calendar().get_SelDate(), day(1998, 6, 15));
    EXPECT_TRUE(host.entries.empty());

    // The argument is a list position, not an hour: the hours begin at 01, so position 13 is 14.
    // In the minute list position 4 is 30.
    ASSERT_TRUE(simulate::choose_item(popup().hour_list(), 13));
    ASSERT_TRUE(simulate::choose_item(popup().minute_list(), 4));
    ASSERT_TRUE(simulate::click(popup().ok_button()));

    ASSERT_FALSE(host.entries.empty());
    EXPECT_EQ(host.entries.front(), "Change 6/15/1998 14:30 ok");
    // A date's serial holds the day with the time as a fraction added to it, so 14:30 is the day's
    // serial plus time_fraction(14, 30, 0).
    EXPECT_EQ(CDate(box.get_Value()), Date{day(1998, 6, 15).serial + time_fraction(14, 30, 0)});
    EXPECT_TRUE(is_result_flag(false));
    EXPECT_FALSE(popup().is_loaded());
    EXPECT_FALSE(popup_context().PopUpOpen) << "the focus came back to the control";

    simulate::focus(other);
    // The SQL text is built from the bare day, 15 June, without the 14:30 that the value holds.
    EXPECT_EQ(box.get_SQL_Value(), u"#" + c2asd_text(Variant(day(1998, 6, 15))) + u"#");
}

TEST_F(PopUpDateTest, OkUsesTheChosenTimeInsteadOfTheSelectionsOwn)
{
    struct Case {
        const char16_t* box_text;
        int16_t hour_index;
        int16_t minute_index;
        const char16_t* written;
    };
    // Position 8 is 09:00, and added to the box's own 10:45 it would give 19:45, so the old time
    // has to be dropped first. Position 23 is hour 24: 12 June at 24:15 becomes 13 June at 00:15,
    // and the same step carries 12/31/1998 into the next year.
    const Case cases[] = {
        {u"6/12/1998 10:45", 8, 0, u"6/12/1998 09:00"},   // the box's own time is not repeated
        {u"6/12/1998", 23, 2, u"6/13/1998 00:15"},        // hour 24 ends the chosen day
        {u"12/31/1998", 23, 0, u"1/1/1999 00:00"},
        {u"12/31/9999", 23, 2, u"12/31/9999 23:59"},      // no midnight after the last day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.box_text));
        box.put_Text(c.box_text);
        open(true);
        ASSERT_TRUE(simulate::choose_item(popup().hour_list(), c.hour_index));
        ASSERT_TRUE(simulate::choose_item(popup().minute_list(), c.minute_index));
        ASSERT_TRUE(simulate::click(popup().ok_button()));
        ASSERT_FALSE(host.entries.empty());
        EXPECT_EQ(host.entries.front(), "Change " + to_utf8(c.written) + " ok");
        EXPECT_FALSE(popup().is_loaded());
    }
}

TEST_F(PopUpDateTest, PlacementPutsTheRightEdgeAtTheAnchor)
{
    struct Case {
        bool show_time;
        Twips anchor_top;
        Twips top;
    };
    // The tops follow the height in use: 9000 - 2415 = 6585 without the time frame and 9000 - 3375
    // = 5625 with it. 7585 + 2415 is exactly 10000 and still fits.
    const Case cases[] = {
        {false, 1000, 1000},
        {false, 9000, 6585},  // 9000 + 2415 passes 10000: up by the window's height
        {true, 9000, 5625},   // 9000 + 3375 likewise
        {false, 7585, 7585},  // exactly at the bottom: stays
    };
    app.screen().height = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.anchor_top << (c.show_time ? " with time" : ""));
        anchor_at(5000, c.anchor_top);
        open(c.show_time);
        // 5000 less the pop-up's width of 2160; the time frame does not change it.
        EXPECT_EQ(popup().left(), 2840);
        EXPECT_EQ(popup().top(), c.top);
        EXPECT_EQ(popup_context().PopUpTop, c.top);
        ASSERT_TRUE(simulate::click(popup().cancel_button()));
    }
}

TEST_F(PopUpDateTest, CancelAndActivationLossCloseWithoutAResult)
{
    open(true);
    // With the time frame this click only selects the 20th, so Cancel has a changed selection to
    // drop.
    ASSERT_TRUE(simulate::click(cell_of(20)));
    ASSERT_TRUE(simulate::click(popup().cancel_button()));
    EXPECT_FALSE(popup().is_loaded());
    EXPECT_TRUE(is_result_flag(true));

    open();
    ASSERT_TRUE(simulate::activate(form));
    EXPECT_TRUE(popup().is_loaded()) << "closed by the timer, not by the activation itself";
    // The close waits for a timer, so the clock has to move before the pop-up is gone.
    app.advance_time(1);
    EXPECT_FALSE(popup().is_loaded());
    EXPECT_TRUE(is_result_flag(true));

    EXPECT_EQ(box.get_Text(), u"6/12/1998");
    // Counts from the second opening, as open() clears the log; the text check above covers both
    // closings.
    EXPECT_EQ(host.count_of("Change"), 0u);
}

// The focus exit on the way to the pop-up finds the text invalid but shows no message over the
// picker; the verdict still shows and the host still hears DataError. The message waits for the
// next focus exit once the pop-up has closed.
TEST_F(PopUpDateTest, OpenedOnInvalidTextShowsNoMessageWhileOpen)
{
    make_box(8, 2, u"xyz");
    box.put_MsgError(u"Not a date");
    box.put_ShowErrors(true);
    host.entries.clear();
    // Clicks directly instead of calling open(), which would clear the DataError that the opening
    // raises and that is counted below.
    ASSERT_TRUE(simulate::click(box.special_button()));
    ASSERT_TRUE(popup().is_loaded());
    EXPECT_EQ(app.top_dialog(), nullptr);
    EXPECT_FALSE(box.get_DataOK());
    EXPECT_TRUE(box.inner_box().font().bold) << "the error display still shows";
    EXPECT_GE(host.count_of("DataError"), 1u);

    ASSERT_TRUE(simulate::click(popup().cancel_button()));
    EXPECT_FALSE(popup_context().PopUpOpen) << "the focus came back to the control";
    std::vector<std::string> titles;
    // Three message boxes come up one after another during a single focus change, so three answers
    // are queued beforehand. If fewer appeared, the fixture's destructor would report the scripts
    // left over.
    for (int i = 0; i < 3; ++i) {
        simulate::when_modal([&] {
            titles.push_back(to_utf8(app.top_dialog()->title));
            app.answer_message_box();
        });
    }
    simulate::focus(other);
    EXPECT_EQ(titles, (std::vector<std::string>{"Data Entry Invalid", "Data Entry Invalid", "Invalid Entry"}));
    EXPECT_EQ(box.get_Text(), u"xyz");

    // A result the pop-up writes is a new text: outside the range it is told at once.
    box.put_Min(Variant(day(1998, 6, 1)));
    // The 12th lies within 1 to 15 June, so the box opens valid, and the click on the 20th is what
    // breaks the range.
    box.put_Max(Variant(day(1998, 6, 15)));
    titles.clear();
    box.put_Text(u"6/12/1998");
    open();
    // The message appears inside the day click, so its answer has to be registered first.
    simulate::when_modal([&] {
        titles.push_back(to_utf8(app.top_dialog()->title));
        app.answer_message_box();
    });
    ASSERT_TRUE(simulate::click(cell_of(20)));
    EXPECT_EQ(titles, (std::vector<std::string>{"Data Entry Invalid"}));
    EXPECT_FALSE(popup().is_loaded());
    EXPECT_FALSE(box.get_DataOK());
}

TEST_F(PopUpDateTest, EachOpeningStartsFromTheDesign)
{
    open(true);
    // This hour and the month change below are left behind on purpose, so that the later openings
    // can show they start afresh.
    ASSERT_TRUE(simulate::choose_item(popup().hour_list(), 20));
    ASSERT_TRUE(simulate::click(popup().calendar().right_arrow()));
    ASSERT_TRUE(simulate::click(popup().cancel_button()));

    open(false);
    EXPECT_EQ(popup().height(), 2415);
    EXPECT_EQ(popup().calendar().get_VisibleDate(), day(1998, 6, 12));

    simulate::focus(other);
    open(true);
    // A height that kept growing would show 3375 + 960 = 4335 here.
    EXPECT_EQ(popup().height(), 3375) << "grown once, from the designed height";
    EXPECT_EQ(popup().hour_list().text(), u"09");
}

// The calendar's "Go to..." box is the active window while it shows; the pop-up must outlive it,
// since the calendar's handler goes on with the answer once the box closes.
TEST_F(PopUpDateTest, TheCalendarsGoToBoxDoesNotCloseThePopUp)
{
    open();
    bool was_open_under_the_box = false;
    // The click on the date button runs the menu and then the input box before it returns, so both
    // answers are set up in advance.
    simulate::expect_menu_choice("mnugoto");
    simulate::when_modal([&] {
        // Lets time pass while the input box is active. After a real loss of activation one unit
        // is enough to close the pop-up, as the cancel test shows.
        app.advance_time(5);
        was_open_under_the_box = popup().is_loaded();
        simulate::answer_input_box(u"1/15/2000");
    });
    ASSERT_TRUE(simulate::click(popup().calendar().date_button()));

    EXPECT_TRUE(was_open_under_the_box);
    EXPECT_EQ(popup().calendar().get_VisibleDate(), day(2000, 1, 15));
    app.advance_time(5);
    EXPECT_TRUE(popup().is_loaded()) << "active again once the box closed";

    // The cell is now looked up in January 2000, the month the answer led to.
    ASSERT_TRUE(simulate::click(cell_of(3)));
    EXPECT_EQ(box.get_Text(), u"1/3/2000");
}

TEST_F(PopUpDateTest, FromTheKeyboardArrowsAndEnterPickTheDay)
{
    simulate::focus(box.inner_box());
    ASSERT_TRUE(simulate::press_key(key::Down, shift_mask::Alt));
    ASSERT_TRUE(popup().is_loaded());
    EXPECT_TRUE(popup().calendar().has_focus()) << "the calendar holds the focus from the start";
    // This test opens by Alt+Down without open(), so it clears the opening's focus events itself.
    host.entries.clear();

    // Right goes from the 12th to the 13th and Down adds a week, which gives the 20th.
    ASSERT_TRUE(simulate::press_key(key::Right));
    ASSERT_TRUE(simulate::press_key(key::Down));
    EXPECT_TRUE(popup().is_loaded()) << "a move is no click";
    EXPECT_TRUE(host.entries.empty());
    ASSERT_TRUE(simulate::press_key(key::Enter));

    EXPECT_FALSE(popup().is_loaded());
    ASSERT_FALSE(host.entries.empty());
    EXPECT_EQ(host.entries.front(), "Change 6/20/1998 ok");
    EXPECT_TRUE(is_result_flag(false));
}

TEST_F(PopUpDateTest, EscapeIsCancelWithOrWithoutTheTimeFrame)
{
    for (bool show_time : {false, true}) {
        SCOPED_TRACE(show_time ? "with the time frame" : "without");
        open(show_time);
        // Moves the selection to the 13th, so an Escape that wrote the selection would change the
        // box text.
        ASSERT_TRUE(simulate::press_key(key::Right));
        // The cast gives both arms of the conditional one type, as the button and the calendar
        // share just the base Widget. With the time frame this also tries Escape from the OK
        // button.
        ASSERT_TRUE(simulate::focus(show_time ? static_cast<Widget&>(popup().ok_button()) : popup().calendar()));
        ASSERT_TRUE(simulate::press_key(key::Escape));
        EXPECT_FALSE(popup().is_loaded());
        EXPECT_TRUE(is_result_flag(true));
        EXPECT_EQ(box.get_Text(), u"6/12/1998");
    }
}

// With the time frame Enter is OK from the calendar and from the lists, which take typed digits.
TEST_F(PopUpDateTest, WithTheTimeFrameEnterIsOkAndTheListsTakeTypedDigits)
{
    open(true);
    // Left moves the 12th to the 11th. Tab then goes from the calendar to the hours and on to the
    // minutes.
    ASSERT_TRUE(simulate::press_key(key::Left));
    ASSERT_TRUE(simulate::press_key(key::Tab));
    ASSERT_TRUE(popup().hour_list().has_focus());
    ASSERT_TRUE(simulate::type_text(u"14"));
    ASSERT_TRUE(simulate::press_key(key::Tab));
    ASSERT_TRUE(simulate::type_text(u"4"));
    EXPECT_EQ(popup().hour_list().text(), u"14");
    EXPECT_EQ(popup().minute_list().text(), u"40") << "the first minute that begins with 4";
    // The second digit joins the first: 4 had picked 40, and 45 is now matched as a whole.
    ASSERT_TRUE(simulate::type_text(u"5"));
    ASSERT_TRUE(simulate::press_key(key::Enter));

    EXPECT_FALSE(popup().is_loaded());
    ASSERT_FALSE(host.entries.empty());
    EXPECT_EQ(host.entries.front(), "Change 6/11/1998 14:45 ok");

    // The box now holds 6/11/1998 14:45. The day is taken over but the lists start at 09:00 again,
    // so Enter alone replaces the time.
    open(true);
    ASSERT_TRUE(simulate::press_key(key::Enter));
    ASSERT_FALSE(host.entries.empty());
    EXPECT_EQ(host.entries.front(), "Change 6/11/1998 09:00 ok") << "Enter in the calendar is OK too";
}

TEST_F(PopUpDateTest, TypedDigitsPickTheHour)
{
    // The list follows each digit as it is typed. For "142" it reaches 14, then the 2 begins a new
    // number and the list ends on 02.
    struct Case {
        const char16_t* typed;
        const char16_t* hour;
    } const cases[] = {
        {u"9", u"09"},
        {u"1", u"01"},
        {u"14", u"14"},
        {u"24", u"24"},
        {u"142", u"02"},  // a third digit starts a new number
        {u"19x", u"19"},  // only digits count
        {u"5" u"5", u"05"},  // 55 is no hour: the second 5 starts again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.typed));
        // Each row needs its own opening, because digits typed earlier would join the next ones.
        open(true);
        ASSERT_TRUE(simulate::focus(popup().hour_list()));
        ASSERT_TRUE(simulate::type_text(c.typed));
        EXPECT_EQ(popup().hour_list().text(), c.hour);
        ASSERT_TRUE(simulate::click(popup().cancel_button()));
    }
}

}  // namespace
}  // namespace taviform::popup_test
