// A key typed at the end of a long entry through the host: what one key costs as the text grows;
// and a calendar's month turned while it marks many appointments.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/host_bench.h"
#include "bench/pairs.h"
#include "common/format.h"
#include "common/locale.h"
#include "common/number_parse.h"

namespace taviform {
namespace {

struct Box {
    const char* name;
    int data_type;
    // The value list: none, short items that a long entry does not begin, or one item that the
    // entry begins (so every key compares the entry with it), with AutoComplete and LimitToList.
    enum class List { None, Short, Begun } list;
    const char* display_format;
};

constexpr std::array boxes = {
    Box{"Text", 0, Box::List::None, ""},
    Box{"Text with a list", 0, Box::List::Short, ""},
    Box{"Text that begins an item", 0, Box::List::Begun, ""},
    Box{"Double", 6, Box::List::None, ""},
    Box{"Currency with a display format", 7, Box::List::None, "#,##0.00"},
};

std::string bstr(const std::string& text) { return R"({"vt":"BSTR","v":")" + text + R"("})"; }

// A focused box of the kind in run mode, holding `length` characters pasted at once; then each
// iteration types one character at the end and takes it back with Backspace.
void BM_TypeAtLength(benchmark::State& state)
{
    const Box& box = boxes.at(static_cast<size_t>(state.range(0)));
    const auto length = static_cast<size_t>(state.range(1));
    const bool is_text = box.data_type == 0;
    // Leading zeros keep the number valid at any length, so every key runs the whole validation.
    const std::string entry(length, is_text ? 'a' : '0');
    HostBench host;
    host.make_form(1);
    auto put = [&](const std::string& member, const std::string& value) {
        host.run(R"({"cmd":"put","target":"Text0","member":")" + member + R"(","value":)" + value + "}");
    };
    put("Data_Type", R"({"vt":"I2","v":)" + std::to_string(box.data_type) + "}");
    put("DisplayFormat", bstr(box.display_format));
    if (box.list != Box::List::None) {
        put("AutoComplete", "true");
        put("LimitToList", "true");
        for (int i = 0; i < 100; ++i)
            host.run(R"({"cmd":"call","target":"Text0","member":"AddItem","args":[)" +
                     bstr("Item " + std::to_string(i)) + "]}");
        if (box.list == Box::List::Begun)
            host.run(R"({"cmd":"call","target":"Text0","member":"AddItem","args":[)" + bstr(entry + "bc") + "]}");
    }
    host.run(R"({"cmd":"mode","run":true})");
    host.run(R"({"cmd":"focus","target":"Text0"})");
    host.run(R"({"cmd":"paste","text":")" + entry + R"("})");
    const std::string key = is_text ? R"({"cmd":"type","text":"b"})" : R"({"cmd":"type","text":"7"})";
    for (auto _ : state) {
        host.run(key);
        host.run(R"({"cmd":"key","key":"Backspace"})");
    }
    state.SetLabel(box.name);
}
BENCHMARK(BM_TypeAtLength)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1000, 32767}})
    ->Unit(benchmark::kMicrosecond);

// The number reader alone, as a number box's key uses it: a digit typed at the end of a fraction
// of `length` digits and taken back, each text read for the verdict and for Currency.
void BM_NumberReadOn(benchmark::State& state)
{
    const Locale& locale = user_locale();
    const Text entry = u"0." + Text(static_cast<size_t>(state.range(0)), u'4');
    const Text typed = entry + u'7';
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_number(typed, locale));
        benchmark::DoNotOptimize(parse_currency(typed, locale));
        benchmark::DoNotOptimize(read_number(entry, locale));
        benchmark::DoNotOptimize(parse_currency(entry, locale));
    }
}
BENCHMARK(BM_NumberReadOn)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

// A calendar whose appointment text holds that many dates (one a day from 1 January 1990), turned
// between two months that hold some of them: each turn marks the 42 days of the grid.
void BM_CalendarAppointments(benchmark::State& state)
{
    HostBench host;
    host.run(R"({"cmd":"form","name":"Big"})");
    host.run(R"({"cmd":"create","progid":"Taviform.TCalXT","name":"Calendar1","left":120,"top":120})");
    std::string appointments;
    constexpr int first_day = 32874;  // 1 January 1990
    for (int64_t i = 0; i < state.range(0); ++i)
        appointments += to_utf8(DateToText(Date{static_cast<double>(first_day + i)}, user_locale())) + ";";
    host.run(R"({"cmd":"put","target":"Calendar1","member":"Appointment","value":)" + bstr(appointments) + "}");
    host.run(R"({"cmd":"mode","run":true})");
    bool is_first = true;
    for (auto _ : state) {
        host.run(R"({"cmd":"put","target":"Calendar1","member":"VisibleDate","value":{"vt":"DATE","v":)" +
                 std::string(is_first ? "32874" : "32905") + "}}");
        is_first = !is_first;
    }
}
BENCHMARK(BM_CalendarAppointments)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    const char* aims[] = {"flat", "flat", "linear: the entry is compared with the item",
                          "as the Text box: the number is read on", "as the Text box: the number is read on"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        const std::string kind = std::to_string(i);
        bench::add_pair({std::string("a key and Backspace at 32,767 vs 1,000 characters, ") + boxes[i].name,
                         "BM_TypeAtLength/" + kind + "/32767", "BM_TypeAtLength/" + kind + "/1000", aims[i],
                         32.767});
    }
    bench::add_pair({"a number read on after a key and Backspace, 32,767 vs 1,000 digits", "BM_NumberReadOn/32767",
                     "BM_NumberReadOn/1000", "flat but for comparing the text with the last one", 32.767});
    bench::add_pair({"a calendar's month turned with 10,000 vs 1,000 appointments", "BM_CalendarAppointments/10000",
                     "BM_CalendarAppointments/1000", "linear: each day looks for its text in them", 10});
    return true;
}();

}  // namespace
}  // namespace taviform
