// Reading numbers from text under a locale, as the Automation conversions do.
#pragma once

#include <optional>

#include "common/currency.h"
#include "common/locale.h"
#include "common/text.h"

namespace taviform {

// The number a text reads as: blanks around it; a sign before or after; parentheses for a
// negative; the locale's decimal and grouping separators; its currency symbol before or after;
// an exponent; "&H" and "&O" prefixes. nullopt when the text is no number. A number beyond the
// range of a double reads as an infinity of its sign (the conversions turn that into error 6).
std::optional<double> parse_double(TextView text, const Locale& locale);

// The number a text reads as (parse_double), and whether each grouping separator of its whole
// part (before the text's first decimal separator) stands before a full group of digits
// (grouping_size, three in most locales). The reading of the last text is kept with states
// inside its digit runs, so a text that begins as the last one did is read on from the last of
// them instead of from its start: typing at the end of a long number costs what a short one does.
struct NumberReading {
    double number = 0;
    bool groups_are_whole = true;
};
std::optional<NumberReading> read_number(TextView text, const Locale& locale);

// The same syntax read exactly into a Currency (rounded half to even at four decimals).
// nullopt when the text is no number; error 6 when it is out of Currency's range.
std::optional<Currency> parse_currency(TextView text, const Locale& locale);

// Whether c is the locale's grouping separator as the readers take it: a locale that groups with a
// space variant takes any of the space, U+00A0 and U+202F.
bool is_grouping_separator(char16_t c, const Locale& locale);

// True when the text converts to a double under the user locale.
bool IsNumericText(TextView text);

// The number a text begins with, read leniently whatever the locale: blanks, tabs and line feeds
// anywhere are skipped; an optional sign, digits, at most one "." as the decimal point and an
// optional exponent are taken up to the first character that cannot continue the number; "&H"
// and "&O" read a hexadecimal or octal integer. No number at the start gives 0.
//   LeadingNumber(u"12abc") -> 12     LeadingNumber(u" - 1 . 5e2x") -> -150
//   LeadingNumber(u"&HFF")  -> 255    LeadingNumber(u"abc") -> 0
double LeadingNumber(TextView text);

}  // namespace taviform
