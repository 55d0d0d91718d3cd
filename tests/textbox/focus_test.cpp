// Focus entry and exit, the key filter and the events forwarded to the host.
#include <gtest/gtest.h>

#include <random>

#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

using Log = std::vector<std::string>;

// One row of the table below. The code is a plain number and not a named type, so that a row can
// also use a code such as 12 that none of the named types covers.
struct EntryCase {
    const char* why;
    int16_t code;
    const char16_t* text;
    const char16_t* shown;
};

// The box leaves the control first, so that it shows its display form, then comes back.
TEST_F(FocusTaviTextTest, EntryShowsValidDataInItsPlainForm)
{
    const EntryCase cases[] = {
        {"currency display back to a general number", data_type::CurrencyType, u"1234.5", u"1234.5"},
        {"long with grouping from its display format", data_type::LongType, u"1234567", u"1234567"},
        {"date in the general date form", data_type::DateType, u"June 15, 1998", u"6/15/1998"},
        {"text keeps its text", data_type::TextType, u"Blue  sky", u"Blue  sky"},
        {"invalid long keeps its text", data_type::LongType, u"12x", u"12x"},
        {"invalid date keeps its text", data_type::DateType, u"June 45th", u"June 45th"},
        {"a code beyond 8 keeps its text", 12, u"1,234.50", u"1,234.50"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.why);
        // The box is shared by all rows, so each row sets the format anew; an empty one takes away
        // the grouping that the Long row left behind.
        box.put_DisplayFormat(c.code == data_type::LongType ? u"#,##0" : u"");
        make_type(c.code);
        enter();
        // The text goes in while the box has the focus, so that the following exit is the step
        // that writes the display form. For Currency 1234.5 becomes $1,234.50 there, and the
        // second entry must bring back 1234.5.
        box.put_Text(c.text);
        leave();
        enter();
        EXPECT_EQ(box.get_Text(), c.shown);
        leave();
    }
}

// On_Entry 0 puts the cursor at the start, 1 at the end and 2 selects the whole text: "Hello" has
// five characters, hence 5, 0 and 0, 5. The values 5 and -1 are none of these, and the start of 3
// set before the entry stays.
TEST_F(FocusTaviTextTest, EntryPlacesTheCursorByOnEntry)
{
    struct Case {
        int16_t on_entry;
        int32_t sel_start;
        int32_t sel_length;
    };
    const Case cases[] = {{0, 0, 0}, {1, 5, 0}, {2, 0, 5}, {5, 3, 1}, {-1, 3, 1}};
    make_type(data_type::TextType);
    for (const Case& c : cases) {
        SCOPED_TRACE("On_Entry " + std::to_string(c.on_entry));
        // The text comes before SelStart, because position 3 needs a text at least that long to
        // stand in.
        box.put_Text(u"Hello");
        box.put_On_Entry(c.on_entry);
        box.put_SelStart(3);  // where the cursor stood before the focus came
        enter();
        EXPECT_EQ(box.get_SelStart(), c.sel_start);
        EXPECT_EQ(box.get_SelLength(), c.sel_length);
        leave();
    }
}

// A Value that has no general number form fails the text step; the cursor and the completion
// flag are still set.
TEST_F(FocusTaviTextTest, EntryGoesOnWhenTheValueCannotBeFormatted)
{
    make_type(data_type::LongType);
    box.put_Text(u"12");
    // The setter fails, yet the box is left with a Value that the entry cannot format, which is
    // the state this test needs.
    EXPECT_THROW(box.put_Value(Variant::error(7)), AutomationError);
    // Entry reformats valid data only, as the invalid rows of the entry table show. Without this
    // flag the failing step would not be tried and the test would prove nothing.
    box.put_DataOK(true);
    box.put_On_Entry(1);
    // The cursor starts at 0 and the pop-up flag at true, so the 2 and the false expected below
    // can only come from steps that ran after the failed one.
    box.put_SelStart(0);
    popup_context().PopUpOpen = true;
    enter();
    EXPECT_EQ(box.get_Text(), u"12");
    EXPECT_EQ(box.get_SelStart(), 2);
    EXPECT_EQ(box.get_SelLength(), 0);
    EXPECT_FALSE(box.is_complete_from_list());
    EXPECT_FALSE(popup_context().PopUpOpen);
}

// The two completion flags follow the focus: entry turns completion from the list off while the
// user edits, and exit turns it on again together with the value to text step. The pop-up flag
// lives in a context outside the box, and entry resets it there.
TEST_F(FocusTaviTextTest, EntryClearsPopUpOpenAndCompletionWhileEditing)
{
    popup_context().PopUpOpen = true;
    enter();
    EXPECT_FALSE(popup_context().PopUpOpen);
    EXPECT_FALSE(box.is_complete_from_list());
    leave();
    EXPECT_TRUE(box.is_complete_from_list());
    EXPECT_TRUE(box.is_value_to_text());
}

// The filter works by character and not by the number as a whole. For a Long, "a,+12.5-" loses the
// letter, the comma and the plus but keeps the point and the trailing minus, so refusing 12.5 as a
// Long is left to the validation. Code 12 is filtered as a number, while text, date and code 9
// take everything.
TEST_F(FocusTaviTextTest, KeyFilterByDataType)
{
    struct Case {
        int16_t code;
        const char16_t* typed;
        const char16_t* shown;
    };
    const Case cases[] = {
        {data_type::LongType, u"a,+12.5-", u"12.5-"},
        {data_type::CurrencyType, u"$1,234", u"1234"},
        {data_type::NumberType, u"1e5 ", u"15"},
        {12, u"x7", u"7"},
        {data_type::TextType, u"a,+1.-", u"a,+1.-"},
        {data_type::DateType, u"6/15, 98", u"6/15, 98"},
        {9, u"a,+", u"a,+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " typing '" + to_utf8(c.typed) + "'");
        make_type(c.code);
        box.put_Text(u"");
        enter();
        ASSERT_TRUE(simulate::type_text(c.typed));
        EXPECT_EQ(box.get_Text(), c.shown);
        // Emptied through the inner box while the focus stays, so the paste starts from nothing
        // and its result can be compared with the same expected text.
        box.inner_box().set_text(u"");
        ASSERT_TRUE(simulate::paste(c.typed));
        EXPECT_EQ(box.get_Text(), c.shown) << "a paste meets the filter as typing does";
        leave();
    }
}

// Random editing of a Text box from fixed seeds: whatever the edit (typing, deleting, cutting,
// pasting, undoing), the validation ran on it, so Value is always the text the box shows.
TEST_F(FocusTaviTextTest, RandomEditsAreEachValidated)
{
    // A Text box has no key filter, so each piece can go in unchanged and Value can be compared
    // with the shown text directly.
    make_type(data_type::TextType);
    enter();
    // Some pieces are one visible character made of several code units: the accented e has two,
    // and the emoji with its skin tone has four in UTF-16. A deletion or an undo that handled them
    // wrongly would show up as a difference between Value and text.
    const Text pieces[] = {u"a", u" ", u"e\u0301", u"\U0001F44D\U0001F3FD", u"\u6F22", u"xy z"};
    // Shift+Left, Shift+Home and Ctrl+A only select. They are here so that later cuts, pastes and
    // deletions also meet a selection and not just a bare cursor.
    const std::pair<int16_t, int16_t> keys[] = {
        {key::Left, shift_mask::Shift}, {key::Home, shift_mask::Shift}, {key::Backspace, 0},
        {key::Backspace, shift_mask::Ctrl}, {key::Delete, 0}, {key::X, shift_mask::Ctrl},
        {key::V, shift_mask::Ctrl}, {key::Z, shift_mask::Ctrl}, {key::Y, shift_mask::Ctrl}, {key::A, shift_mask::Ctrl},
    };
    // A fixed seed makes a failing step number repeatable. The distribution's results are left to
    // the standard library, so another library may walk through other edits.
    std::mt19937 random(7);
    // Both bounds of the distribution are inclusive, hence count - 1 for an index. The count must
    // not be 0, because the subtraction would wrap round to the largest size_t.
    const auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    for (int step = 0; step < 400; ++step) {
        if (pick(2) == 0) {
            simulate::type_text(pieces[pick(std::size(pieces))]);
        } else {
            const auto& [code, shift] = keys[pick(std::size(keys))];
            simulate::press_key(code, shift);
        }
        // The assertion ends the test at the first difference, since each later step builds on the
        // state this one left. It also holds after keys that change nothing, such as an undo with
        // an empty history.
        ASSERT_EQ(box.get_Value(), Variant(box.get_Text())) << "step " << step;
    }
}

// A paste, a cut and an undo are each one change of the inner box's text, validated as typing is.
TEST_F(FocusTaviTextTest, EveryEditOfTheInnerBoxRunsTheValidation)
{
    make_type(data_type::LongType);
    // The cursor must stand after "12" so that typing ".5" gives 12.5; the default of 2 would
    // select the text and the typing would replace it.
    box.put_On_Entry(1);
    box.put_Text(u"12");
    enter();
    // A validation raises Change once whether the text is valid or not, so counting Change entries
    // counts validations.
    const auto validations = [this] {
        return std::count(recorder.log.begin(), recorder.log.end(), "Change");
    };
    // Cleared after the entry, so that setting the text and entering the box do not count towards
    // the five.
    recorder.log.clear();
    simulate::type_text(u".5");
    EXPECT_FALSE(box.get_DataOK()) << "12.5 is no whole number";
    // One undo takes back both typed characters together, from 12.5 to 12.
    simulate::press_key(key::Z, shift_mask::Ctrl);
    EXPECT_EQ(box.get_Text(), u"12");
    EXPECT_TRUE(box.get_DataOK()) << "the undo was validated";
    simulate::press_key(key::A, shift_mask::Ctrl);
    simulate::press_key(key::X, shift_mask::Ctrl);
    EXPECT_EQ(box.get_Text(), u"");
    simulate::press_key(key::V, shift_mask::Ctrl);
    EXPECT_EQ(box.get_Text(), u"12");
    // Ctrl+A changes no text, so it adds nothing: the point, the 5, the undo, the cut and the
    // paste make five.
    EXPECT_EQ(validations(), 5) << "two typed characters, undo, cut and paste: one validation each";
    box.put_Text(u"7");
    simulate::press_key(key::Z, shift_mask::Ctrl);
    EXPECT_EQ(box.get_Text(), u"7") << "the host's Text clears the history";
    leave();
}

TEST_F(FocusTaviTextTest, KeyFilterLetsBackspaceThrough)
{
    make_type(data_type::LongType);
    // With the default On_Entry of 2 the whole "123" would be selected and Backspace would empty
    // the box instead of removing the 3.
    box.put_On_Entry(1);
    box.put_Text(u"123");
    enter();
    simulate::press_key(key::Backspace);
    EXPECT_EQ(box.get_Text(), u"12");
}

// "Joh" is the start of "Johannesburg" but not of "Jozi", so the exit has one match. The
// completion comes before the SQL text is composed and before the list index is read, so Value,
// SQL_Value and ListIndex all speak of the completed entry.
TEST_F(FocusTaviTextTest, CompletionOnlyOnExit)
{
    make_type(data_type::TextType);
    box.AddItem(u"Johannesburg");
    box.AddItem(u"Jozi");
    enter();
    simulate::type_text(u"Joh");
    EXPECT_EQ(box.get_Text(), u"Joh") << "typing is never rewritten";
    EXPECT_TRUE(box.get_DataOK());
    leave();
    EXPECT_EQ(box.get_Text(), u"Johannesburg");
    EXPECT_EQ(box.get_Value(), Variant(u"Johannesburg"));
    EXPECT_EQ(box.get_SQL_Value(), u"\"Johannesburg\"");
    EXPECT_EQ(box.get_ListIndex(), 0);
}

// The host sets the text while the control does not have the focus: completion is on after an
// exit, and completes at once.
TEST_F(FocusTaviTextTest, TextArrivingAfterExitCompletesAtOnce)
{
    make_type(data_type::TextType);
    box.AddItem(u"Johannesburg");
    // This round trip is what switches completion on; a control that never lost the focus has it
    // off. "jo" then finds "Johannesburg", so the match ignores case.
    enter();
    leave();
    box.put_Text(u"jo");
    EXPECT_EQ(box.get_Text(), u"Johannesburg");
}

TEST_F(FocusTaviTextTest, InvalidExitShowsTheMessageForEachValidationThenInvalidEntry)
{
    make_type(data_type::LongType);
    box.put_MsgError(u"Bad");
    // Setting 1.5 in a Long box validates at once and the message text is set, so an answer has to
    // be ready before the call. The three further down are for the boxes of the exit.
    answer_message_boxes(1);
    box.put_Text(u"1.5");
    enter();
    answer_message_boxes(3);
    recorder.log.clear();
    leave();
    Log boxes;
    // Only entries that begin with "box " are kept; the notifications and events between them are
    // not this test's concern.
    for (const std::string& entry : recorder.log)
        if (entry.rfind("box ", 0) == 0)
            boxes.push_back(entry);
    EXPECT_EQ(boxes, (Log{"box Data Entry Invalid: Bad", "box Data Entry Invalid: Bad",
                          "box Invalid Entry: Bad"}));
    EXPECT_EQ(box.get_Text(), u"1.5") << "invalid text is never reformatted";
    // The SQL text depends on whether the text reads as a number and not on DataOK: 1.5 is kept,
    // while 12x in the next test becomes NULL.
    EXPECT_EQ(box.get_SQL_Value(), u"1.5") << "still a number, whatever the type";
}

TEST_F(FocusTaviTextTest, ExitWhilePopUpOpenStaysQuietButComposesSql)
{
    make_type(data_type::CurrencyType);
    box.put_MsgError(u"Bad");
    enter();
    box.put_Text(u"1234.5");
    // Set after the entry, because entering the box clears this flag.
    popup_context().PopUpOpen = true;
    recorder.log.clear();
    leave();
    // Without the pop-up this exit would show $1,234.50.
    EXPECT_EQ(box.get_Text(), u"1234.5") << "no display formatting";
    EXPECT_EQ(recorder.count("Change"), 1u) << "the exit's own validation only";
    EXPECT_EQ(box.get_SQL_Value(), u"1234.5");

    answer_message_boxes(1);
    box.put_Text(u"12x");
    enter();
    popup_context().PopUpOpen = true;
    recorder.log.clear();
    leave();
    EXPECT_EQ(recorder.log.front(), "notify DataOK");
    EXPECT_EQ(recorder.count("DataError"), 1u) << "the exit's validation still tells the host";
    EXPECT_EQ(recorder.count("box Data Entry Invalid: Bad"), 0u) << "no box over the pop-up";
    EXPECT_EQ(box.get_SQL_Value(), u"NULL");
}

// The exit builds both SQL texts from the data, not from how it is displayed: a Currency shown as
// $1,234.50 still gives 1234.5.
TEST_F(FocusTaviTextTest, ExitComposesSqlFromTheFormattedText)
{
    struct Case {
        const char* why;
        int16_t code;
        const char16_t* typed;
        // No value means the host has no such setting at all, an empty text that the setting is
        // blank. Both leave the phrase without a field name.
        std::optional<Text> field;
        const char16_t* value;
        const char16_t* phrase;
    };
    // Dates are written month, day, year with two digits each and a single backslash before each
    // separator position, as the doubled ones are C++ escapes. An empty date gives IS NULL,
    // because in SQL a comparison with = NULL is never true.
    const Case cases[] = {
        {"text with a data field", data_type::TextType, u"Blue", Text(u"Colour"), u"\"Blue\"",
         u"[Colour] = \"Blue\""},
        {"text without a data field", data_type::TextType, u"Blue", Text(), u"\"Blue\"", u"\"Blue\""},
        {"no data field setting at all", data_type::TextType, u"Blue", std::nullopt, u"\"Blue\"",
         u"\"Blue\""},
        {"long", data_type::LongType, u"12", Text(u"Qty"), u"12", u"[Qty] = 12"},
        {"currency shown as $1,234.50", data_type::CurrencyType, u"1234.5", Text(), u"1234.5",
         u"1234.5"},
        {"date", data_type::DateType, u"6/15/1998", Text(u"When"), u"#06\\15\\1998#",
         u"[When] = #06\\15\\1998#"},
        {"empty date", data_type::DateType, u"", Text(u"When"), u"NULL", u"[When] IS NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set before the exit, which is when the phrase is composed with the field's name.
        recorder.data_field = c.field;
        make_type(c.code);
        box.put_Text(u"");
        enter();
        simulate::type_text(c.typed);
        leave();
        EXPECT_EQ(box.get_SQL_Value(), c.value);
        EXPECT_EQ(box.get_SQL_Phrase(), c.phrase);
    }
}

// The maximum length cuts what the user types, not the display form written on exit.
TEST_F(FocusTaviTextTest, MaxLengthLimitsTypingNotTheDisplayForm)
{
    make_type(data_type::CurrencyType);
    box.put_MaxLength(6);
    enter();
    // Seven characters meet a limit of six, so the last 6 is dropped and 1234.5 remains. The
    // display form has nine characters and is still written whole.
    simulate::type_text(u"1234.56");
    EXPECT_EQ(box.get_Text(), u"1234.5");
    leave();
    EXPECT_EQ(box.get_Text(), u"$1,234.50");
    EXPECT_EQ(box.get_SQL_Value(), u"1234.5");
}

// The host (or a paste) put SQL into a number box: it reaches the SQL texts as NULL only.
TEST_F(FocusTaviTextTest, TextSetByTheHostCannotBecomeSql)
{
    recorder.data_field = u"Id";
    make_type(data_type::LongType);
    // The setter does not pass through the key filter, which would have dropped the letters and
    // spaces. The text is no number, so the exit composes NULL and the phrase takes its IS NULL
    // form.
    box.put_Text(u"1 OR 1=1");
    enter();
    leave();
    EXPECT_EQ(box.get_SQL_Value(), u"NULL");
    EXPECT_EQ(box.get_SQL_Phrase(), u"[Id] IS NULL");
}

TEST_F(FocusTaviTextTest, EventsOfTheInnerBoxAndTheControlReachTheHost)
{
    simulate::click(box.inner_box(), 30, 45);
    simulate::dbl_click(box.inner_box());
    // A double click also brings a Click of its own, so one click and one double click make two.
    EXPECT_EQ(recorder.count("Click"), 2u);
    EXPECT_EQ(recorder.count("DblClick"), 1u);
}

// A host sink that records the arguments it sees and changes them, so that the next sink (and the
// control) go on with the changed values.
class ArgumentSink : public TaviTextEvents {
public:
    Log log;
    // The three mouse handlers share note(), which changes x alone; a y or button that differs in
    // the second sink would therefore be an error.
    void MouseDown(int16_t& b, int16_t& s, float& x, float& y) override { note("MouseDown", b, s, x, y); }
    void MouseUp(int16_t& b, int16_t& s, float& x, float& y) override { note("MouseUp", b, s, x, y); }
    void MouseMove(int16_t& b, int16_t& s, float& x, float& y) override { note("MouseMove", b, s, x, y); }
    void KeyDown(int16_t& code, int16_t& s) override { note_key("KeyDown", code, s); }
    void KeyUp(int16_t& code, int16_t& s) override { note_key("KeyUp", code, s); }
    void KeyPress(int16_t& key_ascii) override
    {
        log.push_back("KeyPress " + std::to_string(key_ascii));
        key_ascii = static_cast<int16_t>(key_ascii + 1);
    }

private:
    void note(const char* event, int16_t& b, int16_t& s, float& x, float& y)
    {
        // Logged before the change, so the log shows what arrived and the next sink's log shows
        // what this one passed on. The coordinates are cut to whole numbers to keep the entries
        // short.
        log.push_back(std::string(event) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                      std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
        x += 1;
    }
    void note_key(const char* event, int16_t& code, int16_t& s)
    {
        log.push_back(std::string(event) + " " + std::to_string(code) + " " + std::to_string(s));
        // Only the code moves on by one; the shift state is passed on as it came.
        code = static_cast<int16_t>(code + 1);
    }
};

// Sinks hear an event in the order they were advised. The first gets x as 30, makes it 31, and the
// second logs 31; in the same way key 37 becomes 38 and character 97 becomes 98.
TEST_F(FocusTaviTextTest, ForwardedArgumentsAreByReference)
{
    ArgumentSink first;
    ArgumentSink second;
    box.advise(&first);
    box.advise(&second);
    simulate::click(box.inner_box(), 30, 45);
    box.deliver_mouse_move(mouse_button::Left, shift_mask::Ctrl, 100, 500);
    box.deliver_key_down(key::Left, shift_mask::Shift);
    box.deliver_key_press('a');
    box.deliver_key_up(key::Left, 0);
    EXPECT_EQ(first.log, (Log{"MouseDown 1 0 30 45", "MouseUp 1 0 30 45", "MouseMove 1 2 100 500",
                              "KeyDown 37 1", "KeyPress 97", "KeyUp 37 0"}));
    EXPECT_EQ(second.log, (Log{"MouseDown 1 0 31 45", "MouseUp 1 0 31 45", "MouseMove 1 2 101 500",
                               "KeyDown 38 1", "KeyPress 98", "KeyUp 38 0"}));
    // The box belongs to the fixture and outlives these local sinks, whose addresses it was given,
    // so they are taken away before the test body ends.
    box.unadvise(&first);
    box.unadvise(&second);
}

// A handler that changes an argument and then fails has still changed it: the next sink hears the
// changed value.
TEST_F(FocusTaviTextTest, AnArgumentChangedByAFailingHandlerReachesTheNextSink)
{
    struct FailingSink : TaviTextEvents {
        void KeyPress(int16_t& key_ascii) override
        {
            // The assignment has to stand before the error, since nothing after raise_error runs.
            // The second sink then logs 122, the code of 'z', and not 97.
            key_ascii = 'z';
            raise_error(error::TypeMismatch);
        }
    } failing;
    ArgumentSink second;
    box.advise(&failing);
    box.advise(&second);
    box.deliver_key_press('a');
    EXPECT_EQ(second.log, (Log{"KeyPress 122"}));
    box.unadvise(&failing);
    box.unadvise(&second);
}

// The control clicked by its own name, as a host names it: the click lands on the box under the
// point, which takes the focus and hears the click there.
TEST_F(FocusTaviTextTest, AClickOnTheControlReachesItsBoxAtThePoint)
{
    // The size makes the point 300, 100 fall inside the control, over its inner box. The point
    // reaches the sink unchanged.
    box.move(120, 120, 2400, 315);
    ArgumentSink sink;
    box.advise(&sink);
    ASSERT_TRUE(simulate::click(box, 300, 100));
    EXPECT_TRUE(box.inner_box().has_focus());
    EXPECT_EQ(sink.log, (Log{"MouseDown 1 0 300 100", "MouseUp 1 0 300 100"}));
    EXPECT_EQ(recorder.count("Click"), 1u);
    box.unadvise(&sink);
}

// Keys typed into the inner box meet only the key filter, not the host.
TEST_F(FocusTaviTextTest, KeysTypedIntoTheBoxAreNotForwarded)
{
    ArgumentSink sink;
    box.advise(&sink);
    make_type(data_type::TextType);
    enter();
    // Were these keys forwarded, the sink would log two KeyPress entries and change each character
    // by one, so both the log and the text would show it.
    simulate::type_text(u"ab");
    EXPECT_TRUE(sink.log.empty());
    EXPECT_EQ(box.get_Text(), u"ab");
    box.unadvise(&sink);
}

class DesignModeFocusTest : public FocusTaviTextTest {
protected:
    // The base fixture has already built the box when this runs, so the box meets design mode from
    // the test body on.
    DesignModeFocusTest() { recorder.user_mode = false; }
};

// The SQL setters refuse in design mode; the steps after them still run.
TEST_F(DesignModeFocusTest, ExitLeavesTheSqlTextsAndFinishes)
{
    // The texts are remembered rather than assumed to be empty; the test claims only that the exit
    // leaves them as they were.
    const Text value_before = box.get_SQL_Value();
    const Text phrase_before = box.get_SQL_Phrase();
    make_type(data_type::TextType);
    enter();
    simulate::type_text(u"Blue");
    leave();
    EXPECT_EQ(box.get_SQL_Value(), value_before);
    EXPECT_EQ(box.get_SQL_Phrase(), phrase_before);
    // These flags are set after the SQL step, so they show that its refusal did not end the exit.
    EXPECT_TRUE(box.is_complete_from_list());
    EXPECT_TRUE(box.is_value_to_text());
}

}  // namespace
}  // namespace taviform::testing
