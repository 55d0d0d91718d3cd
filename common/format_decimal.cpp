// Decimal: a number as its decimal digits, for the format function's exact rounding.
#include "common/format_decimal.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "common/automation_error.h"

namespace taviform::detail {

namespace {

void trim_zeros(Decimal& d)
{
    const size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    d.digits.erase(0, first);
    d.exponent -= static_cast<int>(first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// Reads the "d.ddde+XX" text of std::to_chars' scientific form, which holds the digits already
// rounded, into `d`; only zero starts with a 0.
void read_scientific(std::string_view text, bool is_negative, Decimal& d)
{
    if (text.front() == '0')
        return;
    d.is_negative = is_negative;
    const size_t e = text.find('e');
    std::string_view fraction = e > 2 ? text.substr(2, e - 2) : std::string_view();
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    d.digits.reserve(1 + fraction.size());
    d.digits.push_back(text.front());
    d.digits.append(fraction);
    const std::string_view power = text.substr(e + 1);
    // from_chars takes no '+'.
    std::from_chars(power.data() + (power.front() == '+'), power.data() + power.size(), d.exponent);
    ++d.exponent;
}

__extension__ typedef unsigned __int128 Uint128;

constexpr std::array<uint64_t, 20> powers_of_ten = [] {
    std::array<uint64_t, 20> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The greatest power of ten the scaled mantissa takes: 10^22 x 2^53 still fits 128 bits.
constexpr int max_scale = 22;

Uint128 power_of_ten(int k) { return k < 20 ? powers_of_ten[k] : Uint128(powers_of_ten[19]) * powers_of_ten[k - 19]; }

constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// A nonzero integer as the digits of `d`, two digits a step.
void set_integer(Decimal& d, uint64_t value, int exponent, bool is_negative)
{
    char buffer[20];
    char* first = std::end(buffer);
    for (; value >= 100; value /= 100) {
        first -= 2;
        std::memcpy(first, &digit_pairs[2 * (value % 100)], 2);
    }
    if (value >= 10) {
        first -= 2;
        std::memcpy(first, &digit_pairs[2 * value], 2);
    } else {
        *--first = static_cast<char>('0' + value);
    }
    char* last = std::end(buffer);
    while (last[-1] == '0')
        --last;
    d.is_negative = is_negative;
    d.exponent = exponent;
    d.digits.assign(first, last);
}

// x = m x 2^-s rounded half to even to `significant` digits by integer arithmetic: m x 10^k
// shifted right by s is the quotient, the bits shifted out the remainder. Exact wherever the
// product fits 128 bits, which covers normal doubles from about 10^-8 to 10^significant; false
// elsewhere.
bool round_exactly(double value, int significant, Decimal& d)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0)
        return false;  // zero and the subnormals
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 1075 - biased;
    if (shift <= 0 || shift >= 128)
        return false;
    // floor(log10 x) is this or one more: 78913 / 2^18 is just below log10(2).
    const int power_estimate = ((52 - shift) * 78913) >> 18;
    const uint64_t least = powers_of_ten[static_cast<size_t>(significant - 1)];
    const uint64_t bound = powers_of_ten[static_cast<size_t>(significant)];
    for (int k = significant - 1 - power_estimate; k >= significant - 2 - power_estimate; --k) {
        if (k < 0 || k > max_scale)
            return false;
        const Uint128 product = Uint128(mantissa) * power_of_ten(k);
        uint64_t quotient = static_cast<uint64_t>(product >> shift);
        if (quotient >= bound)
            continue;
        const Uint128 remainder = product & ((Uint128(1) << shift) - 1);
        const Uint128 half = Uint128(1) << (shift - 1);
        if (remainder > half || (remainder == half && quotient % 2 == 1))
            ++quotient;
        const bool is_carried = quotient == bound;
        set_integer(d, is_carried ? least : quotient, significant - k + is_carried, value < 0);
        return true;
    }
    return false;
}

// The binary value rounded once to `significant` digits: rounding a shorter text again could
// move a digit that the exact value does not. The digits std::to_chars prints at that precision
// (also rounded half to even) serve the values the integer arithmetic does not reach.
template<typename Binary>
Decimal decimal_of_binary(Binary value, int significant)
{
    if (!std::isfinite(value))
        raise_error(error::Overflow);
    Decimal d;
    if (round_exactly(static_cast<double>(value), significant, d))
        return d;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                      significant - 1);
    read_scientific(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)), value < 0, d);
    return d;
}

}  // namespace

void Decimal::scale(int power)
{
    if (!is_zero())
        exponent += power;
}

void Decimal::keep_digits(long count)
{
    if (count >= static_cast<long>(digits.size()))
        return;
    if (count < 0) {
        digits.clear();
        exponent = 0;
        return;
    }
    const bool is_round_up = digits[static_cast<size_t>(count)] >= '5';
    digits.resize(static_cast<size_t>(count));
    if (is_round_up) {
        long i = count - 1;
        for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i)
            digits[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    trim_zeros(*this);
}

void Decimal::round_to(int places) { keep_digits(static_cast<long>(exponent) + places); }

std::string Decimal::integer_digits() const
{
    if (exponent <= 0)
        return {};
    std::string out = digits.substr(0, static_cast<size_t>(exponent));
    out.resize(static_cast<size_t>(exponent), '0');
    return out;
}

std::string Decimal::fraction_digits(int places) const
{
    std::string out;
    for (int i = 0; i < places; ++i)
        out.push_back(digit_at(static_cast<long>(exponent) + i));
    return out;
}

Decimal decimal_of(double value) { return decimal_of_binary(value, 15); }

Decimal decimal_of(float value) { return decimal_of_binary(value, 7); }

Decimal decimal_of(Currency value)
{
    const int64_t units = value.units();
    const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    Decimal d;
    d.is_negative = units < 0;
    d.digits = std::to_string(magnitude);
    d.exponent = static_cast<int>(d.digits.size()) - 4;
    trim_zeros(d);
    return d;
}

double to_double(const Decimal& value)
{
    if (value.is_zero())
        return 0.0;
    const std::string text = "0." + value.digits + "e" + std::to_string(value.exponent);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return value.is_negative ? -result : result;
}

}  // namespace taviform::detail
