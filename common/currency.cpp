// Currency: exact conversion from doubles and to and from plain text.
#include "common/currency.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "common/automation_error.h"

namespace taviform {

namespace {

constexpr int64_t max_units = std::numeric_limits<int64_t>::max();

// Accumulates decimal digits into a count of ten-thousandths, refusing to overflow; the
// magnitude is built negative so that the most negative amount fits too.
class UnitsBuilder {
public:
    bool add_digit(int digit)
    {
        constexpr int64_t min_units = std::numeric_limits<int64_t>::min();
        if (m_negative_units < (min_units + digit) / 10)
            return false;
        m_negative_units = m_negative_units * 10 - digit;
        return true;
    }
    // Rounds the magnitude up by one unit (away from zero); false on overflow.
    bool round_up()
    {
        if (m_negative_units == std::numeric_limits<int64_t>::min())
            return false;
        --m_negative_units;
        return true;
    }
    bool is_odd() const { return m_negative_units % 2 != 0; }
    std::optional<int64_t> result(bool negative) const
    {
        if (negative)
            return m_negative_units;
        if (m_negative_units < -max_units)
            return std::nullopt;
        return -m_negative_units;
    }

private:
    int64_t m_negative_units = 0;
};

// The ten-thousandths of a decimal text "[-]digits[.digits]" rounded half to even at the fourth
// decimal; nullopt when out of range.
std::optional<int64_t> units_of_decimal(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    UnitsBuilder units;
    for (char c : whole)
        if (!units.add_digit(c - '0'))
            return std::nullopt;
    for (size_t i = 0; i < 4; ++i)
        if (!units.add_digit(i < fraction.size() ? fraction[i] - '0' : 0))
            return std::nullopt;
    if (fraction.size() > 4) {
        const std::string_view rest = fraction.substr(4);
        const bool above_half = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
        const bool exactly_half = rest[0] == '5' && !above_half;
        if ((above_half || (exactly_half && units.is_odd())) && !units.round_up())
            return std::nullopt;
    }
    return units.result(negative);
}

}  // namespace

Currency Currency::from_double(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        raise_error(error::Overflow);
    // Half a unit or less rounds to zero (half to even); anything larger has a short fixed form.
    if (std::fabs(value) <= 0.00005)
        return Currency(0);
    // The shortest decimal that reads back as the double, so that 1.00025 rounds as written.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        raise_error(error::Overflow);
    const auto units = units_of_decimal(std::string_view(buffer, static_cast<size_t>(written.ptr - buffer)));
    if (!units)
        raise_error(error::Overflow);
    return Currency(*units);
}

Text Currency::to_plain_text() const
{
    const bool negative = m_units < 0;
    // The magnitude as unsigned, so that the most negative amount has one too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_units) : static_cast<uint64_t>(m_units);
    std::string text = std::to_string(magnitude / scale);
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    if (negative)
        text.insert(0, "-");
    return Text(text.begin(), text.end());
}

std::optional<Currency> Currency::from_plain_text(TextView text)
{
    std::string ascii;
    size_t digits = 0;
    size_t decimals = 0;
    bool seen_point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if ((c == u'-' || c == u'+') && i == 0) {
            if (c == u'-')
                ascii.push_back('-');
        } else if (c == u'.' && !seen_point) {
            seen_point = true;
            ascii.push_back('.');
        } else if (c >= u'0' && c <= u'9') {
            ++(seen_point ? decimals : digits);
            ascii.push_back(static_cast<char>(c));
        } else {
            return std::nullopt;
        }
    }
    if (digits + decimals == 0 || decimals > 4)
        return std::nullopt;
    const auto units = units_of_decimal(ascii);
    if (!units)
        return std::nullopt;
    return Currency(*units);
}

}  // namespace taviform
