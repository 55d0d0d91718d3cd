// Forms of many controls opened and saved through an in-process host session, beside a plain JSON
// read and write of the same form file; and one typed key through the host.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/host_bench.h"
#include "bench/host_process.h"
#include "bench/pairs.h"

namespace taviform {
namespace {

// The path goes into the JSON string as it is, without escaping, so it must hold no quote or
// backslash.
std::string save_line(const std::filesystem::path& path)
{
    return R"({"cmd":"save","path":")" + path.string() + R"("})";
}

// The form is built once, before the loop, so the time is that of the `save` commands alone; each
// iteration saves to the same path.
void BM_FormSave(benchmark::State& state)
{
    HostBench host;
    host.make_form(state.range(0));
    const auto path = work_file("save.json");
    for (auto _ : state)
        host.run(save_line(path));
    std::filesystem::remove(path);
    // The rate flag gives controls per second over all iterations and the invert flag turns it
    // into seconds per control: 1,000 controls saved in 2 ms show as 2 us. A linear save keeps
    // this figure level as the form grows.
    state.counters["per_control"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
// The pairs below look these runs up by name and argument, as "BM_FormSave/1000"; when a size is
// dropped here, its row disappears from the ratio table without an error. The unit changes the
// console report only, since the ratios are computed from seconds.
BENCHMARK(BM_FormSave)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FormOpen(benchmark::State& state)
{
    HostBench host;
    host.make_form(state.range(0));
    const auto path = work_file("open.json");
    // The file must be there before the first timed `open`, so the same session saves it during
    // the set-up.
    host.run(save_line(path));
    const std::string open = R"({"cmd":"open","path":")" + path.string() + R"("})";
    for (auto _ : state)
        host.run(open);
    std::filesystem::remove(path);
    state.counters["per_control"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_FormOpen)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Anchors: the same form file read and parsed, and dumped and written, as plain JSON.
std::filesystem::path saved_form(int64_t controls)
{
    const auto path = work_file("anchor-" + std::to_string(controls) + ".json");
    // This session ends with the function, so no host is alive while an anchor's loop runs. The
    // file outlives it, and the caller removes it.
    HostBench host;
    host.make_form(controls);
    host.run(save_line(path));
    return path;
}

void BM_Anchor_JsonRead(benchmark::State& state)
{
    const auto path = saved_form(state.range(0));
    for (auto _ : state) {
        // The stream is opened anew in each iteration, so opening the file counts in the time, as
        // it does for the host's `open`.
        std::ifstream in(path, std::ios::binary);
        benchmark::DoNotOptimize(nlohmann::json::parse(in));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Anchor_JsonRead)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Anchor_JsonWrite(benchmark::State& state)
{
    const auto path = saved_form(state.range(0));
    nlohmann::json form;
    {
        // The inner scope closes the input before the loop truncates and rewrites the same file.
        std::ifstream in(path, std::ios::binary);
        form = nlohmann::json::parse(in);
    }
    for (auto _ : state) {
        // The stream is destroyed at the end of each iteration, so flushing and closing the file
        // are timed too.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << form.dump(2);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Anchor_JsonWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One key typed into a focused Text box through the host, on a form of one or many boxes.
void BM_HostType(benchmark::State& state)
{
    HostBench host;
    host.make_form(state.range(0));
    host.run(R"({"cmd":"mode","run":true})");
    // Text0 is the first box make_form creates, so it exists for every size of 1 or more.
    host.run(R"({"cmd":"focus","target":"Text0"})");
    bool digit = true;
    for (auto _ : state) {
        // Typing and deleting take turns, so the box never gains more than one character however
        // long the run. The reported time is the mean of the two kinds of key.
        host.run(digit ? R"({"cmd":"type","text":"7"})" : R"({"cmd":"key","key":"Backspace"})");
        digit = !digit;
    }
}
BENCHMARK(BM_HostType)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same key through the real `taviform host` process: the command written to its input, its
// lines read from its output up to the answer, as a driving program sees them.
void BM_HostProcessType(benchmark::State& state)
{
    const auto registry = work_file("process-registry.reg");
    HostProcess host(registry);
    bool is_ready = host.run(R"({"cmd":"form","name":"Big"})");
    // Once a command is refused, `&&` keeps the rest from being sent. The boxes are placed as
    // make_form places them: box 299 has top 9090 and box 300 starts again at 120.
    for (int64_t i = 0; i < state.range(0); ++i)
        is_ready = is_ready && host.run(R"({"cmd":"create","progid":"Taviform.TaviText","name":"Text)" +
                                        std::to_string(i) + R"(","left":120,"top":)" +
                                        std::to_string(120 + 30 * (i % 300)) + "}");
    is_ready = is_ready && host.run(R"({"cmd":"mode","run":true})") && host.run(R"({"cmd":"focus","target":"Text0"})");
    if (!is_ready) {
        state.SkipWithError("the host did not make the form");
        return;
    }
    bool digit = true;
    for (auto _ : state) {
        // HostProcess::run returns only after the answer line, so one iteration is a whole round
        // trip through both pipes.
        if (!host.run(digit ? R"({"cmd":"type","text":"7"})" : R"({"cmd":"key","key":"Backspace"})")) {
            state.SkipWithError("the host refused a key");
            break;
        }
        digit = !digit;
    }
    // The host is ended before its registry is removed, so the process is gone when the file goes.
    // The destructor's own call to end() then finds no process and returns at once.
    host.end();
    remove_registry(registry);
}
BENCHMARK(BM_HostProcessType)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

// This runs during static initialization, so the pairs are in place before main starts the
// benchmarks.
const bool registered = [] {
    using bench::add_pair;
    for (const char* size : {"100", "1000", "10000"}) {
        add_pair({std::string("open a form of ") + size + " controls vs JSON read", std::string("BM_FormOpen/") + size,
                  std::string("BM_Anchor_JsonRead/") + size, "0.5 s at 10,000"});
        add_pair({std::string("save a form of ") + size + " controls vs JSON write",
                  std::string("BM_FormSave/") + size, std::string("BM_Anchor_JsonWrite/") + size,
                  "0.25 s at 10,000"});
    }
    // The 10 is 10,000 / 1,000. If the larger form takes 10 times as long, the exponent is 1.00;
    // at 20 times it is 1.30.
    add_pair({"open a form of 10,000 vs 1,000 controls", "BM_FormOpen/10000", "BM_FormOpen/1000", "linear", 10});
    add_pair({"save a form of 10,000 vs 1,000 controls", "BM_FormSave/10000", "BM_FormSave/1000", "linear", 10});
    // With a size ratio of 10,000, even a key 10 times slower gives an exponent of only 0.25, so
    // the ratio column must be read beside it.
    add_pair({"a typed key through the host, 10,000 boxes vs 1", "BM_HostType/10000", "BM_HostType/1", "flat", 10000});
    add_pair({"a typed key through the host's process vs in the process", "BM_HostProcessType/1", "BM_HostType/1",
              "the pipes' and the lines' cost"});
    add_pair({"a typed key through the host's process, 10,000 boxes vs 1", "BM_HostProcessType/10000",
              "BM_HostProcessType/1", "flat", 10000});
    return true;
}();

}  // namespace
}  // namespace taviform
