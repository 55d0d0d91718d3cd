// A key typed in `serve`'s way: the key, then the snapshot of what changed since the page's
// version, on the sample form and on a form of 1,000 boxes, beside the same keys without it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/host_bench.h"
#include "bench/pairs.h"
#include "host/serve_sample.h"

namespace taviform {
namespace {

constexpr int64_t sample_form = 0;

// The form (the sample form, or that many Text boxes) in run mode with the focus in a number box.
void open_form(HostBench& host, int64_t boxes)
{
    if (boxes == sample_form) {
        for (const std::string& line : sample_form_commands())
            host.run(line);
        host.run(R"({"cmd":"focus","target":"Number"})");
        return;
    }
    host.make_form(boxes);
    host.run(R"({"cmd":"put","target":"Text0","member":"Data_Type","value":{"vt":"I2","v":1}})");
    host.run(R"({"cmd":"mode","run":true})");
    host.run(R"({"cmd":"focus","target":"Text0"})");
}

// The version a snapshot answer gives.
std::string version_of(const std::string& answer)
{
    const std::string field = R"("version":)";
    const size_t at = answer.find(field) + field.size();
    return answer.substr(at, answer.find_first_not_of("0123456789", at) - at);
}

// Each iteration types "7" and takes it back with Backspace, each key followed by the snapshot
// since the version the one before gave, as the page asks for it.
void BM_KeyWithSnapshot(benchmark::State& state)
{
    HostBench host;
    open_form(host, state.range(0));
    std::string version = version_of(host.answer(R"({"cmd":"snapshot","since":0})"));
    for (auto _ : state)
        for (const char* key : {R"({"cmd":"type","text":"7"})", R"({"cmd":"key","key":"Backspace"})"}) {
            host.run(key);
            version = version_of(host.answer(R"({"cmd":"snapshot","since":)" + version + "}"));
        }
}
BENCHMARK(BM_KeyWithSnapshot)->Arg(sample_form)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_KeyWithoutSnapshot(benchmark::State& state)
{
    HostBench host;
    open_form(host, state.range(0));
    for (auto _ : state) {
        host.run(R"({"cmd":"type","text":"7"})");
        host.run(R"({"cmd":"key","key":"Backspace"})");
    }
}
BENCHMARK(BM_KeyWithoutSnapshot)->Arg(sample_form)->Arg(1000)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    bench::add_pair({"a key and its snapshot since the last version, sample form", "BM_KeyWithSnapshot/0",
                     "BM_KeyWithoutSnapshot/0", "the snapshot well under 1 ms"});
    bench::add_pair({"the same on 1,000 boxes vs the sample form", "BM_KeyWithSnapshot/1000",
                     "BM_KeyWithSnapshot/0", "about 1"});
    return true;
}();

}  // namespace
}  // namespace taviform
