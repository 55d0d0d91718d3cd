// Benchmarks of the data services: the format function, the parsers and the pattern match.
#include <benchmark/benchmark.h>

#include "common/date_parse.h"
#include "common/format.h"
#include "common/like.h"
#include "common/number_parse.h"

namespace taviform {
namespace {

const Locale& en_us()
{
    static const Locale locale = locale_named("en-US");
    return locale;
}

void BM_FormatText_NumberFormat(benchmark::State& state)
{
    const Variant value(1234567.891);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatText(value, u"#,##0.00;(#,##0.00)", en_us()));
}
BENCHMARK(BM_FormatText_NumberFormat);

void BM_FormatText_DateFormat(benchmark::State& state)
{
    const Variant value(Date{35958.604224537});
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatText(value, u"dddd, mmmm d, yyyy hh:nn:ss AM/PM", en_us()));
}
BENCHMARK(BM_FormatText_DateFormat);

void BM_FormatText_Currency(benchmark::State& state)
{
    const Variant value(-1234.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatText(value, u"Currency", en_us()));
}
BENCHMARK(BM_FormatText_Currency);

void BM_FormatText_TextAsCurrency(benchmark::State& state)
{
    const Variant value(u"1234.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatText(value, u"Currency", en_us()));
}
BENCHMARK(BM_FormatText_TextAsCurrency);

void BM_IsNumericText(benchmark::State& state)
{
    set_user_locale("en-US");
    for (auto _ : state)
        benchmark::DoNotOptimize(IsNumericText(u"($1,234,567.50)"));
}
BENCHMARK(BM_IsNumericText);

void BM_IsDateText(benchmark::State& state)
{
    set_user_locale("en-US");
    for (auto _ : state)
        benchmark::DoNotOptimize(IsDateText(u"June 12, 1998 2:30:00 PM"));
}
BENCHMARK(BM_IsDateText);

void BM_Like_ThirtyStars(benchmark::State& state)
{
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
