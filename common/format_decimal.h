// Decimal: a number as its decimal digits, for the format function's exact rounding.
#pragma once

#include <string>

#include "common/currency.h"

namespace taviform::detail {

// value = (is_negative ? -1 : 1) x 0.d1d2d3... x 10^exponent. Doubles enter rounded to 15
// significant digits (singles to 7), as Automation shows them, so 2.675 is the digits 2675 and
// rounds to 2.68, which is what a user who typed 2.675 expects.
struct Decimal {
    bool is_negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int exponent = 0;

    bool is_zero() const { return digits.empty(); }
    // Multiplies by 10^power.
    void scale(int power);
    // Rounds half away from zero to `places` digits after the point.
    void round_to(int places);
    // The digit `index` places after the first significant one, '0' beyond the digits.
    char digit_at(long index) const
    {
        return index >= 0 && index < static_cast<long>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
    }
    // The digits before the point, "" when the value is below 1.
    std::string integer_digits() const;
    // The first `places` digits after the point, zeros where there are none.
    std::string fraction_digits(int places) const;

private:
    void keep_digits(long count);
};

Decimal decimal_of(double value);
Decimal decimal_of(float value);  // at most 7 significant digits
Decimal decimal_of(Currency value);
double to_double(const Decimal& value);

}  // namespace taviform::detail
