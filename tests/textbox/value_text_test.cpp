// Value, Format_Display, c2asd and the SQL properties of the control.
#include <gtest/gtest.h>

#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

using Log = std::vector<std::string>;

// The value goes in as a number and comes back as text: once 1234.5 is shown as $1,234.50,
// get_Value returns that shown text and no longer the number.
TEST_F(TaviTextTest, CurrencyValueShowsInTheCurrencyFormat)
{
    make_type(data_type::CurrencyType);
    box.put_Value(1234.5);
    EXPECT_EQ(box.get_Text(), u"$1,234.50");
    EXPECT_TRUE(box.get_DataOK());
    EXPECT_EQ(box.get_Value(), Variant(u"$1,234.50"));
    EXPECT_EQ(recorder.log.front(), "notify Value") << "the host's value is stored and notified first";
}

// The store and its notification come before the conversion to text, so the throw undoes neither:
// Value is Null while the box still shows 12.
TEST_F(TaviTextTest, NullValueFailsAfterItIsStored)
{
    box.put_Text(u"12");
    recorder.log.clear();
    try {
        box.put_Value(Variant::null());
        // Reached only when put_Value returns; FAIL records the failure and leaves the test
        // without throwing, so the catch below cannot swallow it.
        FAIL() << "Null has no text form";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), error::InvalidUseOfNull);
    }
    EXPECT_TRUE(box.get_Value().is_null());
    EXPECT_EQ(box.get_Text(), u"12");
    EXPECT_EQ(recorder.log, (Log{"notify Value"}));
}

// A control that was not initialised as new (as after restoring its properties) keeps ValueToText
// False until its first valid change: setting Value only stores it.
TEST(TaviTextRestoredTest, ValueOnlyStoredWhileValueToTextIsFalse)
{
    Application app;
    LocaleGuard locale("en-US");
    RecordingSite site;
    // Declared after the site it points to, so it is destroyed first and never outlives it.
    TaviText box;
    box.set_site(&site);
    ASSERT_FALSE(box.is_value_to_text());

    // The same Null that throws in the test above passes here, because no text is made from it.
    box.put_Value(Variant::null());
    EXPECT_TRUE(box.get_Value().is_null());
    EXPECT_EQ(box.get_Text(), u"");
    EXPECT_EQ(site.changes, (std::vector<Text>{u"Value"}));

    box.put_Text(u"x");  // type 0 with nothing required: valid
    EXPECT_TRUE(box.is_value_to_text()) << "the first valid change turns it on";
}

struct FormatCase {
    const char* why;
    int16_t code;
    const char16_t* display_format;
    const char16_t* text;
    const char16_t* shown;
    bool is_valid;
    const char16_t* value = nullptr;  // Value after the display: nullptr when it is the text shown
};

TEST_F(TaviTextTest, FormatDisplayRewritesValidData)
{
    const FormatCase cases[] = {
        {"currency by default", data_type::CurrencyType, u"", u"1234.5", u"$1,234.50", true},
        {"date in the general form", data_type::DateType, u"", u"June 15, 1998", u"6/15/1998", true},
        {"date with its time", data_type::DateType, u"", u"6/15/1998 14:30", u"6/15/1998 2:30:00 PM", true},
        {"display format for a long", data_type::LongType, u"#,##0", u"1234567", u"1,234,567", true},
        // The display rounds, the value stays as typed.
        {"display format wins over currency", data_type::CurrencyType, u"0.0", u"2.26", u"2.3", true, u"2.26"},
        {"a format the type rejects", data_type::LongType, u"0 \"units\"", u"12", u"12 units", false},
        {"number stays as it is", data_type::NumberType, u"", u"1234.5", u"1234.5", true},
        {"invalid data is never reformatted", data_type::CurrencyType, u"", u"12x", u"12x", false},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.why);
        // One box serves all rows, so each row sets its format again; an empty one replaces what
        // the row before left.
        box.put_DisplayFormat(c.display_format);
        make_type(c.code);
        box.put_Text(c.text);
        box.Format_Display();
        EXPECT_EQ(box.get_Text(), Text(c.shown));
        // Read after the display, so it judges the text now shown: 12 is a valid Long, but 12
        // units is not.
        EXPECT_EQ(box.get_DataOK(), c.is_valid);
        if (c.is_valid) {
            // For 2.26 under the format 0.0 the box shows 2.3 while Value must still be 2.26; rows
            // without a value of their own expect the shown text.
            EXPECT_EQ(box.get_Value(), Variant(Text(c.value ? c.value : c.shown)));
        }
    }
}

TEST_F(TaviTextTest, FormatDisplayReportsInvalidDataUnderBothTitles)
{
    box.put_MsgError(u"Whole numbers");
    answer_message_boxes(1);
    box.put_Text(u"1.5");
    recorder.log.clear();

    // Formatting invalid text validates it again, which raises the first box, and then reports it
    // under a second title, so two answers are needed.
    answer_message_boxes(2);
    box.Format_Display();
    EXPECT_EQ(recorder.log, (Log{"notify DataOK", "box Data Entry Invalid: Whole numbers", "DataError",
                                 "Change", "box Invalid Entry: Whole numbers"}));
    EXPECT_EQ(box.get_Text(), u"1.5");
}

TEST_F(TaviTextTest, FormatDisplayIsQuietWhileAPopUpIsOpen)
{
    make_type(data_type::CurrencyType);
    box.put_MsgError(u"An amount");
    answer_message_boxes(1);
    box.put_Text(u"x");
    recorder.log.clear();

    // The text is still the invalid x, which would otherwise raise both boxes; the empty log shows
    // that validation and Change are skipped too.
    popup_context().PopUpOpen = true;
    box.Format_Display();
    EXPECT_TRUE(recorder.log.empty());

    popup_context().PopUpOpen = false;
    box.put_Text(u"5");
    box.Format_Display();
    EXPECT_EQ(box.get_Text(), u"$5.00");
}

TEST_F(TaviTextTest, C2asdAndSqlProperties)
{
    // The 5th of March pins the order as month, day, year, with both padded to two digits.
    EXPECT_EQ(box.c2asd(DateFromParts(2001, 3, 5)), Variant(u"03\\05\\2001"));
    // Text is accepted as a date as well, and its time is dropped without rounding: one minute
    // before midnight stays on the 31st.
    EXPECT_EQ(box.c2asd(Variant(u"12/31/1999 11:59 PM")), Variant(u"12\\31\\1999"));

    box.put_SQL_Value(u"12");
    box.put_SQL_Phrase(u"[Qty] = 12");
    EXPECT_EQ(box.get_SQL_Value(), u"12");
    EXPECT_EQ(box.get_SQL_Phrase(), u"[Qty] = 12");
    EXPECT_EQ(recorder.log, (Log{"notify SQL_Value", "notify SQL_Phrase"}));
}

TEST_F(TaviTextTest, BoundsKeepTheirType)
{
    // The bounds may differ in type: a text Max stays text and is not turned into a number, beside
    // a Min that stays a Date.
    box.put_Max(Variant(u"100"));
    box.put_Min(Date{35958.0});
    EXPECT_EQ(box.get_Max(), Variant(u"100"));
    EXPECT_EQ(box.get_Min(), Variant(Date{35958.0}));
}

}  // namespace
}  // namespace taviform::testing
