// Case folding: the one rule by which texts are the same without regard to case.
#pragma once

#include "common/text.h"

namespace taviform {

// Which letters are cases of one another. Full folding in both rules, so "ß" folds to "ss"; the
// Turkic languages (Turkish, Azerbaijani) pair "I" with the dotless "ı" and "İ" with "i", where
// the others fold "I" to "i" and "İ" to "i" with a combining dot.
enum class CaseRule { Default, Turkic };

// The rule of a locale, by its BCP 47 name ("tr-TR" is Turkic).
CaseRule case_rule_of(std::string_view locale_name);

namespace detail {

// The folding of an ASCII unit, which is always one unit (under the Turkic rule "I" folds to "ı").
constexpr char16_t fold_ascii(char16_t c, CaseRule rule)
{
    if (c < u'A' || c > u'Z')
        return c;
    return c == u'I' && rule == CaseRule::Turkic ? u'\u0131' : static_cast<char16_t>(c + 32);
}

// The simple folding of one code point, which stays one code point ("ß" stays "ß"): for a
// character that a pattern's bracket list is to hold.
char32_t simple_fold(char32_t c, CaseRule rule);

// Appends the full case folding of `text` under the rule, code point by code point.
void append_fold(Text& out, TextView text, CaseRule rule);
Text fold(TextView text, CaseRule rule);

// Whether the foldings of a and b from `from` on are equal, the units before it being ASCII.
bool fold_equals_from(TextView a, TextView b, size_t from, CaseRule rule);

// True when the two foldings are equal. An ASCII unit folds to one unit, so up to the first unit
// beyond ASCII the foldings run side by side and the first letter that differs decides without
// ICU: keys, member names, names of months and most entries are ASCII, compared by the thousand.
inline bool fold_equals(TextView a, TextView b, CaseRule rule)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    size_t i = 0;
    for (; i < common && a[i] < 0x80 && b[i] < 0x80; ++i) {
        if (fold_ascii(a[i], rule) != fold_ascii(b[i], rule))
            return false;
    }
    if (i == common)
        return a.size() == b.size();
    return fold_equals_from(a, b, i, rule);
}

// True when the folding of `text` begins with the folding of `prefix`; side by side without ICU up
// to the first unit beyond ASCII, as fold_equals.
bool fold_begins_with(TextView text, TextView prefix, CaseRule rule);

// Orders two texts by their foldings' code units: negative, zero or positive.
int fold_order(TextView a, TextView b, CaseRule rule);

}  // namespace detail
}  // namespace taviform
