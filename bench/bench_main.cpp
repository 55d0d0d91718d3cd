// The benchmark runner: the usual report, then the ratio ours / anchor of every pair.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "bench/pairs.h"

namespace taviform::bench {

std::vector<Pair>& pairs()
{
    static std::vector<Pair> all;
    return all;
}

namespace {

// The console report, remembering each benchmark's time per iteration (the median when the run
// was repeated) for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                m_has_failed = true;
            const bool is_median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !is_median)
                continue;
            if (run.iterations == 0 || (m_is_median.contains(run.run_name.str()) && !is_median))
                continue;
            // An aggregate counts the repetitions as its iterations, as the console shows it.
            const double ns = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            m_ns[run.run_name.str()] = ns;
            if (is_median)
                m_is_median[run.run_name.str()] = true;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-72s %14s %14s %9s %9s  %s\n", "measure", "Taviform ns", "anchor ns", "ratio", "exponent",
                    "aim");
        for (const Pair& pair : pairs()) {
            const auto ours = m_ns.find(pair.ours);
            const auto anchor = m_ns.find(pair.anchor);
            if (ours == m_ns.end() || anchor == m_ns.end())
                continue;
            const double ratio = ours->second / anchor->second;
            char exponent[16] = "";
            if (pair.size_ratio > 0)
                std::snprintf(exponent, sizeof exponent, "%.2f", std::log(ratio) / std::log(pair.size_ratio));
            std::printf("%-72s %14.0f %14.0f %9.2f %9s  %s\n", pair.measure.c_str(), ours->second, anchor->second,
                        ratio, exponent, pair.aim.c_str());
        }
    }

    bool has_failed() const { return m_has_failed; }

private:
    bool m_has_failed = false;
    std::map<std::string, double> m_ns;
    std::map<std::string, bool> m_is_median;
};

}  // namespace
}  // namespace taviform::bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    taviform::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark that could not do its work fails the run, so that the smoke test sees it.
    return reporter.has_failed() ? 1 : 0;
}
