// The value behind the display: a display form that reads as another value (a date written in the
// other day/month order, an amount rounded to whole yen) is never read back as the value, however
// often the user comes and goes.
#include <gtest/gtest.h>

#include "common/variant_convert.h"
#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

struct DisplayCase {
    const char* locale;
    int16_t code;
    const char16_t* display_format;
    const char16_t* typed;
    const char16_t* shown;  // after each focus exit
    const char16_t* value;  // Value after each focus exit
    const char16_t* plain;  // the text for editing at each focus entry after the first
    const char16_t* sql;
};

const DisplayCase display_cases[] = {
    // Day and month in the display's order, not the locale's: the date stays 12 June.
    {"en-GB", data_type::DateType, u"mm/dd/yyyy", u"12/06/1998", u"06/12/1998", u"12/06/1998",
     u"12/06/1998", u"#06\\12\\1998#"},
    {"en-US", data_type::DateType, u"dd/mm/yyyy", u"6/12/1998", u"12/06/1998", u"6/12/1998",
     u"6/12/1998", u"#06\\12\\1998#"},
    {"de-DE", data_type::DateType, u"mm.dd.yyyy", u"12.06.1998", u"06.12.1998", u"12.06.1998",
     u"12.06.1998", u"#06\\12\\1998#"},
    // A display without the year would read as a day of this year (the clock's 1998).
    {"en-GB", data_type::DateType, u"dd mmm", u"12/06/1990", u"12 Jun", u"12/06/1990",
     u"12/06/1990", u"#06\\12\\1990#"},
    // A display that rounds: the amount stays as typed.
    {"ja-JP", data_type::CurrencyType, u"", u"1234.5", u"\uFFE51,235", u"1234.5", u"1234.5", u"1234.5"},
    {"en-US", data_type::CurrencyType, u"0", u"2.5", u"3", u"2.5", u"2.5", u"2.5"},
    {"de-DE", data_type::DoubleType, u"0.0", u"2,25", u"2,3", u"2,25", u"2,25", u"2.25"},
    // A display that reads as the same value becomes Value, as it always did.
    {"en-US", data_type::CurrencyType, u"", u"1234.5", u"$1,234.50", u"$1,234.50", u"1234.5", u"1234.5"},
    {"en-GB", data_type::DateType, u"dd/mm/yyyy", u"12/6/1998", u"12/06/1998", u"12/06/1998",
     u"12/06/1998", u"#06\\12\\1998#"},
};

TEST_F(FocusTaviTextTest, TheDisplayIsNeverReadBackAsAnotherValue)
{
    for (const DisplayCase& c : display_cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + to_utf8(c.display_format) + "\" \"" + to_utf8(c.typed) +
                     "\"");
        LocaleGuard under(c.locale);
        box.put_DisplayFormat(c.display_format);
        make_type(c.code);
        box.put_Text(u"");
        enter();
        simulate::type_text(c.typed);
        for (int visit = 1; visit <= 3; ++visit) {
            SCOPED_TRACE("visit " + std::to_string(visit));
            leave();
            EXPECT_TRUE(box.get_DataOK());
            EXPECT_EQ(box.get_Text(), c.shown);
            EXPECT_EQ(box.get_Value(), Variant(c.value));
            EXPECT_EQ(box.get_SQL_Value(), c.sql);
            enter();
            EXPECT_EQ(box.get_Text(), c.plain);
        }
        leave();
    }
}

// The entry behind the display holds only while the box shows that display: a text typed or set
// afterwards is read as itself, even when it spells the display.
TEST_F(FocusTaviTextTest, TheEntryBehindTheDisplayGoesWithTheDisplay)
{
    LocaleGuard british("en-GB");
    box.put_DisplayFormat(u"mm/dd/yyyy");
    make_type(data_type::DateType);
    box.put_Text(u"");
    enter();
    simulate::type_text(u"12/06/1998");
    leave();
    ASSERT_EQ(box.get_Text(), u"06/12/1998");

    // The picker opens on the date typed.
    box.put_Button_Style(2);
    {
        RecordingLauncher launcher;
        ASSERT_TRUE(simulate::click(box.special_button()));
        EXPECT_EQ(CDate(popup_context().PopUpData), DateFromParts(1998, 6, 12));
        leave();
    }
    box.put_Text(u"");
    box.put_Text(u"06/12/1998");
    EXPECT_EQ(CDate(box.get_Value()), DateFromParts(1998, 12, 6));

    // A Text box's value is its text, whatever a Date box kept behind it.
    box.put_Text(u"12/06/1998");
    enter();
    leave();
    ASSERT_EQ(box.get_Text(), u"06/12/1998");
    ASSERT_EQ(CDate(box.get_Value()), DateFromParts(1998, 6, 12));
    make_type(data_type::TextType);
    EXPECT_EQ(box.get_Value(), Variant(u"06/12/1998"));
}

}  // namespace
}  // namespace taviform::testing
