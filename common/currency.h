// Currency: the Automation fixed-point amount, a 64-bit integer count of ten-thousandths.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

#include "common/text.h"

namespace taviform {

class Currency {
public:
    static constexpr int64_t scale = 10'000;

    constexpr Currency() = default;
    static constexpr Currency from_units(int64_t units) { return Currency(units); }
    // Rounds half to even at the fourth decimal; error 6 when out of range or not finite.
    static Currency from_double(double value);

    constexpr int64_t units() const { return m_units; }
    double to_double() const { return static_cast<double>(m_units) / scale; }

    // Exact plain text with '.' as the decimal point and no trailing zeros: "1234.5", "-0.0001", "0".
    Text to_plain_text() const;
    // Reads what to_plain_text writes (an optional sign, digits, an optional point and up to four
    // decimals); nullopt for anything else or out of range.
    static std::optional<Currency> from_plain_text(TextView text);

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(int64_t units) : m_units(units) {}
    int64_t m_units = 0;
};

}  // namespace taviform
