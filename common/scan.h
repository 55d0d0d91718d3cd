// Character-level helpers shared by the number and date parsers and the format function.
#pragma once

#include <cstddef>
#include <string>

#include "common/text.h"

namespace taviform::detail {

// Blanks that may surround or separate the parts of a number or a date: the space, the tab, line
// ends, the no-break spaces that locale data uses as separators, the full-width space of East
// Asian input, and the direction marks that right-to-left locales write around numbers and signs.
constexpr bool is_blank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00A0' ||
           c == u'\u202F' || c == u'\u2007' || c == u'\u3000' || c == u'\u200E' || c == u'\u200F' ||
           c == u'\u061C';
}

constexpr bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr int hex_value(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Case-folds one UTF-16 unit beyond ASCII.
char16_t fold_non_ascii(char16_t c);

// Case-folds one UTF-16 unit (simple folding, the same under every locale; enough for symbols,
// format letters and designators). ASCII, the most of what is folded, is folded here without a
// call.
inline char16_t fold_unit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return fold_non_ascii(c);
}

// True when `text` holds `needle` at `pos`, without regard to case. An empty needle never matches.
bool matches_at(TextView text, size_t pos, TextView needle);

// ASCII text (digits, signs, points) as UTF-16, for output built in ASCII.
Text ascii_text(std::string_view ascii);

}  // namespace taviform::detail
