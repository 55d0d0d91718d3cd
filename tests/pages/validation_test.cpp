// The Validation page: loading the first selected control, writing all seven settings (Min and Max
// as the data type reads them, MaxLength as its text), the changed flag, and a failing write shown
// by the frame.
#include "tests/pages/pages_fixture.h"

#include "common/date.h"
#include "common/locale.h"
#include "pages/page_fields.h"

namespace taviform::testing {
namespace {

using ValidationTest = PagesTest;

TEST_F(ValidationTest, FieldsHaveTheirCaptionsItemsAndPlaces)
{
    add_control();
    open();
    auto& type = field<ComboBox>(u"Validation", "txtData_Type");
    // Each item's number equals its position, from 0 to 8, which lets the page use the list index
    // as the value of Data_Type.
    ASSERT_EQ(type.list_count(), 9);
    EXPECT_EQ(type.list(0), u"0=Text");
    EXPECT_EQ(type.list(8), u"8=Date");
    auto& locked = field<CheckBox>(u"Validation", "chkLocked");
    EXPECT_EQ(locked.caption(), u"Locked");
    EXPECT_EQ(locked.alignment(), 1);
    // Left, top, width and height, in twips.
    EXPECT_EQ((std::array{locked.left(), locked.top(), locked.width(), locked.height()}),
              (std::array<Twips, 4>{90, 2460, 3105, 285}));
    auto& min = field<TextBox>(u"Validation", "txtMin");
    EXPECT_EQ((std::array{min.left(), min.top(), min.width(), min.height()}),
              (std::array<Twips, 4>{2925, 1665, 960, 330}));
    EXPECT_EQ(field<Label>(u"Validation", "lblMaxLength").caption(), u"MaxLength:");
    EXPECT_TRUE(field<Label>(u"Validation", "lblMax").tool_tip().empty());
}

TEST_F(ValidationTest, LoadsTheFirstOfTwoControlsAndWritesAllSevenToIt)
{
    FakeControl& first = add_control();
    first.set(u"Required", true);
    first.set(u"Locked", true);
    first.set(u"Data_Type", int16_t{1});
    first.set(u"Min", int16_t{5});
    first.set(u"Max", int32_t{10});
    first.set(u"MaxLength", int32_t{12});
    FakeControl& second = add_control();
    second.set(u"Min", u"Z");
    open();

    EXPECT_EQ(field<CheckBox>(u"Validation", "chkRequired").value(), 1);
    EXPECT_EQ(field<CheckBox>(u"Validation", "chkLocked").value(), 1) << "Locked True opens checked";
    EXPECT_EQ(field<ComboBox>(u"Validation", "txtData_Type").list_index(), 1);
    EXPECT_EQ(field<TextBox>(u"Validation", "txtMin").text(), u"5");
    EXPECT_EQ(field<TextBox>(u"Validation", "txtMax").text(), u"10");
    EXPECT_EQ(field<TextBox>(u"Validation", "txtMaxLength").text(), u"12");

    click(u"Validation", "chkLimitToList");
    ASSERT_TRUE(frame->apply());
    const std::vector<std::pair<Text, Variant>> expected = {
        {u"Required", Variant(true)},        {u"LimitToList", Variant(true)},
        {u"Min", Variant(int16_t{5})},       {u"Max", Variant(int32_t{10})},
        {u"Data_Type", Variant(int16_t{1})}, {u"MaxLength", Variant(int32_t{12})},
        {u"Locked", Variant(true)},
    };
    EXPECT_EQ(first.puts, expected) << "unedited, Min and Max are written back as they were";
    EXPECT_TRUE(second.puts.empty());
}

TEST_F(ValidationTest, FieldTextsAreWrittenAsTheyStand)
{
    struct Case {
        const char* field;
        const char16_t* typed;
        const char16_t* property;
        Variant expected;
    };
    // A cleared limit is written as an empty text and not as an Empty value, and a date stays the
    // text that was typed. MaxLength differs: "40" arrives as the 32-bit number 40.
    const Case cases[] = {
        {"txtMax", u"", u"Max", Variant(Text())},
        {"txtMin", u"", u"Min", Variant(Text())},
        {"txtMin", u"A", u"Min", Variant(u"A")},
        {"txtMax", u"12/31/1999", u"Max", Variant(u"12/31/1999")},
        {"txtMaxLength", u"40", u"MaxLength", Variant(int32_t{40})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " typed \"" << to_utf8(c.typed) << '"');
        controls.clear();
        FakeControl& control = add_control();
        // Both limits start with a value, so clearing a field is a real change that the put has to
        // carry to the control.
        control.set(u"Min", int16_t{1});
        control.set(u"Max", int16_t{9});
        open();
        type_over(u"Validation", c.field, c.typed);
        ASSERT_TRUE(frame->apply());
        EXPECT_EQ(control.value(c.property), c.expected);
        frame->cancel();
    }
}

// An edited bound is stored as the chosen data type reads its text; an unedited one as loaded.
TEST(BoundValueTest, TheDataTypeReadsAnEditedBound)
{
    const Date june15 = DateFromParts(1998, 6, 15);
    const struct {
        const char* locale;
        const char16_t* text;
        Variant loaded;
        int16_t data_type;
        Variant expected;
    } cases[] = {
        {"en-US", u"6/15/1998", Variant(u""), 8, Variant(june15)},
        {"en-US", u"June 15, 1998", int16_t{0}, 8, Variant(june15)},
        {"de-DE", u"15.06.1998", Variant(u""), 8, Variant(june15)},
        {"en-GB", u"15/06/1998", Variant(u""), 8, Variant(june15)},
        {"en-US", u"soon", Variant(u""), 8, Variant(u"soon")},
        {"en-US", u"10", int16_t{0}, 4, Variant(10.0)},
        {"en-US", u"-2.5", int16_t{0}, 1, Variant(-2.5)},
        {"de-DE", u"2,5", int16_t{0}, 7, Variant(2.5)},
        {"en-US", u"100000", int16_t{0}, 3, Variant(100000.0)},  // an Integer range may pass 16 bits
        {"en-US", u"abc", int16_t{0}, 6, Variant(u"abc")},
        {"en-US", u"", int16_t{9}, 4, Variant(Text())},
        {"en-US", u"", int16_t{9}, 8, Variant(Text())},
        {"en-US", u"5", int16_t{0}, 0, Variant(u"5")},
        {"en-US", u"A", int16_t{0}, 0, Variant(u"A")},
        // Unedited: the field still shows what was loaded.
        {"en-US", u"5", int16_t{5}, 0, Variant(int16_t{5})},
        {"en-US", u"6/15/1998", Variant(june15), 0, Variant(june15)},
        {"en-US", u"M", Variant(u"M"), 8, Variant(u"M")},
        {"en-US", u"", Variant(), 4, Variant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.locale << " \"" << to_utf8(c.text) << "\" as Data_Type " << c.data_type);
        LocaleGuard locale(c.locale);
        EXPECT_EQ(page_fields::bound_value(c.text, c.loaded, c.data_type), c.expected);
    }
}

TEST_F(ValidationTest, ChoosingDateWritesDataType8)
{
    FakeControl& control = add_control();
    open();
    // The index chosen is also the number written: item 8 reaches the control as the 16-bit
    // integer 8.
    choose(u"Validation", "txtData_Type", 8);
    EXPECT_TRUE(frame->is_apply_enabled()) << "a new selection in the list marks the page changed";
    ASSERT_TRUE(frame->apply());
    EXPECT_EQ(control.value(u"Data_Type"), Variant(int16_t{8}));
}

TEST_F(ValidationTest, EveryEditMarksThePageChanged)
{
    struct Edit {
        const char* name;
        // The action takes the fixture by reference, which is why its helpers have to be public: a
        // lambda in this table is not a member of the test class.
        std::function<void(ValidationTest&)> action;
    };
    const Edit edits[] = {
        {"txtData_Type", [](ValidationTest& t) { t.choose(u"Validation", "txtData_Type", 3); }},
        {"txtMaxLength", [](ValidationTest& t) { t.type_over(u"Validation", "txtMaxLength", u"5"); }},
        {"txtMax", [](ValidationTest& t) { t.type_over(u"Validation", "txtMax", u"5"); }},
        {"txtMin", [](ValidationTest& t) { t.type_over(u"Validation", "txtMin", u"5"); }},
        {"chkRequired", [](ValidationTest& t) { t.click(u"Validation", "chkRequired"); }},
        {"chkLimitToList", [](ValidationTest& t) { t.click(u"Validation", "chkLimitToList"); }},
        {"chkLocked", [](ValidationTest& t) { t.click(u"Validation", "chkLocked"); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Each edit gets a new control and a new frame, so the changed flag starts clear and a
        // flag set by an earlier edit cannot hide one that fails to set it.
        controls.clear();
        add_control();
        open();
        const size_t page = *frame->find_page(u"Validation");
        ASSERT_FALSE(frame->is_page_changed(page));
        edit.action(*this);
        EXPECT_TRUE(frame->is_page_changed(page));
        EXPECT_FALSE(frame->is_page_changed(0)) << "the Behaviour page stays unchanged";
        EXPECT_TRUE(frame->is_apply_enabled());
        frame->cancel();
    }
}

TEST_F(ValidationTest, AMaxLengthThatIsNoNumberIsShownAndNothingIsLost)
{
    FakeControl& control = add_control();
    open();
    type_over(u"Validation", "txtMin", u"3");
    click(u"Validation", "chkLocked");
    type_over(u"Validation", "txtMaxLength", u"ten");
    // The handler must be in place before ok(), because the message box opens inside that call and
    // holds it until it is answered. A failed assertion in here leaves the handler, not the test.
    simulate::when_modal([&] {
        const Dialog* box = app.top_dialog();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, u"Type mismatch");
        simulate::answer_message_box();
    });
    frame->ok();

    EXPECT_TRUE(frame->is_open()) << "OK keeps the frame open when an apply fails";
    const size_t page = *frame->find_page(u"Validation");
    EXPECT_EQ(frame->current_page(), page);
    EXPECT_TRUE(frame->is_page_changed(page));
    EXPECT_TRUE(frame->is_apply_enabled());
    ASSERT_TRUE(frame->last_error().has_value());
    EXPECT_EQ(frame->last_error()->number(), error::TypeMismatch);
    EXPECT_EQ(field<TextBox>(u"Validation", "txtMin").text(), u"3");
    EXPECT_EQ(field<TextBox>(u"Validation", "txtMaxLength").text(), u"ten");
    EXPECT_EQ(field<CheckBox>(u"Validation", "chkLocked").value(), 1);
    // Data_Type is the fifth put and MaxLength would be the sixth. "ten" fails to convert before
    // the control can record it, so MaxLength is missing from the list, and Locked, the seventh,
    // is not reached.
    EXPECT_EQ(control.put_names(),
              (std::vector<Text>{u"Required", u"LimitToList", u"Min", u"Max", u"Data_Type"}))
        << "the writes before the failing one were made, none after it";

    // The page is still marked changed, so a second OK writes it again from the start. That is how
    // Locked, skipped by the first attempt, gets its value now.
    type_over(u"Validation", "txtMaxLength", u"10");
    frame->ok();
    EXPECT_FALSE(frame->is_open());
    EXPECT_EQ(control.value(u"MaxLength"), Variant(int32_t{10}));
    EXPECT_EQ(control.value(u"Locked"), Variant(true));
    EXPECT_EQ(control.value(u"Min"), Variant(u"3"));
}

TEST_F(ValidationTest, ASetterErrorIsShownWithItsDescription)
{
    FakeControl& control = add_control();
    // on_put runs before the value is stored, so throwing here acts like a setter that refuses the
    // value. Puts of other names go through.
    control.on_put = [](const Text& name, const Variant&) {
        if (name == u"Data_Type")
            throw AutomationError(error::InvalidPropertyValue);
    };
    open();
    choose(u"Validation", "txtData_Type", 2);
    simulate::when_modal([&] {
        EXPECT_EQ(app.top_dialog()->text, u"Invalid property value");
        EXPECT_EQ(app.top_dialog()->title, frame->caption());
        simulate::answer_message_box();
    });
    // The error does not leave apply() as an exception: the frame shows it, keeps it in
    // last_error() and returns false.
    EXPECT_FALSE(frame->apply());
    EXPECT_EQ(frame->last_error()->number(), error::InvalidPropertyValue);
    // The refused choice stays in the field, so it can be corrected without entering the rest
    // again.
    EXPECT_EQ(field<ComboBox>(u"Validation", "txtData_Type").list_index(), 2);
}

}  // namespace
}  // namespace taviform::testing
