// The calculator opened from a TaviText's special button: key sequences, OK and Cancel, its design.
#include "popups/calculator.h"

#include <sstream>

#include "popup_flow_fixture.h"

namespace taviform::popup_test {
namespace {

// Drives the calculator window end to end: a test sets the box, clicks its special button and
// works the window by keys. The window is modal during that click, so the keys come from a script
// registered beforehand with when_modal. What the window showed is copied out while it is open,
// because closing empties its list. The accumulator lives in calculator_memory(), outside the
// window, and outlasts a closing, so the key tables reset it before each row. Once the click
// returns, the tests compare the copies, the box text, the host's log and the result flag.
struct Seen {
    Text display;
    double accumulator = 0;
    Text pending;
    std::vector<Text> totals;
};

// Turns a string of key names into clicks and keystrokes. press() works one key in an open window,
// open_and_press() runs a whole opening around it, and observe() takes the snapshot between the
// last two keys.
class CalculatorTest : public PopUpFlowTest {
protected:
    // Button style 2 is kept throughout, since each test here opens the calculator by clicking the
    // special button.
    CalculatorTest() { make_box(0, 2, u""); }

    Calculator& calculator() { return forms.calculator(); }

    // One key: a digit or ".", an operator caption, "+/-", "OK", "Cancel", "type:<text>" typed
    // into the display after giving it the focus, "typed:<text>" typed wherever the focus is, or
    // "key:<name>" pressed there.
    void press(const std::string& key)
    {
        Calculator& calc = calculator();
        // rfind(prefix, 0) can match at position 0 alone, so it is a starts-with test. The numbers
        // given to substr below are the prefix lengths. "typed:" and "type:" cannot be confused,
        // as their fifth characters differ.
        if (key.rfind("key:", 0) == 0) {
            const std::string name = key.substr(4);
            const std::pair<const char*, int16_t> named[] = {{"Enter", key::Enter}, {"Escape", key::Escape},
                                                             {"Backspace", key::Backspace},
                                                             {"Delete", key::Delete}, {"F9", key::F9}};
            for (const auto& [text, code] : named)
                if (name == text) {
                    // A failed ASSERT leaves press() but not its caller: the failure is recorded
                    // and the remaining keys are still pressed, so the window still gets its
                    // closing key.
                    ASSERT_TRUE(simulate::press_key(code));
                    return;
                }
            FAIL() << "no key " << name;
        } else if (key.rfind("typed:", 0) == 0) {
            ASSERT_TRUE(simulate::type_text(to_text(key.substr(6))));
        } else if (key == "OK") {
            ASSERT_TRUE(simulate::click(calc.ok_button()));
        } else if (key == "Cancel") {
            ASSERT_TRUE(simulate::click(calc.cancel_button()));
        } else if (key == "+/-") {
            ASSERT_TRUE(simulate::click(calc.sign_key()));
        } else if (key.rfind("type:", 0) == 0) {
            ASSERT_TRUE(simulate::focus(calc.display()));
            ASSERT_TRUE(simulate::type_text(to_text(key.substr(5))));
        } else if (key == "." || (key.size() == 1 && key[0] >= '0' && key[0] <= '9')) {
            // Digit keys are indexed by their own digit and the decimal key is index 10. The
            // length check in the condition matters: "1/x" also begins with a digit but has to
            // reach the operator search below. Numbers are therefore keyed digit by digit, "1 0"
            // for 10.
            ASSERT_TRUE(simulate::click(calc.digit_key(key == "." ? 10 : static_cast<int16_t>(key[0] - '0'))));
        } else {
            // Operators are found by caption, so the tables don't depend on their index order.
            // "=", "%" and the unary keys such as "Sqr" are found here too.
            for (int16_t i = 0; i < 10; ++i)
                if (calc.operator_key(i).caption() == to_text(key)) {
                    ASSERT_TRUE(simulate::click(calc.operator_key(i)));
                    // Without this return a key that was found would run on into the FAIL after
                    // the loop.
                    return;
                }
            FAIL() << "no key " << key;
        }
    }

    // Opens the calculator on the box, presses the keys, notes what the window shows before its
    // last key, and closes it with Cancel unless the keys end with OK or Cancel.
    Seen open_and_press(TextView box_text, const std::string& keys)
    {
        box.put_Text(box_text);
        // Setting the text can log events of its own; they are no part of what the keys cause.
        host.entries.clear();
        std::vector<std::string> sequence;
        std::istringstream words(keys);
        for (std::string word; words >> word;)
            sequence.push_back(word);
        // empty() has to be tested first, because back() on an empty vector is undefined. Escape
        // closes the window as well, so no Cancel is added after it. Empty keys become a lone
        // Cancel, and the snapshot then shows the window as it opened.
        if (sequence.empty() ||
            (sequence.back() != "OK" && sequence.back() != "Cancel" && sequence.back() != "key:Escape"))
            sequence.push_back("Cancel");
        Seen seen;
        // Registered before the click, because the click does not return until the window has
        // closed. The script captures seen and sequence by reference, which works because it runs
        // inside this function's own click.
        simulate::when_modal([&] {
            host.entries.clear();  // the control's own focus exit as the calculator took the focus
            // Stops one short of the end. For "+ 3 = OK" it presses +, 3 and =, the snapshot is
            // taken, and OK then closes the window.
            for (size_t i = 0; i + 1 < sequence.size(); ++i)
                press(sequence[i]);
            seen = observe();
            press(sequence.back());
        });
        // EXPECT rather than ASSERT: a fatal assertion needs a function returning void, and this
        // one returns the snapshot.
        EXPECT_TRUE(simulate::click(box.special_button()));
        return seen;
    }

    // Must run while the window is open, since the totals are gone after closing. The accumulator
    // comes from the shared memory, the rest from the window itself.
    Seen observe()
    {
        Calculator& calc = calculator();
        Seen seen{calc.display().text(), calculator_memory().Accumulator, calc.get_PendingOp(), {}};
        for (int16_t i = 0; i < calc.display().list_count(); ++i)
            seen.totals.push_back(calc.display().list(i));
        return seen;
    }
};

TEST_F(CalculatorTest, KeySequences)
{
    // The last two fields have defaults, so most rows leave them out. A null earlier_keys is what
    // marks a row without an earlier opening.
    struct Row {
        const char16_t* box;
        const char* keys;
        const char16_t* display;     // before the last key
        double accumulator;
        std::vector<Text> totals;
        const char16_t* box_after;   // nullptr: unchanged
        // An earlier opening in the same process, closed with Cancel; without one the row starts
        // from a fresh Accumulator and NewEntry.
        const char16_t* earlier_box = nullptr;
        const char* earlier_keys = nullptr;
    };
    // In "12 + 3 + 4 =" the first + stores and lists 12, the second works out 15 and stores and
    // lists that, and = shows 19 but leaves 15 stored. "%" does store its result: 50 / 200 * 100 =
    // 25. The unary keys change the display alone, so 5 + 3 x^2 shows 9 with 5 still stored, and a
    // following = has no pending operator left to apply.
    const Row rows[] = {
        {u"12", "+", u"12", 12, {u"12"}, nullptr},
        {u"12", "+ 3", u"03", 12, {u"12"}, nullptr},
        {u"12", "+ 3 =", u"15", 12, {u"12"}, nullptr},
        {u"12", "+ 3 = OK", u"15", 12, {u"12"}, u"15"},
        {u"12", "+ 3 + 4 =", u"19", 15, {u"12", u"15"}, nullptr},
        {u"12", "+ 3 OK", u"03", 12, {u"12"}, u"03"},  // OK does not evaluate
        {u"2", "x^y 1 0 =", u"1024", 2, {u"2"}, nullptr},
        {u"50", "+ 2 0 0 %", u"25", 25, {u"50", u"25"}, nullptr},
        {u"50", "+ 2 0 0 % =", u"25", 25, {u"50", u"25"}, nullptr},
        {u"5", "+ 3 x^2", u"9", 5, {u"5"}, nullptr},
        {u"5", "+ 3 x^2 =", u"9", 5, {u"5"}, nullptr},
        {u"8", "/ 0 =", u"0", 8, {u"8"}, nullptr},
        {u"8", "/ 0 +", u"0", 0, {u"8", u"0"}, nullptr},
        {u"9", "Sqr", u"3", 0, {}, nullptr},
        {u"-4", "Sqr", u"-4", 0, {}, nullptr},
        {u"4", "1/x", u"0.25", 0, {}, nullptr},
        {u"0", "1/x", u"0", 0, {}, nullptr},
        {u"abc", "", u"0", 0, {}, nullptr},
        {u"12abc", "", u"12", 0, {}, nullptr},
        {u"", "", u"0", 0, {}, nullptr},
        {u"12", "3", u"123", 0, {}, nullptr},
        {u"7", "+/-", u"-7", 0, {}, nullptr},
        {u"7", "+/- +/-", u"7", 0, {}, nullptr},
        {u"2", "* 0 . 5 =", u"1", 2, {u"2"}, nullptr},  // a fraction keyed after 0
        {u"12", "+ type:34 =", u"46", 12, {u"12"}, nullptr},
        {u"5", "type:12", u"512", 0, {}, nullptr},
        {u"5", "type:x", u"5", 0, {}, nullptr},
        {u"12", "Cancel", u"12", 0, {}, nullptr},
        {u"12abc", "OK", u"12", 0, {}, u"12"},
        // Carried over from the earlier opening: NewEntry, the Accumulator; not PendingOp.
        {u"12", "3", u"03", 5, {}, nullptr, u"5", "+"},
        {u"200", "%", u"25", 25, {u"25"}, nullptr, u"50", "+"},
        {u"3", "=", u"3", 5, {}, nullptr, u"5", "+"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "box " << to_utf8(row.box) << ": " << row.keys
                                        << (row.earlier_keys ? " (after an earlier opening)" : ""));
        // The accumulator and NewEntry would otherwise carry over from the row before. The reset
        // comes ahead of the earlier opening, so that what this opening leaves behind reaches the
        // row under test.
        calculator_memory() = CalculatorMemory{};
        if (row.earlier_keys)
            open_and_press(row.earlier_box, row.earlier_keys);

        const Seen seen = open_and_press(row.box, row.keys);

        EXPECT_EQ(seen.display, row.display);
        // Exact comparison of doubles works here because the expected accumulators are small whole
        // numbers.
        EXPECT_EQ(seen.accumulator, row.accumulator);
        EXPECT_EQ(seen.totals, row.totals);
        EXPECT_EQ(box.get_Text(), row.box_after ? row.box_after : row.box);
        // Asking the forms for the calculator does not load it again, so its state can be checked
        // after closing.
        EXPECT_FALSE(calculator().is_loaded());
        EXPECT_EQ(calculator().display().list_count(), 0) << "the list is emptied when the window closes";
    }
}

// The decimal key writes the user locale's separator, and the typed separator reaches the display
// as well: a fraction keyed under a comma locale is not swallowed by the display rule (where the
// point groups digits, "1." is no number and would leave 1, so 1 . 5 showed 15).
TEST_F(CalculatorTest, FractionsUnderEachLocalesDecimalSeparator)
{
    struct Row {
        const char* locale;
        const char* keys;
        const char16_t* display;  // before the last key
    };
    const Row rows[] = {
        {"de-DE", "1 . 5 =", u"1,5"},
        {"de-DE", "0 . 5 * 2 =", u"1"},
        {"de-DE", "typed:1,5 key:Enter", u"1,5"},
        {"de-DE", "typed:0,5*2 key:Enter", u"1"},
        {"fr-FR", "1 . 5 =", u"1,5"},
        {"fr-FR", "0 . 5 * 2 =", u"1"},
        {"da-DK", "1 . 5 =", u"1,5"},
        {"da-DK", "0 . 5 * 2 =", u"1"},
        {"tr-TR", "1 . 5 =", u"1,5"},
        {"tr-TR", "0 . 5 * 2 =", u"1"},
        {"en-US", "1 . 5 =", u"1.5"},
        {"en-US", "0 . 5 * 2 =", u"1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.locale << ": " << row.keys);
        // Has to be in force before the window opens and until the caption is checked at the end
        // of the body, where locale_named() gives the expected separator.
        LocaleGuard under(row.locale);
        calculator_memory() = CalculatorMemory{};
        // The added OK makes the snapshot show the result of = or Enter, which is the very text
        // the box then receives. From an empty box, "0 . 5 * 2 =" gives 0.5 * 2 = 1 in each
        // locale.
        const Seen seen = open_and_press(u"", std::string(row.keys) + " OK");
        EXPECT_EQ(seen.display, row.display);
        EXPECT_EQ(box.get_Text(), row.display);
        EXPECT_EQ(calculator().digit_key(10).caption(), locale_named(row.locale).decimal_separator);
    }
}

// The keyboard works the keys from anywhere in the window; the focus starts on OK.
TEST_F(CalculatorTest, KeyboardSequences)
{
    struct Row {
        const char16_t* box;
        const char* keys;
        const char16_t* display;  // before the last key
        const char16_t* box_after;
    };
    // Enter acts as = even though the focus starts on OK, so the window stays open and the box
    // keeps its text until a separate OK. "/2-1=" on 8 runs from left to right: 8 / 2 = 4, then 4
    // - 1 = 3. Typed "^" is the x^y key. After Delete the stored 12 and the pending + remain, so
    // typing 4 gives 16.
    const Row rows[] = {
        {u"", "typed:5*2 key:Enter", u"10", u""},
        {u"", "typed:5*2 key:Enter OK", u"10", u"10"},
        {u"12", "typed:+3=", u"15", u"12"},
        {u"8", "typed:/2-1=", u"3", u"8"},
        {u"2", "typed:^10 key:Enter", u"1024", u"2"},
        {u"50", "typed:+200%", u"25", u"50"},
        {u"9", "type:9-4=", u"95", u"9"},  // 99 - 4: in the display too "-" is the operator key
        {u"5", "typed:1", u"51", u"5"},     // a digit reaches the display from OK
        {u"", "typed:0.5*4 key:Enter", u"2", u""},
        {u"123", "key:Backspace", u"12", u"123"},
        {u"5", "key:Backspace", u"0", u"5"},
        {u"123", "key:Delete", u"0", u"123"},
        {u"12", "+ 3 key:Delete typed:4 key:Enter", u"16", u"12"},  // Delete clears the entry only
        {u"7", "key:F9", u"-7", u"7"},
        {u"12", "typed:+3 key:Escape", u"03", u"12"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "box " << to_utf8(row.box) << ": " << row.keys);
        calculator_memory() = CalculatorMemory{};
        const Seen seen = open_and_press(row.box, row.keys);
        EXPECT_EQ(seen.display, row.display);
        EXPECT_EQ(box.get_Text(), row.box_after);
        EXPECT_FALSE(calculator().is_loaded());
    }
}

TEST_F(CalculatorTest, ADigitTypedAnywhereGivesTheDisplayTheFocus)
{
    // Starts as the opposite of the expected value, so a script that never ran fails the test.
    bool display_had_focus = false;
    simulate::when_modal([&] {
        press("typed:7");
        display_had_focus = calculator().display().has_focus();
        press("Cancel");
    });
    ASSERT_TRUE(simulate::click(box.special_button()));
    EXPECT_TRUE(display_had_focus);
}

TEST_F(CalculatorTest, PendingOperatorIsThreeCharactersAndClearedByTheUnaryKeys)
{
    struct Row {
        const char* keys;
        const char16_t* pending;
    };
    // With no operator pending the text is three spaces, and "+" is padded to the same width. "="
    // clears it as the unary keys do.
    const Row rows[] = {
        {"", u"   "}, {"+", u"+  "}, {"x^y", u"x^y"}, {"* =", u"   "}, {"- Sqr", u"   "}, {"/ %", u"   "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        calculator_memory() = CalculatorMemory{};
        EXPECT_EQ(open_and_press(u"4", row.keys).pending, row.pending);
    }
}

TEST_F(CalculatorTest, OkHandsTheDisplayToTheBoxWhichValidatesIt)
{
    // Replaces the constructor's data type 0 with 4, so that the box validates the result and its
    // value can be read back as the number 42.
    make_box(4, 2, u"12");
    open_and_press(u"12", "+ 3 0 = OK");
    EXPECT_EQ(box.get_Text(), u"42");
    // The whole log is compared: OK raises one Change, already valid, and no other event. The
    // focus exit during opening is absent because the script cleared the log first.
    EXPECT_EQ(host.entries, (std::vector<std::string>{"Change 42 ok"}));
    EXPECT_EQ(CLng(box.get_Value()), 42);
    // The flag reads the opposite way to what one might expect: false after a result was handed
    // over, true after a cancel.
    EXPECT_TRUE(is_result_flag(false));
    EXPECT_FALSE(calculator().is_loaded()) << "the control unloads the hidden calculator";
}

TEST_F(CalculatorTest, CancelLeavesTheBoxAsItWas)
{
    // The display reaches 21 before Cancel, so a finished calculation is dropped too.
    open_and_press(u"12", "+ 9 = Cancel");
    EXPECT_EQ(box.get_Text(), u"12");
    EXPECT_TRUE(host.entries.empty());
    EXPECT_TRUE(is_result_flag(true));
}

TEST_F(CalculatorTest, OpensModalWithTheFocusOnOk)
{
    bool was_modal = false;
    bool ok_had_focus = false;
    // Starts as true because false is expected; the two flags above start as false for the same
    // reason.
    bool host_reachable = true;
    simulate::when_modal([&] {
        was_modal = calculator().is_modal();
        ok_had_focus = calculator().ok_button().has_focus();
        host_reachable = simulate::can_reach(box.inner_box());
        press("Cancel");
    });
    ASSERT_TRUE(simulate::click(box.special_button()));
    EXPECT_TRUE(was_modal);
    EXPECT_TRUE(ok_had_focus);
    EXPECT_FALSE(host_reachable);
    // Neither button has the default or cancel role, yet both keys work: KeyboardSequences shows
    // Enter evaluating and Escape closing the window.
    EXPECT_FALSE(calculator().ok_button().is_default());
    EXPECT_FALSE(calculator().cancel_button().is_cancel());
}

TEST_F(CalculatorTest, PlacementPutsTheRightEdgeAtTheAnchor)
{
    struct Case {
        Twips anchor_left;
        Twips anchor_top;
        Twips left;
        Twips top;
    };
    // The left edge is the anchor less the width of 2445: 5000 - 2445 = 2555. When the window
    // would pass the screen bottom its top moves up by the full height: 9000 - 3105 = 5895.
    const Case cases[] = {
        {5000, 1000, 2555, 1000},
        {5000, 9000, 2555, 5895},  // 9000 + 3105 passes 10000: up by the window's height
        {5000, 6895, 2555, 6895},  // exactly at the bottom: stays
        {1000, 1000, -1445, 1000}, // not clamped
    };
    app.screen().height = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor_left << ", " << c.anchor_top);
        anchor_at(c.anchor_left, c.anchor_top);
        Twips left = 0;
        Twips top = 0;
        simulate::when_modal([&] {
            // Copied while the window is open and compared after the click, when it has closed.
            left = calculator().left();
            top = calculator().top();
            press("Cancel");
        });
        ASSERT_TRUE(simulate::click(box.special_button()));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
    }
}

TEST_F(CalculatorTest, DesignedKeysAndPlaces)
{
    Calculator& calc = calculator();
    EXPECT_EQ(calc.width(), 2445);
    EXPECT_EQ(calc.height(), 3105);
    EXPECT_EQ(calc.border_style(), border_style::None);
    struct Place {
        Widget& widget;
        Rect rect;
    };
    // Rectangles are left, top, width, height. Digit keys stand in columns 420 apart and rows 390
    // apart from 75, 480: key 6 is third in the second row, at 75 + 840 = 915 and 480 + 390 = 870.
    // The separator begins left of the window and ends at 2835, past its right edge, so it crosses
    // the full width.
    const Place places[] = {
        {calc.display(), {60, 75, 2370, 315}},
        {calc.digit_key(7), {75, 480, 420, 390}},
        {calc.digit_key(6), {915, 870, 420, 390}},
        {calc.digit_key(0), {75, 1650, 420, 390}},
        {calc.digit_key(10), {915, 1650, 420, 390}},
        {calc.sign_key(), {495, 1650, 420, 390}},
        {calc.operator_key(3), {1935, 1050, 420, 570}},
        {calc.operator_key(4), {1515, 1650, 840, 390}},
        {calc.operator_key(9), {1830, 2100, 420, 390}},
        {calc.separator(), {-1530, 2595, 4365, 45}},
        {calc.ok_button(), {720, 2715, 795, 345}},
        {calc.cancel_button(), {1575, 2715, 795, 345}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.widget.path());
        EXPECT_EQ(p.widget.rect(), p.rect);
    }
    EXPECT_EQ(calc.digit_key(10).caption(), u".");
    EXPECT_EQ(calc.operator_key(5).caption(), u"x^2");
    EXPECT_EQ(calc.ok_button().caption(), u"&OK");

    // The outline is measured in the open window, unlike the design values above, which are read
    // before opening.
    simulate::when_modal([&] {
        EXPECT_EQ(calc.outline().width(), 2445);
        EXPECT_EQ(calc.outline().height(), 3105);
        press("Cancel");
    });
    ASSERT_TRUE(simulate::click(box.special_button()));
}

}  // namespace
}  // namespace taviform::popup_test
