// The Behaviour page: its fields, loading the first selected control, applying all eight settings,
// the changed flag and the Show Time availability.
#include "tests/pages/pages_fixture.h"

namespace taviform::testing {
namespace {

using BehaviourTest = PagesTest;

// Captions, items, tips and places are read from the live widgets after the page has been opened
// on one control. Nothing is edited here, so this test says nothing about loading or applying
// values.
TEST_F(BehaviourTest, FieldsHaveTheirCaptionsItemsPlacesAndTips)
{
    add_control();
    open();
    auto& style = field<ComboBox>(u"Behaviour", "txtButton_Style");
    EXPECT_EQ(style.style(), ComboStyle::DropDownList);
    // An assertion that ends the test, since the reads below index into the list: item 3 is there
    // only when the count is 4.
    ASSERT_EQ(style.list_count(), 4);
    EXPECT_EQ(style.list(3), u"3=Drop & Special Button");
    EXPECT_EQ(field<ComboBox>(u"Behaviour", "txtOn_Entry").list(2), u"2=Text Highlighted");

    auto& show_time = field<CheckBox>(u"Behaviour", "chkShow_Time");
    EXPECT_EQ(show_time.caption(), u"Show Time");
    EXPECT_EQ(show_time.alignment(), 1) << "the caption stands left of the box";
    EXPECT_EQ(show_time.tool_tip(), u"Show a time selection on the Date Pop-up");
    // Left, top, width and height are compared as one array, so a moved field shows all four
    // numbers in a single failure.
    EXPECT_EQ((std::array{show_time.left(), show_time.top(), show_time.width(), show_time.height()}),
              (std::array<Twips, 4>{330, 390, 2835, 285}));

    auto& error_label = field<Label>(u"Behaviour", "lblMsgError");
    EXPECT_EQ(error_label.caption(), u"Error Text");
    EXPECT_EQ(error_label.tool_tip(), u"Text to Msg if invalid . Leave blank for no message");
    auto& format = field<TextBox>(u"Behaviour", "txtDisplayFormat");
    EXPECT_EQ((std::array{format.left(), format.top(), format.width(), format.height()}),
              (std::array<Twips, 4>{2955, 1095, 2700, 330}));
    EXPECT_EQ(frame->page_title(0), u"Behaviour");
}

// Tells what the page wrote from what the test prepared: set() changes a fake control's value
// without recording it, while a put made by the page lands in puts. After the apply, the first
// control's puts must therefore be exactly the page's writes, and the other two must have none.
TEST_F(BehaviourTest, LoadsTheFirstOfThreeControlsAndAppliesToItAlone)
{
    FakeControl& first = add_control();
    first.set(u"Button_Style", int16_t{3});
    first.set(u"On_Entry", int16_t{2});
    first.set(u"MsgError", u"Bad entry");
    first.set(u"DisplayFormat", u"0.00");
    first.set(u"ToolTipText", u"Amount");
    first.set(u"AutoComplete", true);
    FakeControl& second = add_control();
    second.set(u"MsgError", u"Second");
    FakeControl& third = add_control();
    open();

    EXPECT_EQ(field<ComboBox>(u"Behaviour", "txtButton_Style").list_index(), 3);
    EXPECT_EQ(field<ComboBox>(u"Behaviour", "txtOn_Entry").list_index(), 2);
    EXPECT_EQ(field<TextBox>(u"Behaviour", "txtMsgError").text(), u"Bad entry");
    EXPECT_EQ(field<TextBox>(u"Behaviour", "txtDisplayFormat").text(), u"0.00");
    EXPECT_EQ(field<CheckBox>(u"Behaviour", "chkAutoComplete").value(), 1);
    // Filling the fields from the control must not count as an edit, or the user could apply a
    // page nobody touched.
    EXPECT_FALSE(frame->is_apply_enabled()) << "a page that has just loaded is not changed";

    type_over(u"Behaviour", "txtToolTipText", u"Total");
    ASSERT_TRUE(frame->apply());

    // Only the tip was edited, yet all eight settings are written back, in this order. ShowErrors
    // and Show_Time were not set above, so they must return as the control started. The comparison
    // covers the Variant types too: a style written as a 32-bit 3 would not do for int16_t 3.
    const std::vector<std::pair<Text, Variant>> expected = {
        {u"Button_Style", Variant(int16_t{3})}, {u"ShowErrors", Variant(true)},
        {u"MsgError", Variant(u"Bad entry")},   {u"Show_Time", Variant(false)},
        {u"ToolTipText", Variant(u"Total")},    {u"AutoComplete", Variant(true)},
        {u"DisplayFormat", Variant(u"0.00")},   {u"On_Entry", Variant(int16_t{2})},
    };
    EXPECT_EQ(first.puts, expected) << "all eight, in order, with their types";
    EXPECT_TRUE(second.puts.empty());
    EXPECT_TRUE(third.puts.empty());
    EXPECT_EQ(second.value(u"MsgError"), Variant(u"Second"));
    EXPECT_FALSE(frame->is_apply_enabled()) << "an apply clears the changed flag";
}

// Availability is checked twice in each row, once after loading and once after a new style is
// chosen, so the page has to work it out at both moments. In the rows, Show Time is enabled only
// for Data_Type 8 with style 2 or 3. For example, {8, 1, false, 3, true} opens disabled and
// becomes enabled when style 3 is chosen, while Data_Type 0 stays disabled even with style 3.
TEST_F(BehaviourTest, ShowTimeIsOfferedForADateBoxWithASpecialButton)
{
    struct Case {
        int16_t data_type;
        int16_t loaded_style;
        bool is_enabled_at_load;
        int16_t chosen_style;
        bool is_enabled_after;
    };
    const Case cases[] = {
        {8, 2, true, 1, false}, {8, 1, false, 3, true}, {8, 3, true, 0, false}, {8, 0, false, 2, true},
        {0, 2, false, 3, false}, {0, 3, false, 2, false}, {1, 2, false, 3, false}, {7, 0, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Data_Type " << c.data_type << ", style " << c.loaded_style
                                        << " then " << c.chosen_style);
        // The page loads the first control, so one left over from the previous row would be loaded
        // in place of this row's.
        controls.clear();
        add_control().set(u"Data_Type", c.data_type);
        controls.back()->set(u"Button_Style", c.loaded_style);
        open();
        // Looked up again in each row, because the page is opened anew; within the row the same
        // widget is expected to follow the choice of style.
        auto& show_time = field<CheckBox>(u"Behaviour", "chkShow_Time");
        EXPECT_EQ(show_time.is_enabled(), c.is_enabled_at_load);
        choose(u"Behaviour", "txtButton_Style", c.chosen_style);
        EXPECT_EQ(show_time.is_enabled(), c.is_enabled_after);
        frame->cancel();
    }
}

// An apply writes all eight settings, including those whose field is disabled. If a disabled box
// were read as unchecked, editing any other field would silently turn a stored True into False.
TEST_F(BehaviourTest, ADisabledShowTimeKeepsItsStateAndIsAppliedAsLoaded)
{
    FakeControl& control = add_control();
    control.set(u"Show_Time", true);
    open();
    auto& show_time = field<CheckBox>(u"Behaviour", "chkShow_Time");
    EXPECT_FALSE(show_time.is_enabled()) << "a text box offers no time";
    EXPECT_EQ(show_time.value(), 1);
    // An edit to a different field gives the apply a reason to run while Show Time itself stays
    // untouched.
    choose(u"Behaviour", "txtOn_Entry", 1);
    ASSERT_TRUE(frame->apply());
    EXPECT_EQ(control.value(u"Show_Time"), Variant(true));
}

// The box opens checked, so a single click unchecks it, and the apply must put a Boolean False
// rather than leave the setting out.
TEST_F(BehaviourTest, UncheckedShowErrorsIsAppliedAsFalse)
{
    FakeControl& control = add_control();
    open();
    EXPECT_EQ(field<CheckBox>(u"Behaviour", "chkShowErrors").value(), 1) << "ShowErrors True opens checked";
    click(u"Behaviour", "chkShowErrors");
    EXPECT_TRUE(frame->is_apply_enabled());
    ASSERT_TRUE(frame->apply());
    EXPECT_EQ(control.value(u"ShowErrors"), Variant(false));
}

// Starts from a message that is not empty, so clearing it is a real change. The result must be a
// Variant holding an empty text, which differs from the empty Variant().
TEST_F(BehaviourTest, AnEmptyErrorTextIsAppliedAsTheEmptyText)
{
    FakeControl& control = add_control();
    control.set(u"MsgError", u"Please enter a number");
    open();
    type_over(u"Behaviour", "txtMsgError", u"");
    EXPECT_TRUE(frame->is_apply_enabled());
    ASSERT_TRUE(frame->apply());
    EXPECT_EQ(control.value(u"MsgError"), Variant(Text()));
}

TEST_F(BehaviourTest, EveryEditMarksThePageChanged)
{
    // The action receives the test as an argument, so the lambdas in the table need no capture to
    // reach its helpers.
    struct Edit {
        const char* name;
        std::function<void(BehaviourTest&)> action;
    };
    // Each edit moves its field away from what a new control holds, such as style 0 to 1 or an
    // empty format to "#". Choosing the value already there would not show that the edit is
    // noticed.
    const Edit edits[] = {
        {"txtButton_Style", [](BehaviourTest& t) { t.choose(u"Behaviour", "txtButton_Style", 1); }},
        {"txtOn_Entry", [](BehaviourTest& t) { t.choose(u"Behaviour", "txtOn_Entry", 2); }},
        {"txtDisplayFormat", [](BehaviourTest& t) { t.type_over(u"Behaviour", "txtDisplayFormat", u"#"); }},
        {"txtToolTipText", [](BehaviourTest& t) { t.type_over(u"Behaviour", "txtToolTipText", u"x"); }},
        {"txtMsgError", [](BehaviourTest& t) { t.type_over(u"Behaviour", "txtMsgError", u"x"); }},
        {"chkShowErrors", [](BehaviourTest& t) { t.click(u"Behaviour", "chkShowErrors"); }},
        {"chkAutoComplete", [](BehaviourTest& t) { t.click(u"Behaviour", "chkAutoComplete"); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // A new control and a new opening for each edit, so that one edit's changed flag cannot
        // hide that the next one failed to set its own.
        controls.clear();
        add_control();
        open();
        // Without this check a page that opened already changed would pass the expectations below
        // whatever the edit did.
        ASSERT_FALSE(frame->is_page_changed(0));
        edit.action(*this);
        EXPECT_TRUE(frame->is_page_changed(0));
        EXPECT_TRUE(frame->is_apply_enabled());
        frame->cancel();
    }
}

// The test itself sets only Data_Type, so the style 2 found at the end can only have come from the
// page. Here ok() both writes the setting and closes the frame.
TEST_F(BehaviourTest, ANewStyleIsWrittenThroughTheSetter)
{
    FakeControl& control = add_control();
    control.set(u"Data_Type", int16_t{8});
    open();
    choose(u"Behaviour", "txtButton_Style", 2);
    frame->ok();
    EXPECT_FALSE(frame->is_open());
    EXPECT_EQ(control.value(u"Button_Style"), Variant(int16_t{2}));
}

}  // namespace
}  // namespace taviform::testing
