// Property test: what the named formats and DateToText write, the parsers read back as the same
// value (numbers to the digits shown, dates within one second), for many generated values.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "common/date_parse.h"
#include "common/format.h"
#include "common/number_parse.h"

namespace taviform {
namespace {

// Generates numbers and dates from fixed seeds, writes each one under every locale listed here,
// reads the text back and compares. The generators keep to values that the formats can show:
// numbers with at most six decimals, dates on whole seconds. What a format drops is worked out on
// the expected side, by rounding to the decimals shown or by cutting off the time, so that the
// tolerances need to cover little more than floating-point error.
const char* const locales[] = {"en-US", "de-DE", "fr-FR", "en-GB", "ja-JP", "es-ES", "pt-BR", "ru-RU",
                               "ko-KR", "da-DK", "fi-FI", "fr-CA", "ar-SA", "hi-IN"};
// A fixed day handed to parse_date, so that no result depends on the clock.
constexpr Date today{45000.0};

// Numbers across many magnitudes, both signs, with up to six decimals: at most 15 significant
// digits, all of which the general form shows.
double generated_number(std::mt19937_64& random)
{
    // The value stays below 10 times 10^8, so nine digits before the point and six after it make
    // the 15. At the low end 0.0001 still survives the rounding to six decimals.
    std::uniform_int_distribution<int> magnitude(-4, 8);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    const double value = mantissa(random) * std::pow(10.0, magnitude(random));
    const double rounded = std::round(value * 1e6) / 1e6;
    return (random() & 1) ? -rounded : rounded;
}

// A whole second between 1 January 100 and 31 December 9999.
Date generated_date(std::mt19937_64& random)
{
    std::uniform_int_distribution<int64_t> day(-657434, 2958465);
    std::uniform_int_distribution<int> second(0, 86399);
    // About one date in four falls on midnight, to cover dates without a time of day.
    const int s = (random() % 4 == 0) ? 0 : second(random);
    // Adding the fraction would be wrong before day 0: day -1 at 06:00 is -1.25, not -0.75.
    return date_with_time(Date{static_cast<double>(day(random))}, s / 86400.0);
}

double rounded_to(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

TEST(RoundTrip, NamedNumberFormatsReadBackToTheDigitsShown)
{
    struct Named {
        const char16_t* format;
        int places;  // decimals shown; -1: all digits (the general form); -2: the locale's currency digits
    } const formats[] = {{u"General Number", -1}, {u"Currency", -2}, {u"Fixed", 2}, {u"Standard", 2}};
    std::mt19937_64 random(20240601);
    for (const char* name : locales) {
        const Locale locale = locale_named(name);
        for (int i = 0; i < 200; ++i) {
            const double value = generated_number(random);
            for (const Named& f : formats) {
                const Text shown = FormatText(value, f.format, locale);
                SCOPED_TRACE(std::string(name) + " " + std::to_string(value) + " \"" + to_utf8(shown) + "\"");
                const auto back = parse_double(shown, locale);
                ASSERT_TRUE(back.has_value());
                // The currency digits depend on the locale, so -2 is resolved here and not in the
                // table.
                const int places = f.places == -2 ? locale.currency_digits : f.places;
                const double expected = places == -1 ? value : rounded_to(value, places);
                // The fixed 1e-12 is needed when the expected value is 0, as for 0.0001 shown to
                // two decimals, where the relative part vanishes.
                EXPECT_NEAR(*back, expected, std::fabs(expected) * 1e-14 + 1e-12);
            }
            const Text scientific = FormatText(value, u"Scientific", locale);
            const auto back = parse_double(scientific, locale);
            ASSERT_TRUE(back.has_value()) << to_utf8(scientific);
            // A mantissa of at least 1 shown to two decimals is off by at most 0.005, which is
            // this relative error.
            EXPECT_NEAR(*back, value, std::fabs(value) * 5e-3);
        }
    }
}

TEST(RoundTrip, DatesReadBackWithinASecond)
{
    std::mt19937_64 random(19980612);
    for (const char* name : locales) {
        const Locale locale = locale_named(name);
        for (int i = 0; i < 200; ++i) {
            const Date date = generated_date(random);
            const DateParts parts = date_parts(date);
            // The empty format stands for DateToText, which takes no format.
            for (const char16_t* format : {u"", u"General Date", u"Long Date", u"Short Date", u"Medium Date"}) {
                const bool is_two_digit_year = std::u16string_view(format) == u"Medium Date";
                // Two digits cannot tell 1850 from 1950, so only years within this one span of a
                // hundred can read back as themselves.
                if (is_two_digit_year && (parts.year < 1950 || parts.year > 2049))
                    continue;
                const Text shown = *format ? FormatText(date, format, locale) : DateToText(date, locale);
                SCOPED_TRACE(std::string(name) + " " + std::to_string(date.serial) + " \"" + to_utf8(shown) + "\"");
                const auto back = parse_date(shown, locale, today);
                ASSERT_TRUE(back.has_value());
                const bool has_time = !*format || std::u16string_view(format) == u"General Date";
                // Truncating towards zero gives the day on both sides of day 0: -1.25 belongs to
                // day -1, where rounding down would give -2.
                const double expected = has_time ? date.serial : std::trunc(date.serial);
                EXPECT_NEAR(back->serial, expected, 1.0 / 86400);
            }
            // These formats drop the day, so the parts of the time are compared instead of the
            // serial.
            for (const char16_t* format : {u"Long Time", u"Medium Time", u"Short Time"}) {
                const Text shown = FormatText(date, format, locale);
                SCOPED_TRACE(std::string(name) + " " + std::to_string(date.serial) + " \"" + to_utf8(shown) + "\"");
                const auto back = parse_date(shown, locale, today);
                ASSERT_TRUE(back.has_value());
                const bool has_seconds = std::u16string_view(format) == u"Long Time";
                const DateParts read = date_parts(*back);
                EXPECT_EQ(read.hour, parts.hour);
                EXPECT_EQ(read.minute, parts.minute);
                // Without seconds shown, the text must read as second 0. As the minute must still
                // match, 14:30:59 has to show as 14:30, cut off and not rounded up.
                EXPECT_EQ(read.second, has_seconds ? parts.second : 0);
            }
        }
    }
}

}  // namespace
}  // namespace taviform
