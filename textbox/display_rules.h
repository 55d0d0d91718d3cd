// Stateless display and SQL rules: a type's display format, c2asd's text, the SQL texts.
#pragma once

#include <cstdint>
#include <optional>

#include "common/text.h"
#include "common/variant.h"

namespace taviform {

// The format that Format_Display applies to valid data: DisplayFormat when it is not empty, else
// "Currency" for Currency boxes and "General Date" for Date boxes; nullopt when the text stays.
std::optional<Text> display_format_of(int16_t code, TextView display_format);

// Whether a display text, read as the box's type reads an entry, is another value than the entry
// it was formed from: a date whose day and month the display format wrote in the other order
// (en-GB, "mm/dd/yyyy": 12/06/1998 shows as 06/12/1998, which en-GB reads as 6 December), a date
// without its time or year, an amount rounded to the display's decimals (ja-JP Currency shows
// 1234.5 as 1,235 whole yen). False for a display that reads as the same value, for one that is
// no value of the type at all (the validation judges that one), and in a Text box, whose value is
// its text.
bool display_changes_value(int16_t code, TextView display, TextView entry);

// A date (or a text that reads as one) as month\day\year with two-digit month and day and the
// full year, for SQL: 31 January 1998 gives 01\31\1998. A time of day is dropped.
Text c2asd_text(const Variant& dte);

// The SQL texts that focus exit composes from the box's text, for the host to paste into its own
// SQL. Whatever the text holds, each stays one literal and a data field name one identifier:
// - Text: the text between double quotes, each double quote in it doubled;
// - Date: "#" + c2asd + "#" when the text is a date, else the keyword NULL;
// - every other code: the number the text denotes (IsNumericText, with whole digit groups) written
//   as SQL writes numbers (sql_number_text), else NULL. "$1,234.50" gives 1234.5, "1 OR 1=1" and
//   "12.5" under de-DE (a misplaced grouping point) give NULL.
// The phrase is "[field] = value", "[field] IS NULL" for NULL, or the value alone without a field.
struct SqlTexts {
    Text value;
    Text phrase;

    friend bool operator==(const SqlTexts&, const SqlTexts&) = default;
};
SqlTexts sql_texts(int16_t code, TextView text, TextView data_field);

// The value part alone: nullopt when the entry makes no literal of its type (SQL NULL).
std::optional<Text> sql_literal(int16_t code, TextView text);

// A number with the point as decimal separator, no grouping, the shortest digits that read back
// as the same double, and an exponent only beyond 1E+21 or below 1E-7 in magnitude: 1234.5,
// -0.25, 1e+300. Nullopt for NaN and infinities, which SQL cannot write.
std::optional<Text> sql_number_text(double x);

}  // namespace taviform
