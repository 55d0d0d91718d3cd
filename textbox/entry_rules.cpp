// The type test of a number entry, the range tests of the validation run and the key filter.
#include "textbox/entry_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/automation_error.h"
#include "common/locale.h"
#include "common/number_parse.h"
#include "common/variant_compare.h"
#include "common/variant_convert.h"

namespace taviform {

namespace {

constexpr int16_t key_ascii_backspace = 8;

// The type test of one code on an entry whose number is x. A conversion that fails (the number is
// beyond the type's range) leaves the verdict alone and is reported through conversion_failed.
bool passes_type_test(int16_t code, const Variant& entry, double x, bool& conversion_failed)
{
    try {
        switch (code) {
        case data_type::WholeNumberType:
            return std::floor(x) == x;
        case data_type::IntegerType:
            return CInt(entry) == x;  // rounds, so a fraction makes it differ
        case data_type::LongType:
            return CLng(entry) == x;
        case data_type::DoubleType:
            return CDbl(entry) == x;
        // Taken at the type's own precision, the entry's number is exactly what the conversion
        // holds: the conversion rounds the decimal entry to the type, so converting is passing.
        case data_type::SingleType:
            static_cast<void>(CSng(entry));
            return true;
        case data_type::CurrencyType:
            static_cast<void>(CCur(entry));
            return true;
        default:
            return true;
        }
    } catch (const AutomationError&) {
        conversion_failed = true;
        return true;
    }
}

// The range step: applies only when max is greater than min; for Integer a whole x inside the
// range is valid even when the 16-bit conversion failed.
bool apply_range(int16_t code, double x, const Variant& min, const Variant& max, bool verdict)
{
    if (VariantCompare(max, min) != CompareResult::Greater)
        return verdict;
    double upper = 0;
    double lower = 0;
    try {
        upper = CDbl(max);
        lower = CDbl(min);
    } catch (const AutomationError&) {
        return false;
    }
    if (x > upper || x < lower)
        return false;
    if (code == data_type::IntegerType && std::trunc(x) == x)
        return true;
    return verdict;
}

}  // namespace

std::optional<double> entry_number(TextView entry)
{
    const std::optional<NumberReading> reading = read_number(entry, user_locale());
    if (!reading || !std::isfinite(reading->number) || !reading->groups_are_whole)
        return std::nullopt;
    return reading->number;
}

bool number_entry_passes(int16_t code, TextView entry, const Variant& min, const Variant& max)
{
    // One reading gives the number test and the number, so a key reads the entry once; a number
    // beyond a double fails, as the type test and the range cannot run on it.
    const std::optional<double> number = entry_number(entry);
    if (!number)
        return false;
    const double x = *number;
    const Variant text{Text(entry)};
    bool conversion_failed = false;
    bool verdict = passes_type_test(code, text, x, conversion_failed);
    if (conversion_failed)
        verdict = false;
    return apply_range(code, x, min, max, verdict);
}

int16_t filtered_key(int16_t code, int16_t key_ascii, TextView decimal_separator)
{
    if (!data_type_of(code).filters_keys)
        return key_ascii;
    const bool is_digit = key_ascii >= '0' && key_ascii <= '9';
    const bool is_decimal_separator =
        decimal_separator.size() == 1 && key_ascii == static_cast<int16_t>(decimal_separator[0]);
    if (is_digit || key_ascii == '.' || is_decimal_separator || key_ascii == '-' ||
        key_ascii == key_ascii_backspace)
        return key_ascii;
    return 0;
}

bool bounds_differ(const Variant& min, const Variant& max)
{
    const CompareResult bounds = VariantCompare(max, min);
    return bounds == CompareResult::Less || bounds == CompareResult::Greater;
}

bool within_bounds(const Variant& value, const Variant& min, const Variant& max)
{
    if (!bounds_differ(min, max))
        return true;
    return VariantCompare(value, min) != CompareResult::Less &&
           VariantCompare(value, max) != CompareResult::Greater;
}

}  // namespace taviform
