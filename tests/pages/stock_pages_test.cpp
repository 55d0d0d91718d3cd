// The stock colour and font pages: the colour properties found in the type information, the
// colour text, and applying colours and fonts.
#include "tests/pages/pages_fixture.h"

#include "platform/container/page_frame/stock_pages.h"

namespace taviform::testing {
namespace {

using StockPagesTest = PagesTest;

TEST(ColourText, ReadsTheShownFormAndDecimalNumbers)
{
    struct Case {
        const char16_t* text;
        std::optional<Colour> expected;
    };
    // The prefix is read in either case, the closing ampersand may be missing and blanks around a
    // number are ignored. The largest value is 32 bits wide: 4294967295 is 0xFFFFFFFF, and one
    // more is rejected in decimal as in hexadecimal. A prefix without digits, a sign or an empty
    // text gives no colour.
    const Case cases[] = {
        {u"&H80000005&", 0x80000005}, {u"&h00ff00&", 0x0000FF00}, {u"&HFF", 0xFF},
        {u"255", 255},                {u" 16 ", 16},               {u"4294967295", 0xFFFFFFFF},
        {u"4294967296", std::nullopt}, {u"&H100000000&", std::nullopt}, {u"red", std::nullopt},
        {u"", std::nullopt},          {u"&H&", std::nullopt},       {u"-1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        EXPECT_EQ(parse_colour_text(c.text), c.expected);
    }
    EXPECT_EQ(colour_text(0x80000005), u"&H80000005&");
    EXPECT_EQ(parse_colour_text(colour_text(0x00C0FFEE)), Colour{0x00C0FFEE});
}

TEST_F(StockPagesTest, TheColourPageListsTheColourPropertiesOfTheTypeInformation)
{
    add_control();
    open();
    auto& properties = field<ComboBox>(u"Color", "cboProperties");
    std::vector<Text> names;
    for (int16_t i = 0; i < properties.list_count(); ++i)
        names.push_back(properties.list(i));
    // The names come in alphabetical order. The next test relies on these positions: 1 is
    // ErrBackColor and 3 is ForeColor.
    EXPECT_EQ(names, (std::vector<Text>{u"BackColor", u"ErrBackColor", u"ErrForeColor", u"ForeColor"}));
    EXPECT_EQ(properties.list_index(), 0);
    EXPECT_EQ(field<TextBox>(u"Color", "txtColour").text(), u"&H80000005&");
}

TEST_F(StockPagesTest, TheColourPageWritesTheColoursEdited)
{
    FakeControl& control = add_control();
    open();
    choose(u"Color", "cboProperties", 1);
    EXPECT_EQ(field<TextBox>(u"Color", "txtColour").text(), u"&H000000FF&");
    EXPECT_FALSE(frame->is_apply_enabled()) << "showing a property's colour is no edit";
    ASSERT_TRUE(simulate::click(field<Label>(u"Color", "Palette(12)")));
    EXPECT_TRUE(frame->is_apply_enabled());
    // Moving to another property must keep the pending edit of ErrBackColor, since both are
    // written by the one apply below.
    choose(u"Color", "cboProperties", 3);
    type_over(u"Color", "txtColour", u"&H80000012&");
    ASSERT_TRUE(frame->apply());
    // The two properties that were not edited get no put. 0x80000012 is too large for a positive
    // int32_t, so the cast keeps its bits and the expected number is negative.
    const std::vector<std::pair<Text, Variant>> expected = {
        {u"ErrBackColor", Variant(int32_t{0x00FF0000})},
        {u"ForeColor", Variant(static_cast<int32_t>(0x80000012))},
    };
    EXPECT_EQ(control.puts, expected);
}

TEST_F(StockPagesTest, AColourThatIsNoColourIsShownAsAnInvalidValue)
{
    FakeControl& control = add_control();
    open();
    type_over(u"Color", "txtColour", u"sky");
    // The answer to the message box is arranged before apply(), which does not return until the
    // box is closed. If no box opened, the fixture's destructor would report the answer left over.
    simulate::expect_message_box();
    EXPECT_FALSE(frame->apply());
    EXPECT_EQ(frame->last_error()->number(), error::InvalidPropertyValue);
    EXPECT_TRUE(control.puts.empty());
    EXPECT_EQ(field<TextBox>(u"Color", "txtColour").text(), u"sky");
}

TEST_F(StockPagesTest, TheFontPageEditsTheFontObjectAndAssignsItAgain)
{
    FakeControl& control = add_control();
    // add_control() makes a new Font object and open() reads it, so the value has to be set
    // between the two.
    font->set(u"Bold", true);
    open();
    EXPECT_EQ(field<ComboBox>(u"Font", "cboName").text(), u"MS Sans Serif");
    EXPECT_EQ(field<TextBox>(u"Font", "txtSize").text(), u"8.25");
    EXPECT_EQ(field<CheckBox>(u"Font", "chkBold").value(), 1);
    EXPECT_FALSE(frame->is_apply_enabled());
    choose(u"Font", "cboName", 1);
    click(u"Font", "chkItalic");
    type_over(u"Font", "txtSize", u"12");
    ASSERT_TRUE(frame->apply());
    EXPECT_EQ(font->value(u"Name"), Variant(u"Arial"));
    // Currency counts ten-thousandths, so a size of 12 is 120000 units.
    EXPECT_EQ(font->value(u"Size"), Variant(Currency::from_units(120000)));
    EXPECT_EQ(font->value(u"Italic"), Variant(true));
    EXPECT_EQ(font->value(u"Bold"), Variant(true));
    // The edits go to the Font object, which records its own puts. The control sees a single put,
    // which hands it the Font again.
    ASSERT_EQ(control.put_names(), std::vector<Text>{u"Font"});
    // Comparing the IUnknown pointers is COM's test of identity: the control must get the same
    // Font object back, not a copy.
    EXPECT_EQ(com::interface_of(control.value(u"Font").object()), com::ComPtr<com::IUnknown>(font->unknown()));
}

}  // namespace
}  // namespace taviform::testing
