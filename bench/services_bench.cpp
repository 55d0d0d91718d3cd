// Benchmarks of the data services: the format function, the parsers and the pattern match, with
// ICU's formatters and parser and std::to_chars as anchors.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <unicode/datefmt.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>

#include "bench/pairs.h"
#include "common/date_parse.h"
#include "common/format.h"
#include "common/like.h"
#include "common/number_parse.h"

namespace taviform {
namespace {

// The locale is looked up at the first call and kept, so the loops measure formatting and not the
// lookup.
const Locale& en_us()
{
    static const Locale locale = locale_named("en-US");
    return locale;
}

// Value and format stay the same for the whole loop, so anything FormatText keeps from one call to
// the next helps here; BM_FormatTextVaried measures the other case.
void BM_FormatText(benchmark::State& state, const Variant& value, const char16_t* format)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatText(value, format, en_us()));
}
// The second argument becomes part of the benchmark's name, here "BM_FormatText/grouped", which
// the pairs below must spell exactly.
BENCHMARK_CAPTURE(BM_FormatText, grouped, Variant(1234567.891), u"#,##0.00");
BENCHMARK_CAPTURE(BM_FormatText, sections, Variant(1234567.891), u"#,##0.00;(#,##0.00)");
BENCHMARK_CAPTURE(BM_FormatText, currency, Variant(1234567.891), u"Currency");
BENCHMARK_CAPTURE(BM_FormatText, negative_currency, Variant(-1234.5), u"Currency");
// The value is text here, so the call also includes reading it as a number.
BENCHMARK_CAPTURE(BM_FormatText, text_as_currency, Variant(u"1234.5"), u"Currency");
BENCHMARK_CAPTURE(BM_FormatText, long_date, Variant(Date{35958.604224537}), u"Long Date");
BENCHMARK_CAPTURE(BM_FormatText, date_tokens, Variant(Date{35958.604224537}), u"dddd, mmmm d, yyyy hh:nn:ss AM/PM");

// Values of every size and sign, whole and fractional, as a form's boxes hold them.
const std::vector<double>& varied_values()
{
    // The fixed seed gives the same sequence at each run, and the single static list gives
    // FormatText and the ICU anchor the same values.
    static const std::vector<double> values = [] {
        std::mt19937 random(34);
        std::uniform_real_distribution<double> exponent(-3, 12);
        std::vector<double> out;
        // 509 is prime and so shares no factor with the eight formats: a value meets the same
        // format again only after 509 * 8 = 4072 calls.
        for (int i = 0; i < 509; ++i) {
            // Drawing the exponent evenly, instead of the value, gives each power of ten from
            // 0.001 up to 10^12 an equal share; an exponent of 2.5 gives about 316.
            double value = std::pow(10.0, exponent(random));
            value = i % 3 == 0 ? std::round(value) : value;
            // The sign is tested before the zero: 61 leaves 1 when divided by 4, so item 61 is a
            // negated value, while items 0, 122 and 183 are zeros.
            out.push_back(i % 4 == 1 ? -value : i % 61 == 0 ? 0.0 : value);
        }
        return out;
    }();
    return values;
}

// Each call a different value and, in turn, a different format, so that neither a value nor the
// last format tokenized repeats from one call to the next.
void BM_FormatTextVaried(benchmark::State& state)
{
    constexpr std::array<const char16_t*, 8> formats = {
        u"#,##0.00", u"Currency", u"0.000", u"#,##0;(#,##0)", u"0%", u"0.00E+00", u"General Number", u"Standard"};
    // Fetched before the loop, so building the list is not timed.
    const std::vector<double>& values = varied_values();
    size_t i = 0;
    for (auto _ : state) {
        // The two indexes wrap separately: call 509 takes value 0 again, but with format 5 instead
        // of format 0.
        benchmark::DoNotOptimize(FormatText(Variant(values[i % values.size()]), formats[i % formats.size()], en_us()));
        ++i;
    }
}
BENCHMARK(BM_FormatTextVaried);

void BM_IsDateText(benchmark::State& state, const char16_t* text)
{
    // IsDateText takes no locale argument, so the user locale is set first to fix how 6/12 is
    // read.
    set_user_locale("en-US");
    for (auto _ : state)
        benchmark::DoNotOptimize(IsDateText(text));
}
BENCHMARK_CAPTURE(BM_IsDateText, short, u"6/12/1998 2:30:00 PM");
BENCHMARK_CAPTURE(BM_IsDateText, long, u"June 12, 1998 2:30:00 PM");

// The same values through ICU's formatter of two places.
void BM_Anchor_IcuNumberVaried(benchmark::State& state)
{
    using namespace icu::number;
    // The formatter is built once outside the loop, so the anchor pays only for formatting and for
    // making the string.
    const LocalizedNumberFormatter formatter =
        NumberFormatter::withLocale(icu::Locale("en_US")).precision(Precision::fixedFraction(2));
    const std::vector<double>& values = varied_values();
    size_t i = 0;
    for (auto _ : state) {
        // ICU functions return at once when handed a status that already holds a failure, so a
        // status kept across iterations could turn the remaining calls into empty ones.
        UErrorCode status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(formatter.formatDouble(values[i++ % values.size()], status).toString(status));
    }
}
BENCHMARK(BM_Anchor_IcuNumberVaried);

void run_icu_number(benchmark::State& state, const icu::number::LocalizedNumberFormatter& formatter)
{
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(formatter.formatDouble(1234567.891, status).toString(status));
    }
}

void BM_Anchor_IcuNumber(benchmark::State& state)
{
    using namespace icu::number;
    // The temporary formatter lives until the end of this full expression, which covers the
    // helper's whole loop.
    run_icu_number(state, NumberFormatter::withLocale(icu::Locale("en_US")).precision(Precision::fixedFraction(2)));
}
BENCHMARK(BM_Anchor_IcuNumber);

void BM_Anchor_IcuCurrency(benchmark::State& state)
{
    using namespace icu::number;
    UErrorCode status = U_ZERO_ERROR;
    // No precision is given, so ICU rounds to the currency's own digits, two for USD.
    run_icu_number(state, NumberFormatter::withLocale(icu::Locale("en_US")).unit(icu::CurrencyUnit(u"USD", status)));
}
BENCHMARK(BM_Anchor_IcuCurrency);

void BM_Anchor_ToChars(benchmark::State& state)
{
    char buffer[64];
    for (auto _ : state) {
        // Writes "1234567.89", ten characters without grouping, so this anchor is a floor for the
        // digits alone.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, 1234567.891, std::chars_format::fixed, 2);
        benchmark::DoNotOptimize(result.ptr);
        // Together with the escaped pointer, this makes the compiler treat the buffer as read, so
        // the writes into it cannot be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Anchor_ToChars);

void BM_Anchor_IcuLongDate(benchmark::State& state)
{
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kFull, icu::Locale("en_US")));
    // 12 June 1998 14:30 UTC in milliseconds since 1970.
    const UDate date = 897661800000.0;
    for (auto _ : state) {
        // format() appends to the string it is given, so one string shared by all iterations would
        // grow with each call.
        icu::UnicodeString text;
        benchmark::DoNotOptimize(format->format(date, text));
    }
}
BENCHMARK(BM_Anchor_IcuLongDate);

void BM_Anchor_IcuDateParse(benchmark::State& state)
{
    UErrorCode status = U_ZERO_ERROR;
    // The pattern has to fit the text below: `h` with `a` reads the 12-hour clock and its PM
    // marker.
    icu::SimpleDateFormat format(u"M/d/yyyy h:mm:ss a", icu::Locale("en_US"), status);
    const icu::UnicodeString text(u"6/12/1998 2:30:00 PM");
    for (auto _ : state) {
        UErrorCode parse_status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(format.parse(text, parse_status));
    }
}
BENCHMARK(BM_Anchor_IcuDateParse);

// None of these pairs gives a size ratio, so their exponent column stays blank. A row is printed
// only when both of its benchmarks ran.
const bool registered = [] {
    using bench::add_pair;
    add_pair({"FormatText(1234567.891, \"#,##0.00\") vs ICU number", "BM_FormatText/grouped", "BM_Anchor_IcuNumber",
              "below 1"});
    add_pair({"FormatText(1234567.891, \"#,##0.00\") vs to_chars", "BM_FormatText/grouped", "BM_Anchor_ToChars",
              "within 4"});
    // The values are the same on both sides, but the anchor formats them all in one way, with two
    // places.
    add_pair({"FormatText of varied values in eight formats vs ICU number", "BM_FormatTextVaried",
              "BM_Anchor_IcuNumberVaried", "below 1"});
    add_pair({"FormatText(1234567.891, \"Currency\") vs ICU currency", "BM_FormatText/currency",
              "BM_Anchor_IcuCurrency", "below 1"});
    add_pair({"FormatText(date, \"Long Date\") vs ICU full date", "BM_FormatText/long_date", "BM_Anchor_IcuLongDate",
              "below 1"});
    add_pair({"IsDateText(\"6/12/1998 2:30:00 PM\") vs ICU date parse", "BM_IsDateText/short",
              "BM_Anchor_IcuDateParse", "0.1 or below"});
    return true;
}();

// The text joins parentheses, a currency sign, grouping commas and a fraction, so one call takes
// in all of these. It has no pair and appears only in the usual report.
void BM_IsNumericText(benchmark::State& state)
{
    set_user_locale("en-US");
    for (auto _ : state)
        benchmark::DoNotOptimize(IsNumericText(u"($1,234,567.50)"));
}
BENCHMARK(BM_IsNumericText);

void BM_Like_ThirtyStars(benchmark::State& state)
{
    // The pattern comes to 61 characters, thirty times "*a" and then "b", against 10,000 letters.
    // A matcher that retried every placement of the stars would face an astronomical number of
    // splits here.
    const Text text(10000, u'a');
    Text pattern;
    for (int i = 0; i < 30; ++i)
        pattern += u"*a";
    pattern += u"b";  // never matches, so every state is tried to the end
    for (auto _ : state)
        benchmark::DoNotOptimize(Like(text, pattern));
}
BENCHMARK(BM_Like_ThirtyStars);

}  // namespace
}  // namespace taviform
