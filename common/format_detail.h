// The consumers of format sections: number, date and string formatters, and the general forms.
#pragma once

#include <variant>

#include "common/date.h"
#include "common/format_decimal.h"
#include "common/format_tokens.h"
#include "common/locale.h"
#include "common/variant.h"

namespace taviform::detail {

enum class MinusSign { Show, Hide };

// A value as the format function reads it: Null, a number, a date, or a text that is neither
// (or that a string format takes as it is).
using FormatValue = std::variant<std::monostate, Decimal, Date, Text>;

// A number through a section of digit placeholders.
Text format_number(const Decimal& value, const FormatSection& section, const Locale& locale, MinusSign minus);
// The same, appended to `out`.
void append_number(Text& out, Decimal value, const FormatSection& section, const Locale& locale, MinusSign minus);

// A date through the tokens of a section; `tokens` may also come from a locale's date format.
Text format_date(Date date, const std::vector<FormatToken>& tokens, const Locale& locale);
// A date through a format text's first section.
Text format_date_text(Date date, TextView format, const Locale& locale);
// The date alone when the time of day is zero, the time alone when the date is 30 December 1899,
// else both, separated by a blank.
Text general_date(Date date, const Locale& locale);

// A text through a section of character placeholders.
Text format_string(TextView value, const FormatSection& section);

// The shortest general text of a number: the digits the value has (a double's 15, a single's 7,
// all of a Currency), no grouping, the locale's decimal separator; exponent form ("1E+20",
// "5.6789E-12") from 10^significant up and where the digits would reach beyond `significant`
// places after the point.
Text general_number(const Decimal& value, const Locale& locale, int significant = 15);

// The locale's currency text of an amount, through its positive or negative currency pattern.
Text currency_text(const Decimal& value, const Locale& locale);

// A date that a number stands for as a serial; error 6 outside the valid range.
Date date_of_serial(double serial);

// The number a Variant holds: numbers, dates as serials, Booleans as -1 and 0, Empty as 0.
// Error 13 for objects and error values (texts are read by the caller).
Decimal decimal_of_value(const Variant& value);

// The value's plain text, as an empty format shows it: numbers in their general form, dates as
// general dates, Booleans as "True" and "False", Empty and Null as "".
Text plain_text(const Variant& value, const Locale& locale);

}  // namespace taviform::detail
