// Stateless display and SQL rules: a type's display format, c2asd's text, the SQL pieces.
#pragma once

#include <cstdint>
#include <optional>

#include "common/text.h"
#include "common/variant.h"

namespace taviform {

// The format that Format_Display applies to valid data: DisplayFormat when it is not empty, else
// "Currency" for Currency boxes and "General Date" for Date boxes; nullopt when the text stays.
std::optional<Text> display_format_of(int16_t code, TextView display_format);

// A date (or a text that reads as one) as month\day\year with two-digit month and day and the
// full year, for SQL: 31 January 1998 gives 01\31\1998. A time of day is dropped.
Text c2asd_text(const Variant& dte);

// What delimits the entry in SQL: a double quote for Text, "#" for Date, nothing for numbers.
Text sql_delimiter(int16_t code);

// The entry's part between the delimiters: a Text entry with every double quote doubled, a Date
// entry through c2asd_text, any other entry as it is displayed.
Text sql_value_part(int16_t code, TextView text);

// SQL_Value: the value part between its delimiters.
Text sql_value(TextView delimiter, TextView value_part);

// SQL_Phrase: "[field] = " before the delimited value when the host names a data field, else the
// delimited value alone.
Text sql_phrase(TextView data_field, TextView delimiter, TextView value_part);

}  // namespace taviform
