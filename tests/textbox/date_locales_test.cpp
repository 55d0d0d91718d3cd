// A Date box under locales whose date separator is also a number separator: what the user types
// is shown, stored, written into the SQL texts and handed to the date pop-up as that date.
#include <gtest/gtest.h>

#include "common/variant_convert.h"
#include "textbox/display_rules.h"
#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

struct TypedDate {
    const char* locale;
    const char16_t* typed;
    const char16_t* shown;  // after focus exit, in the locale's general date form
    const char16_t* sql;
};

const TypedDate typed_dates[] = {
    {"de-DE", u"15.06.1998", u"15.06.1998", u"#06\\15\\1998#"},
    {"de-DE", u"3.4.2000", u"03.04.2000", u"#04\\03\\2000#"},
    {"de-DE", u"15.6.98", u"15.06.1998", u"#06\\15\\1998#"},
    {"de-DE", u"15/06/1998", u"15.06.1998", u"#06\\15\\1998#"},
    {"de-DE", u"15. Juni 1998", u"15.06.1998", u"#06\\15\\1998#"},
    {"de-DE", u"15.06.1998 14:30", u"15.06.1998 14:30:00", u"#06\\15\\1998#"},
    {"de-DE", u"15.06.", u"15.06.1998", u"#06\\15\\1998#"},
    {"da-DK", u"15.06.1998", u"15.06.1998", u"#06\\15\\1998#"},
    {"da-DK", u"3.4.2000", u"03.04.2000", u"#04\\03\\2000#"},
    {"da-DK", u"15-06-1998", u"15.06.1998", u"#06\\15\\1998#"},
    {"da-DK", u"15.06.1998 14.30", u"15.06.1998 14.30.00", u"#06\\15\\1998#"},
    {"da-DK", u"15. juni 1998", u"15.06.1998", u"#06\\15\\1998#"},
    {"tr-TR", u"15.06.1998", u"15.06.1998", u"#06\\15\\1998#"},
    {"tr-TR", u"15 Haziran 1998", u"15.06.1998", u"#06\\15\\1998#"},
    {"en-US", u"6/15/1998", u"6/15/1998", u"#06\\15\\1998#"},
    {"en-US", u"June 15, 1998", u"6/15/1998", u"#06\\15\\1998#"},
    {"en-US", u"1998-06-15", u"6/15/1998", u"#06\\15\\1998#"},
    {"en-US", u"6/15/1998 2:30 PM", u"6/15/1998 2:30:00 PM", u"#06\\15\\1998#"},
    {"en-US", u"14.30", u"2:30:00 PM", u"#12\\30\\1899#"},
};

TEST_F(FocusTaviTextTest, ADateBoxKeepsTheDateTypedUnderEachLocale)
{
    recorder.data_field = u"When";
    make_type(data_type::DateType);
    box.put_Button_Style(2);
    RecordingLauncher launcher;
    for (const TypedDate& c : typed_dates) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + to_utf8(c.typed) + "\"");
        LocaleGuard under(c.locale);
        const Date typed = CDate(Variant(c.typed));
        box.put_Text(u"");
        enter();
        simulate::type_text(c.typed);
        leave();
        EXPECT_EQ(box.get_Text(), c.shown);
        EXPECT_TRUE(box.get_DataOK());
        EXPECT_EQ(CDate(box.get_Value()), typed);
        EXPECT_EQ(box.get_SQL_Value(), c.sql);
        EXPECT_EQ(box.get_SQL_Phrase(), Text(u"[When] = ") + c.sql);

        // Coming back shows the same date for editing, and the pop-up opens on it.
        enter();
        EXPECT_EQ(CDate(Variant(box.get_Text())), typed);
        ASSERT_TRUE(simulate::click(box.special_button()));
        EXPECT_EQ(CDate(popup_context().PopUpData), typed);
        leave();
    }
}

// The public c2asd reads the text as a date under the user locale, whatever a number reading of
// the same text would give.
TEST(C2asdUnderLocales, ReadsADateBeforeANumber)
{
    FixedClockGuard clock(DateFromParts(1998, 6, 12));
    const struct {
        const char* locale;
        const char16_t* text;
        const char* expected;
    } cases[] = {
        {"de-DE", u"15.06.1998", "06\\15\\1998"},
        {"da-DK", u"3.4.2000", "04\\03\\2000"},
        {"tr-TR", u"1.2.2003", "02\\01\\2003"},
        {"en-US", u"14.30", "12\\30\\1899"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + to_utf8(c.text));
        LocaleGuard locale(c.locale);
        EXPECT_EQ(to_utf8(c2asd_text(Variant(c.text))), c.expected);
    }
}

// A number box reads the same text as a number, and under de-DE its points group no full three
// digits: invalid data, not the number 15061998.
TEST_F(FocusTaviTextTest, ANumberBoxTakesNoDateForAGroupedNumber)
{
    LocaleGuard german("de-DE");
    make_type(data_type::DoubleType);
    box.put_Text(u"");
    enter();
    simulate::type_text(u"15.06.1998");
    leave();
    EXPECT_FALSE(box.get_DataOK());
    EXPECT_EQ(box.get_SQL_Value(), u"NULL");
    enter();
    EXPECT_EQ(box.get_Text(), u"15.06.1998");
}

}  // namespace
}  // namespace taviform::testing
