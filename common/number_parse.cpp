// Reading numbers from text under a locale, as the Automation conversions do.
#include "common/number_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/automation_error.h"
#include "common/scan.h"

namespace taviform {

namespace {

using detail::is_blank;
using detail::is_digit;

// A number as the scanner found it: a radix integer, or decimal digits with the position of the
// decimal point and an exponent, so that both the double and the exact Currency reader can use it.
struct ScannedNumber {
    bool is_negative = false;
    bool is_radix = false;
    int64_t radix_value = 0;
    std::string digits;   // every mantissa digit, the point left out
    int point = 0;        // how many of `digits` stand before the decimal point
    int exponent = 0;
};

// Radix literals read as the language's literals do: up to 16 bits as a 16-bit signed value,
// up to 32 bits as a 32-bit one, so "&HFFFF" is -1 and "&H10000" is 65536.
std::optional<int64_t> radix_literal(uint64_t bits)
{
    if (bits <= 0xFFFF)
        return static_cast<int16_t>(static_cast<uint16_t>(bits));
    if (bits <= 0xFFFFFFFF)
        return static_cast<int32_t>(static_cast<uint32_t>(bits));
    return std::nullopt;
}

class NumberScanner {
public:
    NumberScanner(TextView text, const Locale& locale) : m_text(text), m_locale(locale) {}

    std::optional<ScannedNumber> scan()
    {
        scan_affixes();
        if (!scan_body())
            return std::nullopt;
        scan_affixes();
        const bool is_closed = m_open_parens == m_closed_parens;
        if (m_pos != m_text.size() || !is_closed || (m_open_parens && m_sign))
            return std::nullopt;
        m_number.is_negative = m_sign < 0 || m_open_parens;
        return m_number;
    }

private:
    char16_t peek(size_t ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : u'\0';
    }

    // Signs, parentheses and the currency symbol, each at most once, with blanks between.
    void scan_affixes()
    {
        for (;;) {
            while (is_blank(peek()))
                ++m_pos;
            if (take_sign() || take_paren() || take_currency())
                continue;
            return;
        }
    }

    bool take_sign()
    {
        if (m_sign != 0)
            return false;
        const char16_t c = peek();
        if (c == u'+' || c == u'-') {
            m_sign = c == u'-' ? -1 : 1;
            ++m_pos;
            return true;
        }
        if (!detail::matches_at(m_text, m_pos, m_locale.minus_sign))
            return false;
        m_sign = -1;
        m_pos += m_locale.minus_sign.size();
        return true;
    }

    bool take_paren()
    {
        if (peek() == u'(' && !m_open_parens && !m_has_body) {
            m_open_parens = true;
            ++m_pos;
            return true;
        }
        if (peek() == u')' && m_open_parens && !m_closed_parens && m_has_body) {
            m_closed_parens = true;
            ++m_pos;
            return true;
        }
        return false;
    }

    bool take_currency()
    {
        if (m_has_currency || !detail::matches_at(m_text, m_pos, m_locale.currency_symbol))
            return false;
        m_has_currency = true;
        m_pos += m_locale.currency_symbol.size();
        return true;
    }

    bool scan_body()
    {
        m_has_body = true;
        if (peek() == u'&' && (peek(1) == u'H' || peek(1) == u'h'))
            return scan_radix(4);
        if (peek() == u'&' && (peek(1) == u'O' || peek(1) == u'o'))
            return scan_radix(3);
        return scan_mantissa() && scan_exponent();
    }

    bool scan_radix(int shift)
    {
        m_pos += 2;
        uint64_t bits = 0;
        size_t count = 0;
        const int base = 1 << shift;
        for (int v = detail::hex_value(peek()); v >= 0 && v < base; v = detail::hex_value(peek())) {
            if (bits >> (64 - shift))
                return false;
            bits = (bits << shift) | static_cast<uint64_t>(v);
            ++m_pos;
            ++count;
        }
        const auto value = radix_literal(bits);
        if (count == 0 || !value)
            return false;
        m_number.is_radix = true;
        m_number.radix_value = *value;
        return true;
    }

    bool scan_mantissa()
    {
        for (;;) {
            take_digits();
            if (m_number.digits.empty() || !is_grouping_separator(peek(), m_locale) || !is_digit(peek(1)))
                break;
            ++m_pos;
        }
        m_number.point = static_cast<int>(m_number.digits.size());
        if (detail::matches_at(m_text, m_pos, m_locale.decimal_separator)) {
            m_pos += m_locale.decimal_separator.size();
            take_digits();
        }
        return !m_number.digits.empty();
    }

    // The run of digits at the cursor, appended in one piece: a long entry is read in one pass.
    void take_digits()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && is_digit(m_text[m_pos]))
            ++m_pos;
        std::string& digits = m_number.digits;
        const size_t before = digits.size();
        digits.resize(before + (m_pos - start));
        std::transform(m_text.begin() + static_cast<std::ptrdiff_t>(start), m_text.begin() + static_cast<std::ptrdiff_t>(m_pos),
                       digits.begin() + static_cast<std::ptrdiff_t>(before), [](char16_t c) { return static_cast<char>(c); });
    }

    bool scan_exponent()
    {
        const char16_t e = peek();
        if (e != u'e' && e != u'E' && e != u'd' && e != u'D')
            return true;
        ++m_pos;
        int sign = 1;
        if (peek() == u'+' || peek() == u'-')
            sign = peek() == u'-' ? -1 : 1, ++m_pos;
        if (!is_digit(peek()))
            return false;
        long value = 0;
        for (; is_digit(peek()); ++m_pos)
            value = std::min(value * 10 + (peek() - u'0'), 100000L);
        m_number.exponent = static_cast<int>(sign * value);
        return true;
    }

    TextView m_text;
    const Locale& m_locale;
    size_t m_pos = 0;
    int m_sign = 0;
    bool m_open_parens = false;
    bool m_closed_parens = false;
    bool m_has_currency = false;
    bool m_has_body = false;
    ScannedNumber m_number;
};

// The largest double as Automation writes it, 1.79769313486232E+308, lies just above the double
// itself; up to that text a number reads as the largest double, so that what is shown reads back.
bool is_within_written_maximum(std::string digits, long magnitude)
{
    if (magnitude != 309)
        return false;
    std::string bound = "179769313486232";
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.size() > bound.size())
        bound.resize(digits.size(), '0');
    else
        digits.resize(bound.size(), '0');
    return digits <= bound;
}

// No double lies halfway between two others at more than 767 significant digits, so beyond
// these only whether a further digit is non-zero can change the rounding.
constexpr size_t SignificantDigitsRead = 800;

double to_double(const ScannedNumber& n)
{
    if (n.is_radix)
        return static_cast<double>(n.is_negative ? -n.radix_value : n.radix_value);
    const size_t first = n.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return n.is_negative ? -0.0 : 0.0;
    // The significant digits, the ones past the limit standing in as one: a long number costs its
    // scan, not a conversion of every digit.
    const long magnitude = n.point + n.exponent - static_cast<long>(first);
    const std::string_view significant = std::string_view(n.digits).substr(first);
    std::string ascii = "0.";
    ascii += significant.substr(0, SignificantDigitsRead);
    if (significant.size() > SignificantDigitsRead &&
        significant.find_first_not_of('0', SignificantDigitsRead) != std::string_view::npos)
        ascii += '1';
    ascii += "e" + std::to_string(magnitude);
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (is_within_written_maximum(n.digits.substr(first), magnitude))
            value = std::numeric_limits<double>::max();
        else
            value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return n.is_negative ? -value : value;
}

// The digits as a count of ten-thousandths, rounded half to even; nullopt beyond 64 bits.
std::optional<uint64_t> to_units(const ScannedNumber& n)
{
    const size_t first = n.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    // Digits kept: those standing above 10^-4 once the point is moved by the exponent.
    const long kept = n.point + n.exponent + 4 - static_cast<long>(first);
    const std::string digits = n.digits.substr(first);
    if (kept > 20)
        return std::nullopt;
    uint64_t units = 0;
    constexpr uint64_t limit = std::numeric_limits<uint64_t>::max() / 10;
    for (long i = 0; i < kept; ++i) {
        const uint64_t d = i < static_cast<long>(digits.size()) ? static_cast<uint64_t>(digits[i] - '0') : 0;
        if (units > limit || units * 10 > std::numeric_limits<uint64_t>::max() - d)
            return std::nullopt;
        units = units * 10 + d;
    }
    if (kept < 0)
        return 0;  // below a twentieth of a unit
    if (kept >= static_cast<long>(digits.size()))
        return units;
    const std::string rest = digits.substr(static_cast<size_t>(kept));
    const bool is_above_half = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool is_half = rest[0] == '5' && !is_above_half;
    if (is_above_half || (is_half && (units & 1)))
        ++units;
    return units;
}

double leading_radix(std::string_view digits, int base)
{
    uint64_t bits = 0;
    for (const char c : digits) {
        const int v = detail::hex_value(static_cast<char16_t>(c));
        if (v < 0 || v >= base)
            break;
        if (bits > 0xFFFFFFFFu)
            raise_error(error::Overflow);
        bits = bits * static_cast<uint64_t>(base) + static_cast<uint64_t>(v);
    }
    const auto value = radix_literal(bits);
    if (!value)
        raise_error(error::Overflow);
    return static_cast<double>(*value);
}

double leading_decimal(std::string_view text)
{
    size_t i = 0;
    auto digits_from = [&](size_t at) {
        size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t int_end = digits_from(i);
    size_t end = int_end;
    if (end < text.size() && text[end] == '.')
        end = digits_from(end + 1);
    const bool has_digits = int_end > i || end > int_end + 1;
    if (!has_digits)
        return 0.0;
    std::string ascii(text.substr(0, end));
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E' || text[end] == 'd' || text[end] == 'D')) {
        size_t exp = end + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-'))
            ++exp;
        const size_t exp_end = digits_from(exp);
        if (exp_end > exp)
            ascii += "e" + std::string(text.substr(end + 1, exp_end - end - 1));
    }
    const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    double value = 0.0;
    if (std::from_chars(first, ascii.data() + ascii.size(), value).ec == std::errc::result_out_of_range) {
        const bool is_tiny = ascii.find("e-") != std::string::npos;
        if (!is_tiny)
            raise_error(error::Overflow);
        value = 0.0;
    }
    return value;
}

}  // namespace

std::optional<double> parse_double(TextView text, const Locale& locale)
{
    const auto scanned = NumberScanner(text, locale).scan();
    if (!scanned)
        return std::nullopt;
    return to_double(*scanned);
}

std::optional<Currency> parse_currency(TextView text, const Locale& locale)
{
    const auto scanned = NumberScanner(text, locale).scan();
    if (!scanned)
        return std::nullopt;
    if (scanned->is_radix)
        return Currency::from_units((scanned->is_negative ? -1 : 1) * scanned->radix_value * Currency::scale);
    const auto units = to_units(*scanned);
    constexpr auto max_units = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (!units || *units > max_units + (scanned->is_negative ? 1 : 0))
        raise_error(error::Overflow);
    if (!scanned->is_negative)
        return Currency::from_units(static_cast<int64_t>(*units));
    return Currency::from_units(*units > max_units ? std::numeric_limits<int64_t>::min()
                                                   : -static_cast<int64_t>(*units));
}

bool is_grouping_separator(char16_t c, const Locale& locale)
{
    const TextView group = locale.grouping_separator;
    if (group.size() != 1)
        return false;
    // Locales that group with a space variant are read with any of the spaces, as users type them.
    if (is_blank(group[0]))
        return c == u' ' || c == u'\u00A0' || c == u'\u202F';
    return c == group[0];
}

bool IsNumericText(TextView text) { return parse_double(text, user_locale()).has_value(); }

double LeadingNumber(TextView text)
{
    std::string packed;
    for (const char16_t c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            packed.push_back(c < 0x80 ? static_cast<char>(c) : '\x7f');
    }
    if (packed.size() >= 2 && packed[0] == '&' && (packed[1] == 'H' || packed[1] == 'h' || packed[1] == 'O' || packed[1] == 'o'))
        return leading_radix(std::string_view(packed).substr(2), packed[1] == 'H' || packed[1] == 'h' ? 16 : 8);
    return leading_decimal(packed);
}

}  // namespace taviform
