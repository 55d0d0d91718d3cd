// Like: the Automation pattern match, without regard to case.
#include "common/like.h"

#include <vector>

#include "common/automation_error.h"
#include "common/scan.h"

namespace taviform {

namespace {

using detail::fold_unit;

enum class ElementKind { AnyRun, AnyChar, Digit, Char, List };

struct Range {
    char16_t first;
    char16_t last;
};

struct Element {
    explicit Element(ElementKind k, char16_t ch = 0) : kind(k), c(ch) {}

    ElementKind kind;
    char16_t c;                 // Char, folded
    std::vector<Range> ranges;  // List, folded
    bool is_negated = false;    // List

    bool accepts(char16_t raw, char16_t folded) const
    {
        switch (kind) {
        case ElementKind::AnyRun:
        case ElementKind::AnyChar: return true;
        case ElementKind::Digit: return raw >= u'0' && raw <= u'9';
        case ElementKind::Char: return folded == c;
        case ElementKind::List: break;
        }
        bool is_in = false;
        for (const Range& r : ranges)
            is_in = is_in || (folded >= r.first && folded <= r.last);
        return is_in != is_negated;
    }
};

// Reads a bracket list that starts after "["; returns the position after its "]".
size_t read_list(TextView pattern, size_t pos, std::vector<Element>& out)
{
    Element list(ElementKind::List);
    if (pos < pattern.size() && pattern[pos] == u'!' && pos + 1 < pattern.size() && pattern[pos + 1] != u']') {
        list.is_negated = true;
        ++pos;
    }
    const size_t close = pattern.find(u']', pos);
    if (close == TextView::npos)
        raise_error(error::InvalidPatternString);
    for (size_t i = pos; i < close; ++i) {
        const char16_t first = fold_unit(pattern[i]);
        const bool is_range = i + 2 < close && pattern[i + 1] == u'-';
        const char16_t last = is_range ? fold_unit(pattern[i + 2]) : first;
        if (last < first)
            raise_error(error::InvalidPatternString);
        list.ranges.push_back({first, last});
        i += is_range ? 2 : 0;
    }
    // "[]" matches the empty run: it adds no element.
    if (close > pos || list.is_negated)
        out.push_back(std::move(list));
    return close + 1;
}

std::vector<Element> compile(TextView pattern)
{
    std::vector<Element> out;
    for (size_t pos = 0; pos < pattern.size();) {
        const char16_t c = pattern[pos];
        if (c == u'[') {
            pos = read_list(pattern, pos + 1, out);
            continue;
        }
        if (c == u'*') {
            if (out.empty() || out.back().kind != ElementKind::AnyRun)
                out.emplace_back(ElementKind::AnyRun);
        } else if (c == u'?') {
            out.emplace_back(ElementKind::AnyChar);
        } else if (c == u'#') {
            out.emplace_back(ElementKind::Digit);
        } else {
            out.emplace_back(ElementKind::Char, fold_unit(c));
        }
        ++pos;
    }
    return out;
}

// Marks the states reachable from `state` without reading a character: a run may be empty.
void close_over_runs(const std::vector<Element>& elements, std::vector<char>& states)
{
    for (size_t i = 0; i < elements.size(); ++i) {
        if (states[i] && elements[i].kind == ElementKind::AnyRun)
            states[i + 1] = 1;
    }
}

}  // namespace

bool Like(TextView text, TextView pattern)
{
    const std::vector<Element> elements = compile(pattern);
    // The set of pattern positions that the text read so far can have reached: a run of the
    // pattern automaton, so no backtracking and no exponential blow-up.
    std::vector<char> states(elements.size() + 1, 0);
    std::vector<char> next(states.size(), 0);
    states[0] = 1;
    close_over_runs(elements, states);
    for (const char16_t c : text) {
        const char16_t folded = fold_unit(c);
        std::fill(next.begin(), next.end(), 0);
        bool is_alive = false;
        for (size_t i = 0; i < elements.size(); ++i) {
            if (!states[i] || !elements[i].accepts(c, folded))
                continue;
            const size_t to = elements[i].kind == ElementKind::AnyRun ? i : i + 1;
            next[to] = 1;
            is_alive = true;
        }
        if (!is_alive)
            return false;
        close_over_runs(elements, next);
        states.swap(next);
    }
    return states[elements.size()] != 0;
}

}  // namespace taviform
