// The display format choice, c2asd's text and the SQL texts of an entry.
#include "textbox/display_rules.h"

#include <array>
#include <charconv>
#include <cmath>

#include "common/automation_error.h"
#include "common/date_parse.h"
#include "common/format.h"
#include "common/locale.h"
#include "common/number_parse.h"
#include "common/variant_convert.h"
#include "textbox/entry_rules.h"

namespace taviform {

// The box's own format wins over the type's entry in the data type table. An empty table format
// becomes nullopt, so the result is never an empty string.
std::optional<Text> display_format_of(int16_t code, TextView display_format)
{
    if (!display_format.empty())
        return Text(display_format);
    const TextView type_format = data_type_of(code).display_format;
    if (!type_format.empty())
        return Text(type_format);
    return std::nullopt;
}

// Both texts are read by the same rules and compared as values, so "5" and "5.00" count as equal
// where the point is the decimal separator.
bool display_changes_value(int16_t code, TextView display, TextView entry)
{
    switch (data_type_of(code).entry) {
    case EntryKind::TextEntry: return false;
    case EntryKind::DateEntry:
        if (!IsDateText(display) || !IsDateText(entry))
            return false;
        // Both texts have passed IsDateText by now, so CDate runs only on texts that read as
        // dates.
        return CDate(Variant(Text(display))) != CDate(Variant(Text(entry)));
    case EntryKind::NumberEntry: break;
    }
    const std::optional<double> shown = entry_number(display);
    const std::optional<double> typed = entry_number(entry);
    return shown && typed && *shown != *typed;
}

Text c2asd_text(const Variant& dte)
{
    // A backslash, not a slash: the SQL texts of this control have always used it.
    return FormatText(dte, u"mm") + u'\\' + FormatText(dte, u"dd") + u'\\' +
           FormatText(dte, u"yyyy");
}

namespace {

// A closing mark inside the text would end it early; doubled, it stays inside.
Text enclosed(TextView text, char16_t open, char16_t close)
{
    // Only the closing mark is doubled: between brackets, a]b becomes [a]]b], while an inner "["
    // stays single.
    Text out(1, open);
    for (char16_t c : text) {
        out += c;
        if (c == close)
            out += c;
    }
    return out + close;
}

Text bracketed_field(TextView field) { return enclosed(field, u'[', u']'); }

// A Currency box's amount keeps its exact four decimals; any other number goes through a double.
std::optional<Text> number_literal(int16_t code, TextView text)
{
    // This test comes before the conversions, so a misplaced digit group yields no literal
    // whatever CCur or CDbl would accept.
    const std::optional<NumberReading> reading = read_number(text, user_locale());
    if (!reading || !reading->groups_are_whole)
        return std::nullopt;
    const Variant entry{Text(text)};
    if (code == data_type::CurrencyType) {
        try {
            return CCur(entry).to_plain_text();
        } catch (const AutomationError&) {
            // Beyond a currency amount: still a number, written from its double below.
        }
    }
    try {
        return sql_number_text(CDbl(entry));
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<Text> sql_number_text(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    if (x == 0)
        return Text(u"0");  // also for -0
    const double magnitude = std::fabs(x);
    // Fixed notation here has at most 21 digits before the point, so the 400-character buffer is
    // ample and the result's error code needs no test.
    const std::chars_format form = (magnitude >= 1e21 || magnitude < 1e-7)
                                       ? std::chars_format::scientific
                                       : std::chars_format::fixed;
    std::array<char, 400> digits{};
    // to_chars ignores the locale, so the decimal mark is a point under any user setting. It
    // writes no terminating zero; written.ptr marks the end.
    const std::to_chars_result written = std::to_chars(digits.data(), digits.data() + digits.size(), x, form);
    return to_text(std::string_view(digits.data(), written.ptr));
}

std::optional<Text> sql_literal(int16_t code, TextView text)
{
    const DataType& type = data_type_of(code);
    const Text delimiter(type.sql_delimiter);
    switch (type.entry) {
    // Indexing needs a delimiter that is not empty, which the table gives its one TextEntry row.
    // Empty text still makes a literal, two quotes, and not NULL.
    case EntryKind::TextEntry: return enclosed(text, delimiter[0], delimiter[0]);
    case EntryKind::DateEntry:
        if (!IsDateText(text))
            return std::nullopt;
        return delimiter + c2asd_text(Variant(Text(text))) + delimiter;
    case EntryKind::NumberEntry: break;
    }
    return number_literal(code, text);
}

// One literal feeds both texts, so they cannot disagree: "abc" in a Number box with field Qty
// gives NULL and [Qty] IS NULL. SQL needs IS there, because a comparison "= NULL" is never true.
SqlTexts sql_texts(int16_t code, TextView text, TextView data_field)
{
    const std::optional<Text> literal = sql_literal(code, text);
    SqlTexts sql;
    sql.value = literal.value_or(u"NULL");
    if (data_field.empty())
        sql.phrase = sql.value;
    else if (literal)
        sql.phrase = bracketed_field(data_field) + u" = " + *literal;
    else
        sql.phrase = bracketed_field(data_field) + u" IS NULL";
    return sql;
}

}  // namespace taviform
