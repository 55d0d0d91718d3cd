// Tests of Locale: the data read from ICU and the choice of the user locale.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/locale.h"

namespace taviform {
namespace {

// These tests read single fields of the Locale that locale_named() returns and compare them with
// fixed texts, so they also depend on the locale data ICU supplies. Patterns are expected in the
// notation of the format function, with n for minutes and m for months. The tests further down
// check how names are normalised and how LocaleGuard replaces the user locale for a scope.
TEST(LocaleData, UnitedStates)
{
    const Locale l = locale_named("en-US");
    EXPECT_EQ(l.name, "en-US");
    EXPECT_EQ(l.decimal_separator, u".");
    EXPECT_EQ(l.grouping_separator, u",");
    EXPECT_EQ(l.grouping_size, 3);
    EXPECT_EQ(l.minus_sign, u"-");
    EXPECT_EQ(l.currency_symbol, u"$");
    EXPECT_EQ(l.currency_digits, 2);
    // The sign ¤ marks the place of the currency symbol, which is kept in its own field. The
    // negative pattern is complete in itself, here with parentheses instead of a minus sign.
    EXPECT_EQ(l.currency_positive_pattern, u"¤#,##0.00");
    EXPECT_EQ(l.currency_negative_pattern, u"(¤#,##0.00)");
    EXPECT_EQ(l.date_order, DateOrder::MonthDayYear);
    EXPECT_EQ(l.date_separator, u"/");
    EXPECT_EQ(l.short_date_format, u"m/d/yyyy");
    EXPECT_EQ(l.long_date_format, u"dddd, mmmm d, yyyy");
    EXPECT_EQ(l.medium_date_format, u"dd-mmm-yy");
    EXPECT_FALSE(l.time_24_hour);
    EXPECT_EQ(l.time_separator, u":");
    EXPECT_EQ(l.am_designator, u"AM");
    EXPECT_EQ(l.pm_designator, u"PM");
    // AMPM is the token for the locale's own designators, the two fields checked just above.
    EXPECT_EQ(l.long_time_format, u"h:nn:ss AMPM");
    // Months are indexed from 0 for January, days from 0 for Sunday, so index 1 of the day
    // abbreviations is Monday.
    EXPECT_EQ(l.month_names[0], u"January");
    EXPECT_EQ(l.month_names[11], u"December");
    EXPECT_EQ(l.month_abbreviations[5], u"Jun");
    EXPECT_EQ(l.day_names[0], u"Sunday");
    EXPECT_EQ(l.day_names[6], u"Saturday");
    EXPECT_EQ(l.day_abbreviations[1], u"Mon");
}

TEST(LocaleData, Germany)
{
    const Locale l = locale_named("de-DE");
    EXPECT_EQ(l.decimal_separator, u",");
    EXPECT_EQ(l.grouping_separator, u".");
    EXPECT_EQ(l.currency_symbol, u"€");
    // The space before the symbol is a no-break space, so a comparison with an ordinary space
    // would fail.
    EXPECT_EQ(l.currency_positive_pattern, u"#,##0.00\u00A0¤");
    EXPECT_EQ(l.currency_negative_pattern, u"-#,##0.00\u00A0¤");
    EXPECT_EQ(l.date_order, DateOrder::DayMonthYear);
    EXPECT_EQ(l.date_separator, u".");
    // The slash is the date separator token, not the character shown; the separator field above
    // holds the point that German dates use.
    EXPECT_EQ(l.short_date_format, u"dd/mm/yyyy");
    EXPECT_EQ(l.long_date_format, u"dddd, d. mmmm yyyy");
    EXPECT_TRUE(l.time_24_hour);
    EXPECT_EQ(l.time_separator, u":");
    // With a 24-hour clock the pattern has no designator token, and hh pads the hour to two
    // digits.
    EXPECT_EQ(l.long_time_format, u"hh:nn:ss");
    EXPECT_EQ(l.month_names[2], u"März");
    EXPECT_EQ(l.day_names[0], u"Sonntag");
    // What German dates show: "Jan." keeps its point, "März" has none.
    EXPECT_EQ(l.month_abbreviations[0], u"Jan.");
    EXPECT_EQ(l.month_abbreviations[2], u"März");
}

TEST(LocaleData, OtherLocalesAtAGlance)
{
    const Locale fr = locale_named("fr-FR");
    EXPECT_EQ(fr.decimal_separator, u",");
    EXPECT_EQ(fr.short_date_format, u"dd/mm/yyyy");
    EXPECT_EQ(fr.long_date_format, u"dddd d mmmm yyyy");
    EXPECT_EQ(fr.month_names[0], u"janvier");

    const Locale gb = locale_named("en-GB");
    EXPECT_EQ(gb.currency_symbol, u"£");
    EXPECT_EQ(gb.short_date_format, u"dd/mm/yyyy");
    EXPECT_EQ(gb.date_order, DateOrder::DayMonthYear);
    EXPECT_TRUE(gb.time_24_hour);

    const Locale ja = locale_named("ja-JP");
    EXPECT_EQ(ja.short_date_format, u"yyyy/mm/dd");
    EXPECT_EQ(ja.date_order, DateOrder::YearMonthDay);
    // The yen is written without decimals, so code that uses this field must cope with 0.
    EXPECT_EQ(ja.currency_digits, 0);
    EXPECT_EQ(ja.long_date_format, u"yyyy年m月d日dddd");
    EXPECT_EQ(ja.long_time_format, u"h:nn:ss");

    // A language-only name takes its likely region's currency.
    EXPECT_EQ(locale_named("fr").currency_symbol, u"€");
    // Literal words of a date pattern are quoted so they do not read as tokens.
    EXPECT_EQ(locale_named("es-ES").long_date_format, u"dddd, d \"de\" mmmm \"de\" yyyy");
}

TEST(LocaleNames, PosixNamesAndFallbacks)
{
    // An underscore becomes a hyphen, and an encoding after a point or a modifier after an @ is
    // dropped: de_DE.UTF-8 and de_DE@euro both give de-DE. C, POSIX, the empty name, unknown
    // locales and text that is no locale name fall back to en-US.
    const struct {
        std::string_view given;
        std::string_view name;
    } cases[] = {
        {"de_DE.UTF-8", "de-DE"}, {"en_GB", "en-GB"}, {"fr-FR", "fr-FR"}, {"ja_JP.eucJP", "ja-JP"},
        {"de_DE@euro", "de-DE"},  {"C", "en-US"},     {"POSIX", "en-US"}, {"C.UTF-8", "en-US"},
        {"", "en-US"},            {"xx-YY", "en-US"}, {"not a locale!", "en-US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.given));
        EXPECT_EQ(locale_named(c.given).name, c.name);
    }
}

TEST(UserLocale, SetForAScopeAndRestored)
{
    // The name is copied, because the guards below change what user_locale() returns.
    const std::string outer = user_locale().name;
    {
        // The guard takes a POSIX name and normalises it as locale_named() does.
        LocaleGuard guard("de_DE.UTF-8");
        EXPECT_EQ(user_locale().name, "de-DE");
        EXPECT_EQ(user_locale().decimal_separator, u",");
        {
            // Guards nest: the end of the inner scope brings back de-DE, not the outermost locale,
            // and the end of the outer scope brings back the first one.
            LocaleGuard inner("ja-JP");
            EXPECT_EQ(user_locale().name, "ja-JP");
        }
        EXPECT_EQ(user_locale().name, "de-DE");
    }
    EXPECT_EQ(user_locale().name, outer);
}

TEST(UserLocale, TestsRunUnderTheLocaleTheirEnvironmentNames)
{
    // The test registration sets TAVIFORM_LOCALE; without a choice the user locale follows it.
    const char* chosen = std::getenv("TAVIFORM_LOCALE");
    // The check must come before the name is used below, since a null pointer cannot be turned
    // into a string.
    if (chosen == nullptr)
        GTEST_SKIP() << "TAVIFORM_LOCALE is not set";
    // The variable goes through locale_named() as well, so the test also holds for POSIX spellings
    // and for names that fall back to en-US.
    EXPECT_EQ(user_locale().name, locale_named(chosen).name);
}

}  // namespace
}  // namespace taviform
