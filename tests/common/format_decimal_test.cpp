// Tests of the decimal digits the format function rounds: a double's 15 significant digits (a
// single's 7) must be those of the exact binary value rounded half to even, as std::to_chars
// prints them at that precision, for every kind of double.
#include "common/format_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace taviform::detail {
namespace {

// The model: the digits of std::to_chars' scientific form at `significant` digits.
std::string model_digits(double value, int significant)
{
    if (value == 0)
        return "0";
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                   significant - 1).ptr;
    const std::string text(buffer, end);
    const size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : "");
    digits.erase(digits.find_last_not_of('0') + 1);
    const int power = std::stoi(text.substr(e + 1)) + 1;
    return (value < 0 ? "-0." : "0.") + digits + "e" + std::to_string(power);
}

std::string digits_of(const Decimal& d)
{
    if (d.is_zero())
        return "0";
    return (d.is_negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
}

// Values where a rounding goes wrong first: halves at the last digit kept, exact ties, the
// neighbours of powers of ten, the ends of the double's range.
std::vector<double> boundary_values()
{
    std::vector<double> values = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        2.675,
        1.005,
        0.5,
        9.995,
        1234567.891,
        -1234.5,
        0.1 + 0.2,
        100000000000000.5,   // a tie at the sixteenth digit: stays even
        100000000000001.5,   // a tie: rounds up to even
        -100000000000002.5,  // a tie: stays even
        999999999999999.5,   // rounds up into the next power of ten
        9.9999999999999995,
        99999999999999.95,
        0.000000009999999999999995,
        1e15,
        1e15 - 1,
        1e15 + 1,
        1e22,
        1e-8,
        1e-9,
        1e300,
        1e-300,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min() / 3,
        static_cast<double>(1ULL << 53),
        static_cast<double>(1ULL << 52) + 0.5,
    };
    for (int p = -12; p <= 16; ++p) {
        const double power = std::pow(10.0, p);
        values.push_back(power);
        values.push_back(std::nextafter(power, 0.0));
        values.push_back(std::nextafter(power, 1e300));
    }
    return values;
}

TEST(FormatDecimal, DoublesRoundToTheirExactFifteenDigits)
{
    for (const double value : boundary_values()) {
        SCOPED_TRACE(model_digits(value, 17));
        EXPECT_EQ(digits_of(decimal_of(value)), model_digits(value, 15));
    }
}

TEST(FormatDecimal, GeneratedDoublesMatchTheModel)
{
    std::mt19937_64 random(20261221);
    std::uniform_int_distribution<int> magnitude(-12, 17);
    std::uniform_int_distribution<int64_t> cents(-10'000'000, 10'000'000);
    for (int i = 0; i < 200'000; ++i) {
        // Any bit pattern, then decimals typed with a few places, whose halves sit on the boundary.
        const double any = std::bit_cast<double>(random());
        const double typed = static_cast<double>(cents(random)) * 5 * std::pow(10.0, magnitude(random) - 8);
        for (const double value : {any, typed}) {
            if (!std::isfinite(value))
                continue;
            ASSERT_EQ(digits_of(decimal_of(value)), model_digits(value, 15)) << model_digits(value, 17);
        }
    }
}

TEST(FormatDecimal, SinglesRoundToTheirExactSevenDigits)
{
    std::mt19937 random(1998);
    const float fixed[] = {0.1f, 2.675f, 1234567.5f, 12345675.0f, 0.00000012345675f, 9999999.5f, 1e-20f, 3e38f};
    for (const float value : fixed)
        EXPECT_EQ(digits_of(decimal_of(value)), model_digits(value, 7));
    for (int i = 0; i < 100'000; ++i) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (!std::isfinite(value))
            continue;
        ASSERT_EQ(digits_of(decimal_of(value)), model_digits(value, 7)) << model_digits(value, 9);
    }
}

}  // namespace
}  // namespace taviform::detail
