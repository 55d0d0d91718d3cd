// Buttons, layout, pictures, drop-button tracking and the two clicks that fill PopUpContext.
#include <gtest/gtest.h>

#include <functional>

#include "textbox/glyphs.h"
#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

using Log = std::vector<std::string>;

// Drives a TaviText box through layout, painting, pictures, mouse and keyboard, and checks its
// buttons, the recorded events and the shared pop-up record. Place holds the left, width and
// height of a widget, so that a layout is compared in one step and printed readably when it
// differs. Many tests run a table of steps on one box that keeps its state between them, so the
// order of the rows matters. In the click tests a RecordingLauncher logs the forms that would
// open, and PopUpContext shows what was handed to them.
struct Place {
    Twips left;
    Twips width;
    Twips height;
    friend bool operator==(const Place&, const Place&) = default;
};

// Found by the test framework when it prints a Place in a failed comparison.
std::ostream& operator<<(std::ostream& out, const Place& p)
{
    return out << "{left " << p.left << ", width " << p.width << ", height " << p.height << "}";
}

// Leaves out the top, which the height test checks by itself.
Place place_of(const Widget& w) { return {w.left(), w.width(), w.height()}; }

// The special button is 300 wide and the drop button 225. In a box 2000 wide the special button
// starts at 1700 and the drop button at 1475, where the inner box ends. Without the special button
// the drop button moves to 1775. Style 7 is laid out like 0, with no buttons.
TEST_F(TaviTextTest, LayoutPutsTheButtonsFlushRight)
{
    struct Case {
        int16_t style;
        Place inner;
        // No value means that the button must be hidden; its position is then not checked.
        std::optional<Twips> drop_left;
        std::optional<Twips> special_left;
    };
    const Case cases[] = {
        {3, {0, 1475, 315}, 1475, 1700},
        {1, {0, 1775, 315}, 1775, std::nullopt},
        {2, {0, 1700, 315}, std::nullopt, 1700},
        {0, {0, 2000, 315}, std::nullopt, std::nullopt},
        {7, {0, 2000, 315}, std::nullopt, std::nullopt},
    };
    box.move(0, 0, 2000, 315);
    for (const Case& c : cases) {
        SCOPED_TRACE("Button_Style " + std::to_string(c.style));
        // The same box takes each style in turn, so a button shown by one row must be hidden again
        // by the next where its style has none.
        box.put_Button_Style(c.style);
        EXPECT_EQ(place_of(box.inner_box()), c.inner);
        EXPECT_EQ(box.drop_button().is_visible(), c.drop_left.has_value());
        EXPECT_EQ(box.special_button().is_visible(), c.special_left.has_value());
        if (c.drop_left) {
            // The parentheses keep the commas between the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(place_of(box.drop_button()), (Place{*c.drop_left, 225, 315}));
        }
        if (c.special_left) {
            EXPECT_EQ(place_of(box.special_button()), (Place{*c.special_left, 300, 315}));
        }
    }
}

TEST_F(TaviTextTest, LayoutFollowsTheHeight)
{
    box.put_Button_Style(3);
    box.move(0, 0, 2000, 200);
    EXPECT_EQ(box.height(), 315) << "never lower than the buttons";
    EXPECT_EQ(box.inner_box().height(), 315);

    // The inner box takes the full 600, while the drop button stays 315 high at the top.
    box.move(0, 0, 2000, 600);
    EXPECT_EQ(box.inner_box().height(), 600);
    EXPECT_EQ(box.drop_button().top(), 0);
    EXPECT_EQ(box.drop_button().height(), 315);
    EXPECT_EQ(box.special_button().top(), 0);
}

// Every change of the inner area lays the control out at once, without a Refresh. A fixed-single
// border in three dimensions takes two pixels (30 twips) a side.
TEST_F(TaviTextTest, LayoutFollowsEveryChangeOfTheInnerArea)
{
    box.put_Button_Style(3);
    box.move(0, 0, 2000, 600);
    struct Step {
        const char* what;
        std::function<void()> change;
        Place inner;
        Twips drop_left;
        Twips special_left;
    };
    // Each row builds on the ones before. With the first border the inner area is 2000 - 60 = 1940
    // wide and 600 - 60 = 540 high, so the special button starts at 1640 and the drop button at
    // 1415. The flat border takes 15 a side: 3000 - 30 - 300 = 2670. The font row must leave the
    // layout as it was.
    const Step steps[] = {
        {"BorderStyle 1", [&] { box.put_BorderStyle(border_style::FixedSingle); }, {0, 1415, 540}, 1415, 1640},
        {"Width 3000", [&] { box.set_width(3000); }, {0, 2415, 540}, 2415, 2640},
        {"Height 900", [&] { box.set_height(900); }, {0, 2415, 840}, 2415, 2640},
        {"Font", [&] { box.putref_Font(Font{.name = u"Arial", .size = 12}); }, {0, 2415, 840}, 2415, 2640},
        {"flat", [&] { box.set_appearance(0); }, {0, 2445, 870}, 2445, 2670},
        {"BorderStyle 0", [&] { box.put_BorderStyle(border_style::None); }, {0, 2475, 900}, 2475, 2700},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(place_of(box.inner_box()), step.inner);
        EXPECT_EQ(place_of(box.drop_button()), (Place{step.drop_left, 225, 315}));
        EXPECT_EQ(place_of(box.special_button()), (Place{step.special_left, 300, 315}));
    }
}

// Paint comes as a window system sends it: when the box comes into view, is resized or is
// uncovered, once for the causes before the event loop runs, and never for a covered or hidden box.
TEST_F(TaviTextTest, PaintIsRaisedOnShowResizeAndUncovering)
{
    box.move(0, 0, 2000, 315);
    Form cover{"Cover"};
    // Starts 100 twips into the box, so a strip of the box stays in view while the cover is shown.
    cover.move(box.screen_left() + 100, box.screen_top(), 3000, 2000);
    Form elsewhere{"Elsewhere"};
    // Starts 3000 to the right of the box. The box ends at 2615 at most in these cases, so this
    // form never overlaps it.
    elsewhere.move(box.screen_left() + 3000, 0, 1000, 1000);
    struct Case {
        const char* cause;
        std::function<void()> act;
        size_t paints;
    };
    // The rows depend on each other: "uncovered" needs the cover shown by the row before, and
    // hiding the cover raises no Paint once the form has been raised over it. In the row with
    // Refresh the waiting paint and the refresh must come to one event, not two.
    const Case cases[] = {
        {"shown again", [&] { box.set_visible(false); box.set_visible(true); }, 1},
        {"form shown again", [&] { form.hide(); form.show(); }, 1},
        {"resized", [&] { box.set_width(2500); }, 1},
        {"resized twice", [&] { box.set_width(2600); box.set_height(400); }, 1},
        {"border", [&] { box.put_BorderStyle(border_style::FixedSingle); }, 1},
        {"moved only", [&] { box.move(15, 15); }, 0},
        {"covered", [&] { cover.show(); }, 0},
        {"uncovered", [&] { cover.hide(); }, 1},
        {"a form elsewhere closes", [&] { elsewhere.show(); elsewhere.hide(); }, 0},
        {"raised over the cover", [&] { cover.show(); form.show(); }, 1},
        {"the cover hidden under the form", [&] { cover.hide(); }, 0},
        {"refreshed while a paint waits", [&] { box.set_width(2000); box.Refresh(); }, 1},
        {"resized while hidden", [&] { box.set_visible(false); box.set_width(1500); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // Drops what earlier rows raised, so the count belongs to this cause alone.
        recorder.log.clear();
        c.act();
        // Lets the event loop deliver waiting paints; two size changes made before it must arrive
        // as one Paint.
        app.run_until_idle();
        EXPECT_EQ(recorder.count("Paint"), c.paints);
    }
}

// The inner box cannot take a width below 0 and keeps its size; the buttons still move.
TEST_F(TaviTextTest, ControlNarrowerThanItsButtons)
{
    box.move(0, 0, 2000, 315);
    box.put_Button_Style(3);
    const Place before = place_of(box.inner_box());
    // 400 - 300 = 100 for the special button and 100 - 225 = -125 for the drop button. The inner
    // box would need a width of -125 as well, so it stays 1475 wide.
    box.move(0, 0, 400, 315);
    EXPECT_EQ(place_of(box.inner_box()), before);
    EXPECT_EQ(box.drop_button().left(), -125);
    EXPECT_EQ(box.special_button().left(), 100);
}

TEST_F(TaviTextTest, SpecialPictureFollowsTypeAndStyle)
{
    struct Step {
        const char* why;
        std::function<void()> act;
        Picture expected;
    };
    // Order matters here. With the special button shown, a change of type alone changes the
    // picture. With style 1 the calculator picture of the long type stays, although the type
    // becomes a date, until style 3 shows the button again and sets the calendar.
    const Step steps[] = {
        {"date box, special button", [&] { make_type(8); box.put_Button_Style(2); }, calendar_picture()},
        {"type changed to long", [&] { make_type(4); }, calculator_picture()},
        {"drop button only leaves it", [&] { box.put_Button_Style(1); make_type(8); }, calculator_picture()},
        {"both buttons on a date box", [&] { box.put_Button_Style(3); }, calendar_picture()},
        {"no buttons clears it", [&] { box.put_Button_Style(0); }, Picture()},
        {"text box, both buttons", [&] { make_type(0); box.put_Button_Style(3); }, calculator_picture()},
        {"an undefined style clears it", [&] { box.put_Button_Style(-4); }, Picture()},
    };
    EXPECT_TRUE(box.special_button().picture().is_empty()) << "no picture at start";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        step.act();
        EXPECT_EQ(box.special_button().picture(), step.expected);
        // The drop button's arrow must not change with type or style.
        EXPECT_EQ(box.drop_button().picture(), drop_arrow_picture());
    }
}

// Rows of 7, 5, 3 and 1 black pixels, centred on one column, in a field of the mask colour.
TEST(GlyphTest, DropArrowIsATriangleOnTheMaskColour)
{
    const Picture arrow = drop_arrow_picture();
    ASSERT_EQ(arrow.width, 8);
    ASSERT_EQ(arrow.height, 6);
    std::vector<int> black_per_row;
    for (int y = 0; y < arrow.height; ++y) {
        int black = 0;
        // -1 means that no black pixel has been met in this row yet.
        int first = -1;
        for (int x = 0; x < arrow.width; ++x) {
            const Colour c = arrow.pixel(x, y);
            ASSERT_TRUE(c == 0 || c == button_mask_colour) << "pixel " << x << "," << y;
            if (c == 0) {
                if (first < 0)
                    first = x;
                ++black;
            }
        }
        if (black > 0) {
            // The middle black pixel of a row must be in column 3: the row of 7 starts at 0 and 0
            // + 3 = 3, the row of 5 starts at 1 and 1 + 2 = 3. Column 7 of the 8 stays in the mask
            // colour.
            EXPECT_EQ(first + (black - 1) / 2, 3) << "row " << y << " is centred under the tip";
            // Rows without black are left out, so the test fixes the order of the rows but not how
            // the two empty ones are placed.
            black_per_row.push_back(black);
        }
    }
    EXPECT_EQ(black_per_row, (std::vector<int>{7, 5, 3, 1}));
}

int count_colour(const Picture& picture, Colour colour)
{
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
}

// Black is 0. The first loop walks the top and bottom rows, the second the left and right columns,
// and the first pixel of another colour ends the check.
bool framed_in_black(const Picture& p)
{
    for (int x = 0; x < p.width; ++x)
        if (p.pixel(x, 0) != 0 || p.pixel(x, p.height - 1) != 0)
            return false;
    for (int y = 0; y < p.height; ++y)
        if (p.pixel(0, y) != 0 || p.pixel(p.width - 1, y) != 0)
            return false;
    return true;
}

// The special button uses the mask colour too, so neither glyph may hold it.
TEST(GlyphTest, CalendarAndCalculatorGlyphs)
{
    struct Case {
        const char* why;
        Picture picture;
        std::vector<Colour> colours;
    };
    const Case cases[] = {
        {"calendar: white page, red figures", calendar_picture(), {rgb(255, 255, 255), rgb(255, 0, 0)}},
        {"calculator: dark cyan body, grey display, white line and keys", calculator_picture(),
         {rgb(0, 128, 128), rgb(192, 192, 192), rgb(255, 255, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.picture.width, 16);
        EXPECT_EQ(c.picture.height, 15);
        EXPECT_EQ(c.picture.pixels.size(), 16u * 15u);
        EXPECT_TRUE(framed_in_black(c.picture));
        EXPECT_EQ(count_colour(c.picture, button_mask_colour), 0);
        // The listed colours must appear at least once; the drawing may use others too.
        for (Colour colour : c.colours)
            EXPECT_GT(count_colour(c.picture, colour), 0) << std::hex << colour;
    }
    EXPECT_NE(calendar_picture(), calculator_picture());
}

// Sets the box to 2000 by 315 at the form's origin and the screen to 15 twips per pixel. A cursor
// at pixel 400 is then at 6000 twips, the figure many of the click tests expect.
class ButtonClickTest : public FocusTaviTextTest {
protected:
    ButtonClickTest()
    {
        box.move(0, 0, 2000, 315);
        app.screen().twips_per_pixel_x = 15;
        app.screen().twips_per_pixel_y = 15;
    }

    // Takes screen pixels, while the anchor in the record is in twips.
    void cursor_at(int32_t x, int32_t y)
    {
        app.screen().cursor_x = x;
        app.screen().cursor_y = y;
    }

    // A reference to the record that the clicks write, so a test can preset fields before a click
    // and read them after it.
    PopUpContext& context = popup_context();
};

TEST_F(ButtonClickTest, AnchorFromTheCursorLessTheMouseOffsetInTheDropButton)
{
    struct Case {
        Twips twips_per_pixel_x;
        Twips twips_per_pixel_y;
        Twips mouse_x;
        Twips mouse_y;
        Twips left;
        Twips top;
    };
    // First row: 400 * 15 - 100 = 5900 and 300 * 15 - 150 + 315 = 4665. Second row: 400 * 12 -
    // 37.5 = 4762.5 and 300 * 10 - 0 + 315 = 3315. Different scales for x and y would reveal a
    // swap of the two.
    const Case cases[] = {
        {15, 15, 100, 150, 5900, 4665},
        {12, 10, 37.5, 0, 4762.5, 3315},
    };
    box.put_Button_Style(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("mouse at " + std::to_string(c.mouse_x) + "," + std::to_string(c.mouse_y));
        app.screen().twips_per_pixel_x = c.twips_per_pixel_x;
        app.screen().twips_per_pixel_y = c.twips_per_pixel_y;
        // The move must come before the click, since the click takes its offset from the last
        // mouse position noted over the drop button.
        ASSERT_TRUE(simulate::mouse_move(box.drop_button(), c.mouse_x, c.mouse_y));
        EXPECT_EQ(box.button_mouse_x().type(), VarType::R4);
        EXPECT_EQ(box.button_mouse_y(), c.mouse_y);
        cursor_at(400, 300);
        ASSERT_TRUE(simulate::click(box.drop_button()));
        EXPECT_EQ(context.PopUpLeft, c.left);
        EXPECT_EQ(context.PopUpTop, c.top);
        EXPECT_EQ(context.PopUpTarget, &box.inner_box());
    }
}

// Without a drop button the offsets were never set: the anchor is the cursor itself, 315 lower.
TEST_F(ButtonClickTest, SpecialButtonWithoutDropButtonAnchorsAtTheCursor)
{
    box.put_Button_Style(2);
    // The offset stays empty until the mouse moves over the drop button, and it then counts as 0:
    // 400 * 15 = 6000 and 300 * 15 + 315 = 4815.
    EXPECT_TRUE(box.button_mouse_x().is_empty());
    cursor_at(400, 300);
    ASSERT_TRUE(simulate::click(box.special_button()));
    EXPECT_EQ(context.PopUpLeft, 6000);
    EXPECT_EQ(context.PopUpTop, 4815);
}

// The record is written first, so the host's handler already finds the anchor; nothing else changes.
TEST_F(ButtonClickTest, EmptyListRaisesButtonClickAndOpensNothing)
{
    RecordingLauncher launcher;
    box.put_Button_Style(1);
    enter();
    // Values that an opening pop-up would overwrite, so that a write by mistake shows in the
    // checks at the end.
    context.PopUpOpen = true;
    context.PopUpData = Variant(u"earlier");
    context.PopUpWidth = 1;
    context.PopUpHeight = 2;
    context.PopUpList = nullptr;
    cursor_at(400, 300);
    Twips left_seen = 0;
    recorder.on_button_click = [&] {
        EXPECT_EQ(context.PopUpTarget, &box.inner_box());
        // Read inside the handler, because after the click it could no longer be told whether the
        // anchor came before the event or after it.
        left_seen = context.PopUpLeft;
    };
    ASSERT_TRUE(simulate::click(box.drop_button()));
    EXPECT_EQ(recorder.count("ButtonClick"), 1u);
    EXPECT_EQ(left_seen, 6000);
    EXPECT_TRUE(launcher.log.empty());
    EXPECT_TRUE(context.PopUpOpen) << "keeps its value";
    EXPECT_EQ(context.PopUpData, Variant(u"earlier"));
    EXPECT_EQ(context.PopUpWidth, 1);
    EXPECT_EQ(context.PopUpHeight, 2);
    EXPECT_EQ(context.PopUpList, nullptr);
}

// The host fills the list in ButtonClick; the next click opens the value list.
TEST_F(ButtonClickTest, ListFilledInButtonClickOpensOnTheNextClick)
{
    RecordingLauncher launcher;
    make_type(data_type::TextType);
    box.put_Button_Style(3);
    box.put_Text(u"Gr");
    // Runs during the first click, after the list has been found empty, so the two new items do
    // not open a pop-up in that same click.
    recorder.on_button_click = [&] {
        box.AddItem(u"Red");
        box.AddItem(u"Green");
    };
    ASSERT_TRUE(simulate::click(box.drop_button()));
    EXPECT_TRUE(launcher.log.empty());
    // Cleared so that the true seen at the end can come only from the second click.
    context.PopUpOpen = false;
    ASSERT_TRUE(simulate::click(box.drop_button()));
    // Still 1 after two clicks: a click that finds items in the list opens it and does not raise
    // the event.
    EXPECT_EQ(recorder.count("ButtonClick"), 1u);
    EXPECT_EQ(launcher.log, (Log{"PopUpValue"}));
    // The typed text is handed over as it stands, although it matches no item in full.
    EXPECT_EQ(context.PopUpData, Variant(u"Gr"));
    EXPECT_EQ(context.PopUpList, &box.value_list());
    EXPECT_EQ(context.PopUpWidth, 2000);
    EXPECT_EQ(context.PopUpHeight, 1815);
    EXPECT_TRUE(context.PopUpOpen);
}

// With no pop-up forms installed a click still fills the record exactly.
TEST_F(ButtonClickTest, DropClickFillsTheRecordWithoutALauncher)
{
    // The test means something only if no launcher is installed, so this is checked first.
    ASSERT_EQ(popup_launcher(), nullptr);
    box.put_Button_Style(1);
    box.AddItem(u"Red");
    box.put_Text(u"Blue");
    ASSERT_TRUE(simulate::click(box.drop_button()));
    EXPECT_TRUE(context.PopUpOpen);
    EXPECT_EQ(context.PopUpData, Variant(u"Blue"));
    EXPECT_EQ(context.PopUpList, &box.value_list());
}

TEST_F(ButtonClickTest, SpecialClickOnADateBoxOpensTheDatePopUp)
{
    struct Case {
        const char16_t* text;
        bool show_time;
        Variant handed_over;
    };
    // A text that reads as a date is handed over unchanged, as text. Any other text, and an empty
    // one, is replaced by a date value, expected here as 12 June 1998.
    const Case cases[] = {
        {u"6/15/1998", true, Variant(u"6/15/1998")},
        {u"not a date", false, Variant(DateFromParts(1998, 6, 12))},
        {u"", true, Variant(DateFromParts(1998, 6, 12))},
    };
    RecordingLauncher launcher;
    make_type(data_type::DateType);
    box.put_Button_Style(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        launcher.log.clear();
        box.put_Text(c.text);
        box.put_Show_Time(c.show_time);
        context.PopUpOpen = false;
        // Set to the opposite of what is expected, so the check passes only if the click writes
        // the field.
        context.PopUpShowTime = !c.show_time;
        ASSERT_TRUE(simulate::click(box.special_button()));
        EXPECT_EQ(launcher.log, (Log{"PopUpDate"}));
        EXPECT_EQ(context.PopUpData, c.handed_over);
        EXPECT_EQ(context.PopUpShowTime, c.show_time);
        EXPECT_TRUE(context.PopUpOpen);
        EXPECT_EQ(context.PopUpTarget, &box.inner_box());
    }
}

// OK leaves PopUpData False and the display reaches the box, validated before the click returns;
// Cancel leaves it True and the box unchanged.
TEST_F(ButtonClickTest, CalculatorOkWritesTheDisplayCancelDoesNot)
{
    RecordingLauncher launcher;
    launcher.display = u"42";
    make_type(data_type::LongType);
    box.put_Button_Style(2);
    box.put_Text(u"7");

    // First the Cancel case: the calculator is opened, its display is not read and the box keeps
    // 7.
    launcher.calculator_result = Variant(true);
    ASSERT_TRUE(simulate::click(box.special_button()));
    EXPECT_EQ(launcher.log, (Log{"Calculator"}));
    EXPECT_EQ(box.get_Text(), u"7");
    EXPECT_TRUE(context.PopUpOpen);

    launcher.log.clear();
    launcher.calculator_result = Variant(false);
    // Cleared after the box has been filled, so the one Change counted below comes from the
    // calculator's 42.
    recorder.log.clear();
    ASSERT_TRUE(simulate::click(box.special_button()));
    // The display is read before the form is unloaded.
    EXPECT_EQ(launcher.log, (Log{"Calculator", "display", "unload"}));
    EXPECT_EQ(box.get_Text(), u"42");
    // The value is the text 42, not a number, although the box has the long type.
    EXPECT_EQ(box.get_Value(), Variant(u"42"));
    EXPECT_EQ(recorder.count("Change"), 1u);
}

TEST_F(ButtonClickTest, SpecialClickOnATextBoxOpensTheCalculator)
{
    RecordingLauncher launcher;
    // A text box has no pop-up of its own for this button and gets the calculator, in line with
    // the picture it shows.
    make_type(data_type::TextType);
    box.put_Button_Style(2);
    box.put_Text(u"abc");
    ASSERT_TRUE(simulate::click(box.special_button()));
    EXPECT_EQ(launcher.log, (Log{"Calculator"}));
    EXPECT_EQ(context.PopUpData, Variant(true)) << "the calculator's Cancel";
}

TEST_F(ButtonClickTest, TabGoesFromBoxToBoxPastTheButtons)
{
    // Shows both buttons, so that Tab has two of them to pass over on its way out of the inner
    // box.
    box.put_Button_Style(3);
    enter();
    ASSERT_TRUE(simulate::press_key(key::Tab));
    EXPECT_TRUE(other.has_focus());
    ASSERT_TRUE(simulate::press_key(key::Tab));
    EXPECT_TRUE(box.inner_box().has_focus());
}

// The keyboard opens what a click on the button would, anchored at the button's lower-left corner
// whatever the cursor and the mouse offsets say.
TEST_F(ButtonClickTest, AltDownAndF4OpenThePopUpOfTheButtonAClickWouldReach)
{
    // Names the button whose corner the anchor is compared with; Nothing means that the record
    // must stay untouched.
    enum class Opens { DropButton, SpecialButton, Nothing };
    struct Case {
        const char* name;
        int16_t style;
        int16_t data_type;
        bool is_locked;
        int16_t key_code;
        int16_t shift;
        Log launched;
        Opens anchor;
    } const cases[] = {
        {"Alt+Down on the drop button", 1, data_type::TextType, false, key::Down, shift_mask::Alt, {"PopUpValue"}, Opens::DropButton},
        {"F4 prefers the drop button", 3, data_type::DateType, false, key::F4, 0, {"PopUpValue"}, Opens::DropButton},
        {"a date box's special button", 2, data_type::DateType, false, key::Down, shift_mask::Alt, {"PopUpDate"}, Opens::SpecialButton},
        {"the calculator", 2, data_type::LongType, false, key::F4, 0, {"Calculator"}, Opens::SpecialButton},
        {"a locked box's drop button takes no click", 3, data_type::LongType, true, key::F4, 0, {"Calculator"}, Opens::SpecialButton},
        {"no button shown", 0, data_type::DateType, false, key::F4, 0, {}, Opens::Nothing},
        {"Down alone", 1, data_type::TextType, false, key::Down, 0, {}, Opens::Nothing},
        {"Ctrl+Alt+Down", 1, data_type::TextType, false, key::Down, shift_mask::Alt | shift_mask::Ctrl, {}, Opens::Nothing},
    };
    RecordingLauncher launcher;
    // With an item in the list the drop button opens the value list; on an empty list it would
    // raise ButtonClick instead.
    box.AddItem(u"Red");
    // Moves the form away from the screen's origin, so that an anchor worked out relative to the
    // form would differ from one on the screen.
    form.move(1200, 900, 6000, 4000);
    box.put_Button_Style(1);
    // Leaves offsets of 100 and 150 behind. Together with the cursor set in the loop they would
    // give a click another anchor, which the keyboard must not use.
    ASSERT_TRUE(simulate::mouse_move(box.drop_button(), 100, 150));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_type(c.data_type);
        box.put_Button_Style(c.style);
        box.put_Locked(c.is_locked);
        // Type, style and lock are set first, so the box gets the focus and then the key in its
        // final state; leave() at the end of the row gives each case a fresh entry.
        enter();
        cursor_at(400, 300);
        // -1 marks the fields as unwritten; a key that opens nothing must leave it there.
        context.PopUpLeft = -1;
        context.PopUpTop = -1;
        launcher.log.clear();

        ASSERT_TRUE(simulate::press_key(c.key_code, c.shift));

        EXPECT_EQ(launcher.log, c.launched);
        if (c.anchor == Opens::Nothing) {
            EXPECT_EQ(context.PopUpLeft, -1);
        } else {
            // A locked box refuses the drop button, so there F4 goes on to the special button and
            // the anchor must follow it.
            const CommandButton& button = c.anchor == Opens::DropButton ? box.drop_button() : box.special_button();
            EXPECT_EQ(context.PopUpLeft, button.screen_left());
            // The button is 315 high, so its top plus 315 is its lower edge.
            EXPECT_EQ(context.PopUpTop, button.screen_top() + 315);
            EXPECT_GT(context.PopUpLeft, 1200 + box.inner_box().width()) << "right of the inner box";
        }
        leave();
    }
}

TEST_F(ButtonClickTest, AltDownOnAnEmptyListRaisesButtonClick)
{
    RecordingLauncher launcher;
    box.put_Button_Style(1);
    enter();
    // Cleared after entering, so that what is counted comes from the key press.
    recorder.log.clear();
    ASSERT_TRUE(simulate::press_key(key::Down, shift_mask::Alt));
    // The key takes the same path as a click on the drop button: with no items the host is asked
    // through ButtonClick and no form opens.
    EXPECT_EQ(recorder.count("ButtonClick"), 1u);
    EXPECT_TRUE(launcher.log.empty());
}

}  // namespace
}  // namespace taviform::testing
