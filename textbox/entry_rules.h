// Stateless rules of the entry: type codes, the number type test, the range tests, the key filter.
#pragma once

#include <cstdint>
#include <optional>

#include "common/locale.h"
#include "common/text.h"
#include "common/variant.h"
#include "textbox/data_types.h"

namespace taviform {

// The verdict of a number type (every code but Text and Date) on an entry, before the value list
// is consulted: the entry must be a number with whole digit groups, pass its type's test, and lie
// in min..max when max is greater than min. For Integer such a range replaces the 16-bit range. An empty entry always
// fails. Single and Currency are tested at their own precision: 0.1 passes in a Single box and 1.23456
// in a Currency box; only an entry beyond the type's range fails there.
bool number_entry_passes(int16_t code, TextView entry, const Variant& min, const Variant& max);

// The number a number box reads in its entry: the conversion's number, when it is finite and its
// digit groups are whole; nullopt otherwise.
std::optional<double> entry_number(TextView entry);

// Whether min and max make a range at all: they differ, by VariantCompare.
bool bounds_differ(const Variant& min, const Variant& max);

// The rule of Check_MinMax: false only when min and max differ and the value lies below min or
// above max, all compared by VariantCompare (a Null anywhere makes the comparison false).
bool within_bounds(const Variant& value, const Variant& min, const Variant& max);

// The key filter of the inner box: every character passes where the data type does not filter
// the keys (Text, Date, Unfiltered Number); any other code lets through only the digits, the point, the user locale's decimal separator, the
// minus sign and Backspace, and turns every other character, Enter included, into 0 so that the
// box ignores it. So a fraction can be typed where the decimal separator is a comma, while under
// en-US the comma stays out. Single characters only: where the separators and signs go is the
// validation's business.
int16_t filtered_key(int16_t code, int16_t key_ascii, TextView decimal_separator);

}  // namespace taviform
