// The string formatter: character placeholders, fill direction and case.
#include <algorithm>

#include "common/format_detail.h"

namespace taviform::detail {

namespace {

bool is_char_placeholder(const FormatToken& t)
{
    return t.kind == TokenKind::CharOrBlank || t.kind == TokenKind::CharOrNone;
}

Text cased(TextView value, const FormatSection& section)
{
    // The first case marker of the section wins.
    for (auto t = section.tokens.begin(); t != section.tokens.end(); ++t) {
        if (t->kind == TokenKind::Lower)
            return text_lower(value);
        if (t->kind == TokenKind::Upper)
            return text_upper(value);
    }
    return Text(value);
}

// The character that placeholder `k` (counted from the left) takes. A text at least as long as
// the placeholders fills them from the left, the last one taking what is left; a shorter one is
// aligned to the right unless the section fills from the left.
struct Filler {
    const Text& value;
    size_t count;
    bool is_left_to_right;

    Text take(size_t k, TokenKind kind) const
    {
        const size_t n = value.size();
        const Text none = kind == TokenKind::CharOrBlank ? u" " : u"";
        if (n >= count || is_left_to_right) {
            if (k + 1 == count && n > count)
                return value.substr(k);
            return k < n ? value.substr(k, 1) : none;
        }
        const size_t from_right = count - 1 - k;
        return from_right < n ? value.substr(n - 1 - from_right, 1) : none;
    }
};

}  // namespace

Text format_string(TextView value, const FormatSection& section)
{
    const Text text = cased(value, section);
    const auto& tokens = section.tokens;
    const size_t count = static_cast<size_t>(std::count_if(tokens.begin(), tokens.end(), is_char_placeholder));
    const bool is_left_to_right = std::any_of(tokens.begin(), tokens.end(),
                                              [](const FormatToken& t) { return t.kind == TokenKind::LeftToRight; });
    if (count == 0)
        return text;
    const Filler filler{text, count, is_left_to_right};
    Text out;
    size_t k = 0;
    for (const FormatToken& t : tokens) {
        if (is_char_placeholder(t))
            out += filler.take(k++, t.kind);
        else if (t.kind == TokenKind::Literal)
            out += t.text;
        else if (t.kind == TokenKind::DateSep)
            out.push_back(u'/');
        else if (t.kind == TokenKind::TimeSep)
            out.push_back(u':');
    }
    return out;
}

}  // namespace taviform::detail
