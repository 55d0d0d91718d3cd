// A number box under locales whose decimal separator is a comma: a fraction is typed with the
// locale's own separator, and a point that groups no full three digits is invalid data, never a
// number ten or a hundred times larger.
#include <gtest/gtest.h>

#include "tests/textbox/tavi_text_fixture.h"

namespace taviform::testing {
namespace {

struct TypedNumber {
    const char* locale;
    const char16_t* typed;
    bool valid;
    const char16_t* shown;  // after focus exit: the Currency display, or the text kept as typed
    const char16_t* sql;
};

const TypedNumber typed_numbers[] = {
    {"de-DE", u"12,5", true, u"12,50\u00A0\u20AC", u"12.5"},
    {"de-DE", u"1.234,5", true, u"1.234,50\u00A0\u20AC", u"1234.5"},
    {"de-DE", u"12.5", false, u"12.5", u"NULL"},
    {"de-DE", u"1.2345", false, u"1.2345", u"NULL"},
    {"fr-FR", u"0,5", true, u"0,50\u00A0\u20AC", u"0.5"},
    {"fr-FR", u"1,25", true, u"1,25\u00A0\u20AC", u"1.25"},
    {"da-DK", u"12,5", true, u"12,50\u00A0kr.", u"12.5"},
    {"da-DK", u"12.5", false, u"12.5", u"NULL"},
    {"tr-TR", u"2,25", true, u"\u20BA2,25", u"2.25"},
    {"tr-TR", u"2.25", false, u"2.25", u"NULL"},
    // en-US keeps refusing the comma key, so "1,5" types as 15.
    {"en-US", u"1,5", true, u"$15.00", u"15"},
    {"en-US", u"1.5", true, u"$1.50", u"1.5"},
};

TEST_F(FocusTaviTextTest, ACurrencyBoxTakesTheLocalesDecimalSeparatorAndRefusesStrayGroups)
{
    make_type(data_type::CurrencyType);
    for (const TypedNumber& c : typed_numbers) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + to_utf8(c.typed) + "\"");
        LocaleGuard under(c.locale);
        box.put_Text(u"");
        enter();
        simulate::type_text(c.typed);
        EXPECT_EQ(box.get_DataOK(), c.valid);
        leave();
        EXPECT_EQ(box.get_DataOK(), c.valid);
        EXPECT_EQ(box.get_Text(), c.shown);
        EXPECT_EQ(box.get_SQL_Value(), c.sql);
    }
}

}  // namespace
}  // namespace taviform::testing
