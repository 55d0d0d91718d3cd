// Benchmark pairs: a measure of Taviform and its anchor, both run in the same process.
#pragma once

#include <string>
#include <vector>

namespace taviform::bench {

// The ratio ours / anchor is printed after the run; `aim` says what the ratio should stay at.
struct Pair {
    std::string measure;
    std::string ours;    // a benchmark's full name, with its arguments ("BM_ListFind/32767")
    std::string anchor;
    std::string aim;
    // When ours is the anchor's measure at a larger size, the ratio of the sizes: the table then
    // also shows the growth exponent log(time ratio) / log(size ratio), 0 flat and 1 linear.
    double size_ratio = 0;
};

std::vector<Pair>& pairs();

// For a namespace-scope `const bool registered = add_pair({...});` beside the benchmarks.
inline bool add_pair(Pair pair)
{
    pairs().push_back(std::move(pair));
    return true;
}

}  // namespace taviform::bench
