// FormatText: reads the value as the format asks, picks its section and hands it to the number,
// date or string formatter, or to the named format.
#include "common/format.h"

#include <cmath>

#include "common/automation_error.h"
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
    switch (section->kind) {
    case SectionKind::Number: return format_number(value, *section, locale, minus);
    case SectionKind::Date: {
        const Date date = date_of_serial(to_double(value));
        return format_date(date, section->tokens, locale);
    }
    case SectionKind::String: return format_string(general_number(value, locale), *section);
    case SectionKind::LiteralOnly: break;
    }
    // Built in place: GCC's optimiser warns of an overlap in the concatenation it would inline.
    Text out = value.is_negative && minus == MinusSign::Show ? u"-" : u"";
    out += literal_text(*section);
    return out;
}

Text format_as_date(Date date, const std::vector<FormatSection>& sections, const Locale& locale)
{
    const FormatSection& section = sections.front();
    switch (section.kind) {
    case SectionKind::Date: return format_date(date, section.tokens, locale);
    case SectionKind::Number: return format_as_number(decimal_of(date.serial), sections, locale);
    case SectionKind::String: return format_string(general_date(date, locale), section);
    case SectionKind::LiteralOnly: break;
    }
    return literal_text(section);
}

Text format_as_text(const Text& text, const std::vector<FormatSection>& sections)
{
    // A second section formats the empty text.
    if (text.empty() && sections.size() >= 2) {
        const FormatSection& section = sections[1];
        return section.kind == SectionKind::String ? format_string(text, section) : literal_text(section);
    }
    return sections[0].kind == SectionKind::String ? format_string(text, sections[0]) : text;
}

Text format_sections(const FormatValue& value, const std::vector<FormatSection>& sections, const Locale& locale)
{
    if (const auto* number = std::get_if<Decimal>(&value))
        return format_as_number(*number, sections, locale);
    if (const auto* date = std::get_if<Date>(&value))
        return format_as_date(*date, sections, locale);
    if (const auto* text = std::get_if<Text>(&value))
        return format_as_text(*text, sections);
    // Null: a string format's second section also stands for it; a number format's fourth.
    if (sections.front().kind == SectionKind::String && sections.size() >= 2)
        return format_as_text(Text(), sections);
    return sections.size() >= 4 ? literal_text(sections[3]) : Text();
}

enum class TextReading { AsText, NumberFirst, DateFirst };

// How a format reads a text: a string format takes it as it is. A date format reads a date
// before a number, since where the date separator also groups digits ("." under de-DE) a date
// such as "15.06.1998" reads as a number too; any other format reads a number first.
TextReading reading_of(SectionKind kind)
{
    switch (kind) {
    case SectionKind::String: return TextReading::AsText;
    case SectionKind::Date: return TextReading::DateFirst;
    case SectionKind::Number:
    case SectionKind::LiteralOnly: break;
    }
    return TextReading::NumberFirst;
}

FormatValue read_text(const Text& text, const Locale& locale, TextReading reading)
{
    if (reading == TextReading::AsText)
        return text;
    if (reading == TextReading::DateFirst) {
        if (const auto date = parse_date(text, locale))
            return *date;
    }
    if (const auto number = parse_double(text, locale); number && std::isfinite(*number))
        return decimal_of(*number);
    if (reading == TextReading::NumberFirst) {
        if (const auto date = parse_date(text, locale))
            return *date;
    }
    return text;
}

FormatValue read_value(const Variant& value, const Locale& locale, TextReading reading)
{
    // A string format takes the value's own text, as an empty format writes it: Empty is "", a
    // Currency keeps all its digits.
    if (reading == TextReading::AsText && value.type() != VarType::Null)
        return plain_text(value, locale);
    switch (value.type()) {
    case VarType::Null: return std::monostate{};
    case VarType::Date: return value.date();
    case VarType::Text: return read_text(value.text(), locale, reading);
    default: return decimal_of_value(value);
    }
}

}  // namespace

Text FormatText(const Variant& value, TextView format, const Locale& locale)
{
    if (format.empty())
        return plain_text(value, locale);
    if (const auto named = find_named_format(format)) {
        const TextReading reading = is_date_format(*named) ? TextReading::DateFirst : TextReading::NumberFirst;
        return format_named(read_value(value, locale, reading), *named, locale);
    }
    const auto sections = tokenized_format(format);
    return format_sections(read_value(value, locale, reading_of(sections->front().kind)), *sections, locale);
}

Text FormatText(const Variant& value, TextView format) { return FormatText(value, format, user_locale()); }

}  // namespace taviform
