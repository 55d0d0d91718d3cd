// The value-list pop-up opened from a TaviText's drop button: selection, choice, placement, closing.
#include "popups/popup_value.h"

#include "popup_flow_fixture.h"

namespace taviform::popup_test {
namespace {

// Opens the value-list pop-up from one TaviText, whose list holds Red, Green and Blue and whose
// text is Green, and follows it until it closes. open() clicks the drop button and empties the
// host's event log, so later checks on the log see what the test itself caused. Outcomes are read
// from the pop-up's list box, the control's text, the logged Change events and a result flag that
// stays true until a choice is written. The last test builds on the base fixture instead, because
// it needs a box with other settings and items.
class PopUpValueTest : public PopUpFlowTest {
protected:
    PopUpValueTest()
    {
        make_box(0, 1, u"Green");
        box.AddItem(Variant(u"Red"));
        box.AddItem(Variant(u"Green"));
        box.AddItem(Variant(u"Blue"));
        box.put_ItemData(0, 10);
        box.put_ItemData(1, 20);
        box.put_ItemData(2, 30);
    }

    // A failed ASSERT in here ends only this helper, not the calling test, so the lines after a
    // call to open() would still run.
    void open()
    {
        ASSERT_TRUE(simulate::click(box.drop_button()));
        ASSERT_TRUE(popup().is_loaded());
        host.entries.clear();  // the control's own focus entry and exit on the way
    }

    PopUpValue& popup() { return forms.value_list(); }
};

TEST_F(PopUpValueTest, OpensOnACopyOfTheListWithTheBoxTextSelectedAndWritesNothing)
{
    // Clicks directly instead of calling open(), because open() empties the log that the Change
    // counts below compare.
    ASSERT_TRUE(simulate::click(box.drop_button()));
    ASSERT_TRUE(popup().is_loaded());

    ListBox& list = popup().list();
    ASSERT_EQ(list.list_count(), 3);
    EXPECT_EQ(list.list(2), u"Blue");
    EXPECT_EQ(list.item_data(2), 30) << "each entry keeps its item data";
    EXPECT_EQ(list.list_index(), 1) << "Green, the box's text, is selected";
    EXPECT_FALSE(popup().is_loading());
    EXPECT_TRUE(popup().is_shown());
    EXPECT_TRUE(list.has_focus());
    EXPECT_EQ(box.get_Text(), u"Green");
    // count_of matches by part of an entry, so "Change" also counts "Change Green". Equal counts
    // mean that no Change was logged with another text.
    EXPECT_EQ(host.count_of("Change"), host.count_of("Change Green"))
        << "the selection made at load is no choice: only the control's own focus handling ran";
    EXPECT_TRUE(is_result_flag(true));
    EXPECT_TRUE(popup_context().PopUpOpen);
}

TEST_F(PopUpValueTest, ATextNotInTheListSelectsNothing)
{
    box.put_Text(u"Purple");
    open();
    // An index of -1 means no selection. The list is still filled with its three items, so only
    // the search for the text came up empty.
    EXPECT_EQ(popup().list().list_index(), -1);
    EXPECT_EQ(popup().list().list_count(), 3);
}

TEST_F(PopUpValueTest, AClickOrAKeyThatSelectsAnItemWritesTheChoiceAndCloses)
{
    struct Case {
        const char* name;
        void (*choose)(PopUpValue&);
    };
    const Case cases[] = {
        {"click on Blue", [](PopUpValue& popup) { ASSERT_TRUE(simulate::click_item(popup.list(), 2)); }},
        {"Down arrow", [](PopUpValue&) { ASSERT_TRUE(simulate::press_key(key::Down)); }},
        {"a typed letter", [](PopUpValue&) { ASSERT_TRUE(simulate::type_text(u"b")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.put_Text(u"Green");
        host.entries.clear();
        open();

        c.choose(popup());

        EXPECT_EQ(box.get_Text(), u"Blue");
        EXPECT_TRUE(is_result_flag(false));
        EXPECT_FALSE(popup().is_loaded());
        EXPECT_EQ(host.count_of("Change"), 1u);
        EXPECT_EQ(host.entries.front(), "Change Blue ok") << "validated while the pop-up was still open";
        EXPECT_TRUE(box.inner_box().has_focus() || box.drop_button().has_focus())
            << "the focus returns to the control";
        EXPECT_FALSE(popup_context().PopUpOpen) << "cleared by the control's focus entry";
    }
}

TEST_F(PopUpValueTest, EachListKeyAndTypedLetterChoosesTheItemItSelects)
{
    // 13 items; the 1815-twip window shows nine rows, so a page key moves by eight.
    for (const char16_t* colour : {u"Black", u"Brown", u"Cyan", u"Gold", u"Grey", u"Indigo", u"Khaki",
                                   u"Lime", u"Navy", u"Olive"})
        box.AddItem(Variant(colour));
    struct Case {
        const char* name;
        const char16_t* text;
        int16_t key_code;
        const char16_t* typed;
        const char16_t* written;
    } const cases[] = {
        {"Up", u"Green", key::Up, u"", u"Red"},
        {"Home", u"Blue", key::Home, u"", u"Red"},
        {"End", u"Green", key::End, u"", u"Olive"},
        {"PageDown", u"Green", key::PageDown, u"", u"Khaki"},
        {"PageDown held at the end", u"Navy", key::PageDown, u"", u"Olive"},
        {"PageUp", u"Olive", key::PageUp, u"", u"Brown"},
        {"a letter: the next item beginning with it", u"Green", 0, u"g", u"Gold"},
        {"a capital letter", u"Gold", 0, u"G", u"Grey"},
        {"the letter wraps round", u"Grey", 0, u"g", u"Green"},
        {"Down from no selection: the first item", u"Purple", key::Down, u"", u"Red"},
        {"End from no selection: the last item", u"Purple", key::End, u"", u"Olive"},
        {"a letter from no selection", u"Purple", 0, u"b", u"Blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.put_Text(c.text);
        host.entries.clear();
        open();
        if (c.key_code != 0) {
            ASSERT_TRUE(simulate::press_key(c.key_code));
        }
        ASSERT_TRUE(simulate::type_text(c.typed));

        EXPECT_FALSE(popup().is_loaded());
        EXPECT_EQ(box.get_Text(), c.written);
        EXPECT_TRUE(is_result_flag(false));
        EXPECT_EQ(host.count_of("Change"), 1u);
    }
}

// A key that leaves the selection where it is chooses nothing; the list stays open for the next.
TEST_F(PopUpValueTest, AKeyThatSelectsNoOtherItemLeavesTheListOpen)
{
    struct Case {
        const char* name;
        const char16_t* text;
        int16_t key_code;
        const char16_t* typed;
    } const cases[] = {
        {"Down on the last item", u"Blue", key::Down, u""},
        {"Up on the first item", u"Red", key::Up, u""},
        {"Home on the first item", u"Red", key::Home, u""},
        {"a letter only the selected item begins with", u"Red", 0, u"r"},
        {"a letter no item begins with", u"Green", 0, u"z"},
        {"a key that is no list key", u"Green", key::Left, u""},
        {"a key that is no list key, nothing selected", u"Purple", key::Left, u""},
        {"a letter no item begins with, nothing selected", u"Purple", 0, u"z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.put_Text(c.text);
        host.entries.clear();
        open();
        const int16_t selected = popup().list().list_index();
        if (c.key_code != 0) {
            ASSERT_TRUE(simulate::press_key(c.key_code));
        }
        ASSERT_TRUE(simulate::type_text(c.typed));

        EXPECT_TRUE(popup().is_loaded());
        EXPECT_EQ(popup().list().list_index(), selected);
        EXPECT_EQ(box.get_Text(), c.text);
        EXPECT_TRUE(is_result_flag(true));
        EXPECT_EQ(host.count_of("Change"), 0u);
        popup().unload();
    }
}

TEST_F(PopUpValueTest, EnterWritesTheSelectedItemAndCloses)
{
    box.put_Text(u"Blue");
    open();
    ASSERT_TRUE(simulate::press_key(key::Down));  // on the last item: still open
    ASSERT_TRUE(simulate::press_key(key::Enter));
    EXPECT_FALSE(popup().is_loaded());
    EXPECT_EQ(box.get_Text(), u"Blue");
    EXPECT_TRUE(is_result_flag(false)) << "a result is delivered";
}

TEST_F(PopUpValueTest, EscapeOrEnterWithNothingSelectedClosesWithoutAResult)
{
    struct Case {
        const char* name;
        const char16_t* text;
        std::vector<int16_t> keys;
    } const cases[] = {
        {"Escape", u"Green", {key::Escape}},
        {"Escape after a key that chose nothing", u"Blue", {key::Down, key::Escape}},
        {"Enter with no item selected", u"Purple", {key::Enter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.put_Text(c.text);
        host.entries.clear();
        open();
        for (int16_t code : c.keys)
            ASSERT_TRUE(simulate::press_key(code));
        EXPECT_FALSE(popup().is_loaded());
        EXPECT_EQ(box.get_Text(), c.text);
        EXPECT_TRUE(is_result_flag(true));
        EXPECT_EQ(host.count_of("Change"), 0u);
    }
}

TEST_F(PopUpValueTest, EachOpeningRebuildsTheList)
{
    open();
    // Choosing row 0 writes Red and closes the pop-up, so the second open() must build a list of
    // four entries with Red selected.
    ASSERT_TRUE(simulate::click_item(popup().list(), 0));
    box.AddItem(Variant(u"Black"));
    open();
    ASSERT_EQ(popup().list().list_count(), 4) << "no entries left over from the earlier opening";
    EXPECT_EQ(popup().list().list(3), u"Black");
    EXPECT_EQ(popup().list().list_index(), 0) << "Red, the text the earlier choice wrote";
}

TEST_F(PopUpValueTest, PlacementFollowsTheAnchorWithoutClamping)
{
    struct Case {
        Twips control_width;
        Twips anchor_left;
        Twips anchor_top;
        Twips left;
        Twips top;
    };
    // The left edge is the anchor's left plus 315 less the control's width: 5000 + 315 - 2000 =
    // 3315, and 1000 + 315 - 3000 = -1685. Above the control the top is the anchor's top less the
    // height of 1815 and less 315: 9000 - 1815 - 315 = 6870.
    const Case cases[] = {
        {2000, 5000, 3000, 3315, 3000},
        {2000, 5000, 9000, 3315, 6870},  // 9000 + 1815 passes 10000: above the control
        {2000, 5000, 8185, 3315, 8185},  // exactly at the bottom: stays
        {3000, 1000, 2000, -1685, 2000}, // left of the screen: not clamped
        {2000, 5000, 200, 3315, 200},
    };
    // Fixes the bottom edge that the expected tops rest on: 8185 + 1815 is exactly 10000 and still
    // fits.
    app.screen().height = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.control_width << " at " << c.anchor_left
                                        << ", " << c.anchor_top);
        box.set_width(c.control_width);
        anchor_at(c.anchor_left, c.anchor_top);
        open();
        EXPECT_EQ(popup().width(), c.control_width);
        EXPECT_EQ(popup().height(), 1815);
        EXPECT_EQ(popup().left(), c.left);
        EXPECT_EQ(popup().top(), c.top);
        EXPECT_EQ(popup_context().PopUpLeft, c.left);
        EXPECT_EQ(popup_context().PopUpTop, c.top);
        // Takes the focus away from the pop-up before the next case sets a new width and anchor.
        simulate::focus(other);
    }
}

TEST_F(PopUpValueTest, TheListFillsTheWindowLessAFiveTwipFrame)
{
    open();
    const ListBox& list = popup().list();
    EXPECT_EQ(list.left(), 5);
    EXPECT_EQ(list.top(), 5);
    // The window is 2000 by 1815, and five twips go on each side: 2000 - 10 = 1990 and 1815 - 10 =
    // 1805.
    EXPECT_EQ(list.width(), 1990);
    EXPECT_EQ(list.height(), 1805);
    // With integral height on, a list box shrinks to whole rows and would no longer fill the frame
    // evenly.
    EXPECT_FALSE(list.is_integral_height());
    // The window has no border of its own, so the frame is its black background showing around the
    // list.
    EXPECT_EQ(popup().back_colour(), 0u);
    EXPECT_EQ(popup().border_style(), border_style::None);
}

TEST_F(PopUpValueTest, ActivatingAnotherWindowClosesWithoutAResult)
{
    open();
    ASSERT_TRUE(simulate::activate(form));
    // Lets one interval of the pop-up's timer pass after the other window became active, before
    // the pop-up is expected to be gone.
    app.advance_time(1);

    EXPECT_FALSE(popup().is_loaded());
    EXPECT_EQ(box.get_Text(), u"Green");
    EXPECT_TRUE(host.entries.empty());
    EXPECT_TRUE(is_result_flag(true));
}

TEST_F(PopUpValueTest, WhileActiveTheTimerKeepsItOpen)
{
    open();
    // Twenty intervals of a timer set to 1 pass here, and the pop-up stays loaded because its
    // window is still the active one.
    app.advance_time(20);
    EXPECT_TRUE(popup().is_loaded());
    EXPECT_EQ(popup().timer().interval(), 1);
}

// The choice is validated once, for the written text: the list test finds it and the range holds.
TEST_F(PopUpFlowTest, AChoiceInALimitedLongBoxRunsOneValidation)
{
    make_box(4, 1, u"10");
    box.put_LimitToList(true);
    for (const char16_t* item : {u"10", u"20", u"30"})
        box.AddItem(Variant(item));
    host.entries.clear();

    ASSERT_TRUE(simulate::click(box.drop_button()));
    host.entries.clear();  // the control's own focus entry and exit on the way
    ASSERT_TRUE(simulate::click_item(forms.value_list().list(), 2));

    // Comparing the whole log, not a count, also rules out a second validation or another event
    // around the Change.
    EXPECT_EQ(host.entries, (std::vector<std::string>{"Change 30 ok"}));
    EXPECT_TRUE(box.get_DataOK());
    EXPECT_EQ(CLng(box.get_Value()), 30);
}

}  // namespace
}  // namespace taviform::popup_test
