// FormatText: picks the section for a value and hands it to the number, date or string formatter.
#include "common/format.h"

#include <cmath>

#include "common/automation_error.h"
#include "common/clock.h"
#include "common/date_parse.h"
#include "common/format_detail.h"
#include "common/format_named.h"
#include "common/number_parse.h"

namespace taviform {

using namespace detail;

namespace {

Text literal_text(const FormatSection& section)
{
    Text out;
    for (const FormatToken& t : section.tokens) {
        if (t.kind == TokenKind::Literal)
            out += t.text;
    }
    return out;
}

// The section for a number: the negative one for a value below zero, the zero one for zero, when
// the format has them; otherwise the first, which then shows the minus sign itself.
std::pair<const FormatSection*, MinusSign> pick_section(const std::vector<FormatSection>& sections,
                                                        const Decimal& value)
{
    if (value.is_negative && sections.size() >= 2 && !sections[1].is_empty)
        return {&sections[1], MinusSign::Hide};
    if (value.is_zero() && sections.size() >= 3 && !sections[2].is_empty)
        return {&sections[2], MinusSign::Hide};
    return {&sections[0], MinusSign::Show};
}

Text format_as_number(const Decimal& value, const std::vector<FormatSection>& sections, const Locale& locale)
{
    const auto [section, minus] = pick_section(sections, value);
    switch (section->kind()) {
    case SectionKind::Number: return format_number(value, *section, locale, minus);
    case SectionKind::Date: {
        const Date date = date_of_serial(to_double(value));
        return format_date(date, section->tokens, locale);
    }
    case SectionKind::String: return format_string(general_number(value, locale), *section);
    case SectionKind::LiteralOnly: break;
    }
    const bool is_signed = value.is_negative && minus == MinusSign::Show;
    return (is_signed ? u"-" : u"") + literal_text(*section);
}

Text format_as_date(Date date, const std::vector<FormatSection>& sections, const Locale& locale)
{
    const FormatSection& section = sections.front();
    switch (section.kind()) {
    case SectionKind::Date: return format_date(date, section.tokens, locale);
    case SectionKind::Number: return format_as_number(decimal_of(date.serial), sections, locale);
    case SectionKind::String: return format_string(general_date(date, locale), section);
    case SectionKind::LiteralOnly: break;
    }
    return literal_text(section);
}

Text format_as_text(const Text& text, const std::vector<FormatSection>& sections, const Locale& locale)
{
    if (sections.front().kind() != SectionKind::String) {
        if (const auto number = parse_double(text, locale); number && std::isfinite(*number))
            return format_as_number(decimal_of(*number), sections, locale);
        if (const auto date = parse_date(text, locale, Today()))
            return format_as_date(*date, sections, locale);
    }
    // A second section formats the empty text.
    if (text.empty() && sections.size() >= 2) {
        const FormatSection& section = sections[1];
        return section.kind() == SectionKind::String ? format_string(text, section) : literal_text(section);
    }
    return sections[0].kind() == SectionKind::String ? format_string(text, sections[0]) : text;
}

Text format_sections(const Variant& value, TextView format, const Locale& locale)
{
    const auto sections = tokenize_format(format);
    switch (value.type()) {
    case VarType::Null:
        // A string format's second section also stands for Null; a number format's fourth.
        if (sections.front().kind() == SectionKind::String && sections.size() >= 2)
            return format_as_text(Text(), sections, locale);
        return sections.size() >= 4 ? literal_text(sections[3]) : Text();
    case VarType::Date: return format_as_date(value.date(), sections, locale);
    case VarType::Text: return format_as_text(value.text(), sections, locale);
    default: return format_as_number(decimal_of_value(value), sections, locale);
    }
}

}  // namespace

Text FormatText(const Variant& value, TextView format, const Locale& locale)
{
    if (format.empty())
        return plain_text(value, locale);
    if (const auto named = find_named_format(format))
        return format_named(value, *named, locale);
    return format_sections(value, format, locale);
}

Text FormatText(const Variant& value, TextView format) { return FormatText(value, format, user_locale()); }

}  // namespace taviform
