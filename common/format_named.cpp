// The named formats of the format function ("Currency", "General Date", "Yes/No", ...).
#include "common/format_named.h"

#include <array>

#include "common/scan.h"

namespace taviform::detail {

namespace {

// Finds the named format a format text asks for and writes a value through it. A name is looked up
// once by a case-blind search of the table; the resulting enum value then picks the formatter. The
// value's own kind and the format's kind may differ: a number under a date format is read as a
// serial, and a date under a number format gives its serial. Number patterns are fixed here, while
// long, medium and short dates and the long time take theirs from the locale.
struct NamedEntry {
    TextView name;
    NamedFormat format;
};

constexpr std::array<NamedEntry, 16> named_formats{{
    {u"General Number", NamedFormat::GeneralNumber}, {u"Currency", NamedFormat::Currency},
    {u"Fixed", NamedFormat::Fixed},                  {u"Standard", NamedFormat::Standard},
    {u"Percent", NamedFormat::Percent},              {u"Scientific", NamedFormat::Scientific},
    {u"Yes/No", NamedFormat::YesNo},                 {u"True/False", NamedFormat::TrueFalse},
    {u"On/Off", NamedFormat::OnOff},                 {u"General Date", NamedFormat::GeneralDate},
    {u"Long Date", NamedFormat::LongDate},           {u"Medium Date", NamedFormat::MediumDate},
    {u"Short Date", NamedFormat::ShortDate},         {u"Long Time", NamedFormat::LongTime},
    {u"Medium Time", NamedFormat::MediumTime},       {u"Short Time", NamedFormat::ShortTime},
}};

// The tokenized sections are held by a temporary pointer that lives to the end of this return
// expression, long enough because the result is a text of its own.
Text with_pattern(const Decimal& value, TextView pattern, const Locale& locale)
{
    return format_number(value, tokenized_format(pattern)->front(), locale, MinusSign::Show);
}

// Yes/No, True/False and On/Off test the unrounded value, so 0.001 is "Yes". Percent scales
// through its "%" token: with a point as decimal separator, 0.256 gives "25.60%", and 1234.5 in
// Scientific gives "1.23E+03".
Text number_named(const Decimal& value, NamedFormat format, const Locale& locale)
{
    switch (format) {
    case NamedFormat::GeneralNumber: return general_number(value, locale);
    case NamedFormat::Currency: return currency_text(value, locale);
    case NamedFormat::Fixed: return with_pattern(value, u"0.00", locale);
    case NamedFormat::Standard: return with_pattern(value, u"#,##0.00", locale);
    case NamedFormat::Percent: return with_pattern(value, u"0.00%", locale);
    case NamedFormat::Scientific: return with_pattern(value, u"0.00E+00", locale);
    case NamedFormat::YesNo: return value.is_zero() ? u"No" : u"Yes";
    case NamedFormat::TrueFalse: return value.is_zero() ? u"False" : u"True";
    case NamedFormat::OnOff: return value.is_zero() ? u"Off" : u"On";
    default: return {};
    }
}

// Callers send only formats that pass is_date_format, so the default is not reached from here.
Text date_named(Date date, NamedFormat format, const Locale& locale)
{
    switch (format) {
    case NamedFormat::GeneralDate: return general_date(date, locale);
    case NamedFormat::LongDate: return format_date_text(date, locale.long_date_format, locale);
    case NamedFormat::MediumDate: return format_date_text(date, locale.medium_date_format, locale);
    case NamedFormat::ShortDate: return format_date_text(date, locale.short_date_format, locale);
    case NamedFormat::LongTime: return format_date_text(date, locale.long_time_format, locale);
    case NamedFormat::MediumTime: return format_date_text(date, u"hh:nn AMPM", locale);
    case NamedFormat::ShortTime: return format_date_text(date, u"hh:nn", locale);
    default: return {};
    }
}

Text named_of_number(const Decimal& value, NamedFormat format, const Locale& locale)
{
    // A serial outside the valid range raises error 6 here; 0.5 is noon on the zero date.
    if (is_date_format(format))
        return date_named(date_of_serial(to_double(value)), format, locale);
    return number_named(value, format, locale);
}

Text named_of_date(Date date, NamedFormat format, const Locale& locale)
{
    if (is_date_format(format))
        return date_named(date, format, locale);
    // Midnight of 30 December 1899 has serial 0, so it counts as zero and Yes/No shows "No".
    return number_named(decimal_of(date.serial), format, locale);
}

}  // namespace

std::optional<NamedFormat> find_named_format(TextView format)
{
    // Must come before front(), which needs at least one character.
    if (format.empty())
        return std::nullopt;
    // Most format texts name nothing: the first letter turns them away before a whole comparison,
    // and most begin with no letter at all (every name begins with an ASCII one).
    const char16_t first = fold_unit(format.front());
    if (first < u'a' || first > u'z')
        return std::nullopt;
    for (const NamedEntry& entry : named_formats) {
        // The names are mostly written as listed: an exact comparison settles those.
        if (format.size() == entry.name.size() && first == fold_unit(entry.name.front()) &&
            (format == entry.name || matches_at(format, 0, entry.name)))
            return entry.format;
    }
    return std::nullopt;
}

// Relies on the enum's order: a number format added after GeneralDate would be taken for a date
// format.
bool is_date_format(NamedFormat format) { return format >= NamedFormat::GeneralDate; }

Text format_named(const FormatValue& value, NamedFormat format, const Locale& locale)
{
    if (const auto* number = std::get_if<Decimal>(&value))
        return named_of_number(*number, format, locale);
    if (const auto* date = std::get_if<Date>(&value))
        return named_of_date(*date, format, locale);
    // Text passes through unchanged, whatever the format.
    if (const auto* text = std::get_if<Text>(&value))
        return *text;
    return {};  // Null
}

}  // namespace taviform::detail
