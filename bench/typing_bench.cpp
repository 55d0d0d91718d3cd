// A key typed at the end of a long entry through the host: what one key costs as the text grows.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/host_bench.h"
#include "bench/pairs.h"

namespace taviform {
namespace {

// A focused box of the type (0 Text, 1 Number) in run mode, holding `length` characters pasted at
// once; then each iteration types one character at the end and takes it back with Backspace.
void BM_TypeAtLength(benchmark::State& state)
{
    const int64_t data_type = state.range(0);
    HostBench host;
    host.make_form(1);
    host.run(R"({"cmd":"put","target":"Text0","member":"Data_Type","value":{"vt":"I2","v":)" +
             std::to_string(data_type) + "}}");
    host.run(R"({"cmd":"mode","run":true})");
    host.run(R"({"cmd":"focus","target":"Text0"})");
    // Leading zeros keep the number valid at any length, so every key runs the whole validation.
    const char filler = data_type == 0 ? 'a' : '0';
    host.run(R"({"cmd":"paste","text":")" + std::string(static_cast<size_t>(state.range(1)), filler) + R"("})");
    const std::string key = data_type == 0 ? R"({"cmd":"type","text":"b"})" : R"({"cmd":"type","text":"7"})";
    for (auto _ : state) {
        host.run(key);
        host.run(R"({"cmd":"key","key":"Backspace"})");
    }
}
BENCHMARK(BM_TypeAtLength)->ArgsProduct({{0, 1}, {1000, 32767}})->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    bench::add_pair({"a key and Backspace at 32,767 vs 1,000 characters, Text box", "BM_TypeAtLength/0/32767",
                     "BM_TypeAtLength/0/1000", "about 1"});
    bench::add_pair({"a key and Backspace at 32,767 vs 1,000 characters, Number box", "BM_TypeAtLength/1/32767",
                     "BM_TypeAtLength/1/1000", "linear: below 33, the lengths' ratio"});
    return true;
}();

}  // namespace
}  // namespace taviform
