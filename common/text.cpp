// Text: UTF-8 <-> UTF-16 at the edges, comparison without regard to case, and case mapping through ICU.
#include "common/text.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "common/case_fold.h"
#include "common/locale.h"

namespace taviform {

namespace {

constexpr char16_t replacement_character = u'\uFFFD';

// The length of the sequence that a lead byte announces (0 for a byte that cannot lead one), and
// the range the first continuation byte must lie in so that the sequence is neither overlong nor a
// surrogate nor beyond U+10FFFF.
struct LeadInfo {
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

LeadInfo lead_info(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {};
}

void append_code_point(Text& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

Text from_unicode_string(const icu::UnicodeString& s)
{
    return Text(s.getBuffer(), static_cast<size_t>(s.length()));
}

icu::Locale icu_locale(const std::string& name)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(name, status);
    return U_SUCCESS(status) ? locale : icu::Locale::getUS();
}

icu::Locale icu_user_locale() { return icu_locale(user_locale().name); }

// One collator per locale name, at secondary strength so that case does not count.
const icu::Collator& collator_for(const std::string& name)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<icu::Collator>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[name];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(icu::Collator::createInstance(icu_locale(name), status));
        if (U_FAILURE(status) || !slot) {
            status = U_ZERO_ERROR;
            slot.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        slot->setStrength(icu::Collator::SECONDARY);
    }
    return *slot;
}

// The first code point of a non-empty UTF-8 text and the bytes it takes. A maximal ill-formed part
// (a byte that cannot lead a sequence, or a sequence broken off) takes its bytes and reads as one
// U+FFFD, so the byte that broke it starts afresh: "\xE2\x82A" reads as U+FFFD, then "A".
struct Utf8Read {
    char32_t code_point;
    size_t length;
    bool is_well_formed;
};

Utf8Read read_utf8(std::string_view utf8)
{
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80)
        return {lead, 1, true};
    const LeadInfo info = lead_info(lead);
    char32_t cp = lead & (0xFF >> (info.length + 1));
    size_t used = 1;
    for (; info.length > 0 && used < static_cast<size_t>(info.length); ++used) {
        if (used >= utf8.size())
            break;
        const auto c = static_cast<unsigned char>(utf8[used]);
        const unsigned char low = used == 1 ? info.low : 0x80;
        const unsigned char high = used == 1 ? info.high : 0xBF;
        if (c < low || c > high)
            break;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (info.length > 0 && used == static_cast<size_t>(info.length))
        return {cp, used, true};
    return {replacement_character, used, false};
}

}  // namespace

bool is_well_formed_utf8(std::string_view utf8)
{
    while (!utf8.empty()) {
        const Utf8Read read = read_utf8(utf8);
        if (!read.is_well_formed)
            return false;
        utf8.remove_prefix(read.length);
    }
    return true;
}

Text to_text(std::string_view utf8)
{
    Text out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Read read = read_utf8(utf8.substr(i));
        append_code_point(out, read.code_point);
        i += read.length;
    }
    return out;
}

namespace {

void append_utf8(std::string& out, TextView text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        char32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            cp = replacement_character;
        }
        append_utf8(out, cp);
    }
}

}  // namespace

std::string to_utf8(TextView text)
{
    std::string out;
    out.reserve(text.size());
    append_utf8(out, text);
    return out;
}

bool TextEquals(TextView a, TextView b) { return detail::fold_equals(a, b, user_locale().case_rule); }

Text text_fold(TextView text) { return detail::fold(text, user_locale().case_rule); }

int TextCompare(TextView a, TextView b)
{
    const CaseRule rule = user_locale().case_rule;
    if (detail::fold_equals(a, b, rule))
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const auto order = collator_for(user_locale().name)
                           .compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                    static_cast<int32_t>(b.size()), status);
    if (U_SUCCESS(status) && order != UCOL_EQUAL)
        return order == UCOL_LESS ? -1 : 1;
    // Texts the collator cannot tell apart but that differ under case folding (a width or
    // compatibility variant, say) still need a stable order, so that only equal texts compare 0.
    return detail::fold_order(a, b, rule) < 0 ? -1 : 1;
}

bool name_equals(TextView a, TextView b) { return detail::fold_equals(a, b, CaseRule::Default); }

Text name_fold(TextView text) { return detail::fold(text, CaseRule::Default); }

Text text_upper(TextView text)
{
    icu::UnicodeString s(text.data(), static_cast<int32_t>(text.size()));
    return from_unicode_string(s.toUpper(icu_user_locale()));
}

Text text_lower(TextView text)
{
    icu::UnicodeString s(text.data(), static_cast<int32_t>(text.size()));
    return from_unicode_string(s.toLower(icu_user_locale()));
}

TextView trim_blanks(TextView text)
{
    const size_t first = text.find_first_not_of(u' ');
    if (first == TextView::npos)
        return {};
    const size_t last = text.find_last_not_of(u' ');
    return text.substr(first, last - first + 1);
}

}  // namespace taviform
