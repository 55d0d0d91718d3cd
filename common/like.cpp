// Like: the Automation pattern match, without regard to case.
#include "common/like.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <vector>

#include "common/automation_error.h"
#include "common/case_fold.h"
#include "common/locale.h"

namespace taviform {

namespace {

enum class ElementKind { AnyRun, AnyChar, Digit, Char, List };

struct Range {
    char32_t first;
    char32_t last;
};

// One character of a text: its code point and its full folding.
struct Character {
    char32_t code_point = 0;
    TextView units;
    Text folded;
};

struct Element {
    explicit Element(ElementKind k, char16_t ch = 0) : kind(k), c(ch) {}

    ElementKind kind;
    char16_t c;                 // Char: one unit of the pattern's folding
    std::vector<Range> ranges;  // List, simply folded
    bool is_negated = false;    // List

    // "?", "#" and a list read a whole character of the text; a run and a literal read the
    // text's folding unit by unit, so that "stras*" matches "Straße" (folded "strasse").
    bool reads_character() const
    {
        return kind == ElementKind::AnyChar || kind == ElementKind::Digit || kind == ElementKind::List;
    }

    // For an element that reads a whole character.
    bool accepts(const Character& ch, CaseRule rule) const
    {
        if (kind == ElementKind::AnyChar)
            return true;
        if (kind == ElementKind::Digit)
            return ch.code_point >= U'0' && ch.code_point <= U'9';
        const char32_t folded = detail::simple_fold(ch.code_point, rule);
        bool is_in = false;
        for (const Range& r : ranges)
            is_in = is_in || (folded >= r.first && folded <= r.last);
        return is_in != is_negated;
    }
};

// Reads a bracket list that starts after "["; returns the position after its "]".
size_t read_list(TextView pattern, size_t pos, CaseRule rule, std::vector<Element>& out)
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
        const char32_t first = detail::simple_fold(pattern[i], rule);
        const bool is_range = i + 2 < close && pattern[i + 1] == u'-';
        const char32_t last = is_range ? detail::simple_fold(pattern[i + 2], rule) : first;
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

// The code point at text[pos] and the units it takes: a surrogate pair is one character.
TextView character_at(TextView text, size_t pos)
{
    const bool is_pair = pos + 1 < text.size() && U16_IS_LEAD(text[pos]) && U16_IS_TRAIL(text[pos + 1]);
    return text.substr(pos, is_pair ? 2 : 1);
}

char32_t code_point_of(TextView units)
{
    return units.size() == 2 ? static_cast<char32_t>(U16_GET_SUPPLEMENTARY(units[0], units[1])) : units[0];
}

std::vector<Element> compile(TextView pattern, CaseRule rule)
{
    std::vector<Element> out;
    Text folded;
    for (size_t pos = 0; pos < pattern.size();) {
        const char16_t c = pattern[pos];
        if (c == u'[') {
            pos = read_list(pattern, pos + 1, rule, out);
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
            // A literal stands for its folding, which may be longer: "ß" for "ss".
            const TextView units = character_at(pattern, pos);
            folded.clear();
            detail::append_fold(folded, units, rule);
            for (const char16_t unit : folded)
                out.emplace_back(ElementKind::Char, unit);
            pos += units.size();
            continue;
        }
        ++pos;
    }
    return out;
}

// Marks the states reachable without reading anything: a run may be empty.
void close_over_runs(const std::vector<Element>& elements, std::vector<char>& states)
{
    for (size_t i = 0; i < elements.size(); ++i) {
        if (states[i] && elements[i].kind == ElementKind::AnyRun)
            states[i + 1] = 1;
    }
}

// The set of pattern positions that the text read so far can have reached: a run of the
// pattern automaton, so no backtracking and no exponential blow-up.
class Matcher {
public:
    Matcher(const std::vector<Element>& elements, CaseRule rule)
        : m_elements(elements), m_rule(rule), m_states(elements.size() + 1, 0), m_next(m_states.size(), 0),
          m_after_character(m_states.size(), 0)
    {
        m_states[0] = 1;
        close_over_runs(m_elements, m_states);
    }

    // False once no position is left.
    bool read(const Character& ch) { return ch.folded.size() == 1 ? read_single(ch) : read_expanding(ch); }

    bool is_at_end() const { return m_states.back() != 0; }

private:
    // A character that folds to one unit, as most do: every element reads it in one step.
    bool read_single(const Character& ch)
    {
        std::fill(m_next.begin(), m_next.end(), 0);
        // Local pointers: the writes into the states could otherwise alias the vectors themselves.
        const Element* elements = m_elements.data();
        const char* states = m_states.data();
        char* next = m_next.data();
        const size_t count = m_elements.size();
        const char16_t unit = ch.folded[0];
        bool is_alive = false;
        for (size_t i = 0; i < count; ++i) {
            if (!states[i])
                continue;
            const Element& e = elements[i];
            if (e.kind == ElementKind::AnyRun) {
                next[i] = 1;
                is_alive = true;
            } else if (e.kind == ElementKind::Char ? e.c == unit : e.accepts(ch, m_rule)) {
                next[i + 1] = 1;
                is_alive = true;
            }
        }
        close_over_runs(m_elements, m_next);
        m_states.swap(m_next);
        return is_alive;
    }

    // A character whose folding is longer ("ß" folds to "ss"): runs and literals read the folding unit by
    // unit, the other elements the character as a whole, taking effect at its end.
    bool read_expanding(const Character& ch)
    {
        std::fill(m_after_character.begin(), m_after_character.end(), 0);
        for (size_t i = 0; i < m_elements.size(); ++i) {
            if (m_states[i] && m_elements[i].reads_character() && m_elements[i].accepts(ch, m_rule))
                m_after_character[i + 1] = 1;
        }
        for (const char16_t unit : ch.folded)
            read_unit(unit);
        for (size_t i = 0; i < m_states.size(); ++i)
            m_states[i] = m_states[i] || m_after_character[i];
        close_over_runs(m_elements, m_states);
        return std::find(m_states.begin(), m_states.end(), 1) != m_states.end();
    }

    // Steps every position over one unit of the folding; a position that reads whole characters
    // does not survive inside one.
    void read_unit(char16_t unit)
    {
        std::fill(m_next.begin(), m_next.end(), 0);
        for (size_t i = 0; i < m_elements.size(); ++i) {
            const Element& e = m_elements[i];
            if (m_states[i] && e.kind == ElementKind::AnyRun)
                m_next[i] = 1;
            else if (m_states[i] && e.kind == ElementKind::Char && e.c == unit)
                m_next[i + 1] = 1;
        }
        close_over_runs(m_elements, m_next);
        m_states.swap(m_next);
    }

    const std::vector<Element>& m_elements;
    CaseRule m_rule;
    std::vector<char> m_states;
    std::vector<char> m_next;
    std::vector<char> m_after_character;
};

// Without an early exit, so that the look at a long entry runs many units a step.
bool has_wildcard(TextView pattern)
{
    bool found = false;
    for (const char16_t c : pattern)
        found |= (c == u'*') | (c == u'?') | (c == u'#') | (c == u'[');
    return found;
}

}  // namespace

bool Like(TextView text, TextView pattern)
{
    const CaseRule rule = user_locale().case_rule;
    const std::vector<Element> elements = compile(pattern, rule);
    Matcher matcher(elements, rule);
    Character ch;
    for (size_t pos = 0; pos < text.size(); pos += ch.units.size()) {
        ch.units = character_at(text, pos);
        ch.code_point = code_point_of(ch.units);
        ch.folded.clear();
        if (ch.code_point < 0x80)
            ch.folded.push_back(detail::fold_ascii(ch.units[0], rule));
        else
            detail::append_fold(ch.folded, ch.units, rule);
        if (!matcher.read(ch))
            return false;
    }
    return matcher.is_at_end();
}

bool LikeBeginning(TextView text, TextView beginning)
{
    if (has_wildcard(beginning))
        return Like(text, Text(beginning) + u"*");
    // Its literals stand for their foldings and "*" takes whatever follows them.
    return detail::fold_begins_with(text, beginning, user_locale().case_rule);
}

}  // namespace taviform
