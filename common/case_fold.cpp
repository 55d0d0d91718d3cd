// Case folding through ICU, with letters of ASCII folded without it.
#include "common/case_fold.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace taviform {

namespace {

uint32_t icu_options(CaseRule rule)
{
    return rule == CaseRule::Turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
}

icu::UnicodeString alias(TextView text)
{
    // A read-only alias: ICU copies on write, so the view is never modified.
    return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

// Appends the folding of a run without ASCII; a full folding is at most three times as long.
void append_icu_fold(Text& out, TextView run, CaseRule rule)
{
    const size_t at = out.size();
    out.resize(at + 3 * run.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(out.data() + at, static_cast<int32_t>(out.size() - at), run.data(),
                                         static_cast<int32_t>(run.size()), icu_options(rule), &status);
    out.resize(U_SUCCESS(status) ? at + static_cast<size_t>(length) : at);
}

}  // namespace

CaseRule case_rule_of(std::string_view locale_name)
{
    const std::string_view language = locale_name.substr(0, locale_name.find_first_of("-_"));
    return language == "tr" || language == "az" ? CaseRule::Turkic : CaseRule::Default;
}

namespace detail {

char32_t simple_fold(char32_t c, CaseRule rule)
{
    if (c < 0x80)
        return fold_ascii(static_cast<char16_t>(c), rule);
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), icu_options(rule)));
}

void append_fold(Text& out, TextView text, CaseRule rule)
{
    // Folding knows no context, so a text folds as its runs of ASCII and of the rest do.
    for (size_t i = 0; i < text.size();) {
        if (text[i] < 0x80) {
            out.push_back(fold_ascii(text[i], rule));
            ++i;
            continue;
        }
        const auto end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                                      [](char16_t c) { return c < 0x80; });
        const size_t run_end = static_cast<size_t>(end - text.begin());
        append_icu_fold(out, text.substr(i, run_end - i), rule);
        i = run_end;
    }
}

Text fold(TextView text, CaseRule rule)
{
    Text out;
    out.reserve(text.size());
    append_fold(out, text, rule);
    return out;
}

bool fold_equals_from(TextView a, TextView b, size_t from, CaseRule rule)
{
    return alias(a.substr(from)).caseCompare(alias(b.substr(from)), icu_options(rule)) == 0;
}

bool fold_begins_with(TextView text, TextView prefix, CaseRule rule)
{
    const size_t common = text.size() < prefix.size() ? text.size() : prefix.size();
    size_t i = 0;
    for (; i < common && text[i] < 0x80 && prefix[i] < 0x80; ++i) {
        if (fold_ascii(text[i], rule) != fold_ascii(prefix[i], rule))
            return false;
    }
    if (i == prefix.size())
        return true;
    // Every character folds to at least one unit, so a text that ended first is too short.
    if (i == text.size())
        return false;
    return fold(text.substr(i), rule).starts_with(fold(prefix.substr(i), rule));
}

int fold_order(TextView a, TextView b, CaseRule rule)
{
    return alias(a).caseCompare(alias(b), icu_options(rule));
}

}  // namespace detail
}  // namespace taviform
