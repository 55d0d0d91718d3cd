// Reading numbers from text under a locale, as the Automation conversions do.
#include "common/number_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/automation_error.h"
#include "common/scan.h"

namespace taviform {

namespace {

using detail::is_blank;
using detail::is_digit;

// The digits of a mantissa, bounded: no double lies halfway between two others at more than 767
// significant digits, and Currency keeps at most twenty, so beyond the first 800 significant
// digits only whether a further digit is non-zero can change a rounding.
constexpr size_t SignificantDigitsRead = 800;

struct MantissaDigits {
    size_t count = 0;           // every digit, the point left out
    size_t leading_zeros = 0;   // those before the first non-zero digit
    std::string significant;    // from the first non-zero digit, at most SignificantDigitsRead
    bool has_non_zero_beyond = false;

    void append(char16_t c)
    {
        ++count;
        if (significant.empty() && c == u'0')
            ++leading_zeros;
        else if (significant.size() < SignificantDigitsRead)
            significant.push_back(static_cast<char>(c));
        else if (c != u'0')
            has_non_zero_beyond = true;
    }

    // The significant digits, a non-zero digit beyond them standing in as one.
    std::string read() const { return has_non_zero_beyond ? significant + '1' : significant; }
};

// A number as the scanner found it: a radix integer, or decimal digits with the position of the
// decimal point and an exponent, so that both the double and the exact Currency reader can use it.
struct ScannedNumber {
    bool is_negative = false;
    bool is_radix = false;
    int64_t radix_value = 0;
    MantissaDigits digits;
    long point = 0;       // how many of the digits stand before the decimal point
    int exponent = 0;
    bool groups_are_whole = true;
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

enum class MantissaPart { Whole, Fraction };

// Where the scanner stands inside a run of mantissa digits, with all it has read before. The
// scanner never looks back, and before this point it looked at most `lookahead` characters past
// the run's start, so a text that begins with the same characters up to pos + lookahead reads on
// from here as from its start.
struct ScanState {
    size_t pos = 0;
    int sign = 0;
    bool open_parens = false;
    bool closed_parens = false;
    bool has_currency = false;
    bool has_body = false;
    MantissaPart part = MantissaPart::Whole;
    size_t group_start = 0;  // where the digits after the last grouping separator began, 0 for none
    ScannedNumber number;
};

// A kept state every so many characters of a digit run: a key inside a long entry reads on from
// the last one before it.
constexpr size_t CheckpointSpacing = 256;

class NumberScanner {
public:
    NumberScanner(TextView text, const Locale& locale, std::vector<ScanState>* checkpoints = nullptr)
        : m_text(text), m_locale(locale), m_checkpoints(checkpoints)
    {
    }

    std::optional<ScannedNumber> scan()
    {
        scan_affixes();
        if (!scan_body())
            return std::nullopt;
        return finish();
    }

    // Reads on from a state kept while reading a text that began as this one does.
    std::optional<ScannedNumber> resume(const ScanState& state)
    {
        m_s = state;
        if (!(m_s.part == MantissaPart::Whole ? scan_whole_part() : scan_fraction()) || !scan_exponent())
            return std::nullopt;
        return finish();
    }

private:
    std::optional<ScannedNumber> finish()
    {
        scan_affixes();
        const bool is_closed = m_s.open_parens == m_s.closed_parens;
        if (m_s.pos != m_text.size() || !is_closed || (m_s.open_parens && m_s.sign))
            return std::nullopt;
        m_s.number.is_negative = m_s.sign < 0 || m_s.open_parens;
        return m_s.number;
    }

    char16_t peek(size_t ahead = 0) const
    {
        return m_s.pos + ahead < m_text.size() ? m_text[m_s.pos + ahead] : u'\0';
    }

    // Signs, parentheses and the currency symbol, each at most once, with blanks between.
    void scan_affixes()
    {
        for (;;) {
            while (is_blank(peek()))
                ++m_s.pos;
            if (take_sign() || take_paren() || take_currency())
                continue;
            return;
        }
    }

    bool take_sign()
    {
        if (m_s.sign != 0)
            return false;
        const char16_t c = peek();
        if (c == u'+' || c == u'-') {
            m_s.sign = c == u'-' ? -1 : 1;
            ++m_s.pos;
            return true;
        }
        if (!detail::matches_at(m_text, m_s.pos, m_locale.minus_sign))
            return false;
        m_s.sign = -1;
        m_s.pos += m_locale.minus_sign.size();
        return true;
    }

    bool take_paren()
    {
        if (peek() == u'(' && !m_s.open_parens && !m_s.has_body) {
            m_s.open_parens = true;
            ++m_s.pos;
            return true;
        }
        if (peek() == u')' && m_s.open_parens && !m_s.closed_parens && m_s.has_body) {
            m_s.closed_parens = true;
            ++m_s.pos;
            return true;
        }
        return false;
    }

    bool take_currency()
    {
        if (m_s.has_currency || !detail::matches_at(m_text, m_s.pos, m_locale.currency_symbol))
            return false;
        m_s.has_currency = true;
        m_s.pos += m_locale.currency_symbol.size();
        return true;
    }

    bool scan_body()
    {
        m_s.has_body = true;
        if (peek() == u'&' && (peek(1) == u'H' || peek(1) == u'h'))
            return scan_radix(4);
        if (peek() == u'&' && (peek(1) == u'O' || peek(1) == u'o'))
            return scan_radix(3);
        // The whole part ends at the entry's first decimal separator; one before the number
        // leaves no whole part whose groups could be wrong.
        const TextView before = m_text.substr(0, m_s.pos + m_locale.decimal_separator.size());
        m_s.number.groups_are_whole = m_locale.decimal_separator.empty() ||
                                      before.find(m_locale.decimal_separator) >= m_s.pos;
        m_s.part = MantissaPart::Whole;
        return scan_whole_part() && scan_exponent();
    }

    bool scan_radix(int shift)
    {
        m_s.pos += 2;
        uint64_t bits = 0;
        size_t count = 0;
        const int base = 1 << shift;
        for (int v = detail::hex_value(peek()); v >= 0 && v < base; v = detail::hex_value(peek())) {
            if (bits >> (64 - shift))
                return false;
            bits = (bits << shift) | static_cast<uint64_t>(v);
            ++m_s.pos;
            ++count;
        }
        const auto value = radix_literal(bits);
        if (count == 0 || !value)
            return false;
        m_s.number.is_radix = true;
        m_s.number.radix_value = *value;
        return true;
    }

    // Each grouping separator taken must stand before a full group (grouping_size digits).
    bool scan_whole_part()
    {
        const auto group_size = static_cast<size_t>(std::max(m_locale.grouping_size, 1));
        for (;;) {
            take_digits();
            if (m_s.group_start != 0 && m_s.pos - m_s.group_start != group_size)
                m_s.number.groups_are_whole = false;
            if (m_s.number.digits.count == 0 || !is_grouping_separator(peek(), m_locale) || !is_digit(peek(1)))
                break;
            ++m_s.pos;
            m_s.group_start = m_s.pos;
        }
        m_s.number.point = static_cast<long>(m_s.number.digits.count);
        if (detail::matches_at(m_text, m_s.pos, m_locale.decimal_separator)) {
            m_s.pos += m_locale.decimal_separator.size();
            m_s.part = MantissaPart::Fraction;
            return scan_fraction();
        }
        return m_s.number.digits.count > 0;
    }

    bool scan_fraction()
    {
        take_digits();
        return m_s.number.digits.count > 0;
    }

    void take_digits()
    {
        while (m_s.pos < m_text.size() && is_digit(m_text[m_s.pos])) {
            m_s.number.digits.append(m_text[m_s.pos]);
            ++m_s.pos;
            if (m_checkpoints && m_s.pos - (m_checkpoints->empty() ? 0 : m_checkpoints->back().pos) >= CheckpointSpacing)
                m_checkpoints->push_back(m_s);
        }
    }

    bool scan_exponent()
    {
        const char16_t e = peek();
        if (e != u'e' && e != u'E' && e != u'd' && e != u'D')
            return true;
        ++m_s.pos;
        int sign = 1;
        if (peek() == u'+' || peek() == u'-')
            sign = peek() == u'-' ? -1 : 1, ++m_s.pos;
        if (!is_digit(peek()))
            return false;
        long value = 0;
        for (; is_digit(peek()); ++m_s.pos)
            value = std::min(value * 10 + (peek() - u'0'), 100000L);
        m_s.number.exponent = static_cast<int>(sign * value);
        return true;
    }

    TextView m_text;
    const Locale& m_locale;
    std::vector<ScanState>* m_checkpoints;
    ScanState m_s;
};

// The last text read on this thread, its reading and the states kept inside its digit runs.
// Typing, Backspace and a paste at the end leave the beginning of the entry as it was, and every
// reader of one key (the verdict, the type test, Value) reads the same text.
struct LastReading {
    Text text;
    Text decimal_separator;
    Text grouping_separator;
    int grouping_size = 0;
    Text minus_sign;
    Text currency_symbol;
    std::optional<ScannedNumber> number;
    std::vector<ScanState> checkpoints;

    bool is_under(const Locale& locale) const
    {
        return decimal_separator == locale.decimal_separator && grouping_separator == locale.grouping_separator &&
               grouping_size == locale.grouping_size && minus_sign == locale.minus_sign &&
               currency_symbol == locale.currency_symbol;
    }

    void take_locale(const Locale& locale)
    {
        decimal_separator = locale.decimal_separator;
        grouping_separator = locale.grouping_separator;
        grouping_size = locale.grouping_size;
        minus_sign = locale.minus_sign;
        currency_symbol = locale.currency_symbol;
        checkpoints.clear();
        text.clear();
        number.reset();  // the empty text's reading
    }
};

// How many characters the two texts begin with alike, compared a block at a time.
size_t common_beginning(TextView a, TextView b)
{
    const size_t length = std::min(a.size(), b.size());
    constexpr size_t block = 512;
    size_t at = 0;
    while (at + block <= length && std::memcmp(a.data() + at, b.data() + at, block * sizeof(char16_t)) == 0)
        at += block;
    while (at < length && a[at] == b[at])
        ++at;
    return at;
}

// How far past a digit run's start the scanner may have looked before it: the longest of the
// strings it matches, and the two characters of a radix prefix.
size_t lookahead(const Locale& locale)
{
    return std::max({locale.decimal_separator.size(), locale.minus_sign.size(), locale.currency_symbol.size(),
                     size_t{2}});
}

const std::optional<ScannedNumber>& scan_number(TextView text, const Locale& locale)
{
    thread_local LastReading last;
    if (!last.is_under(locale))
        last.take_locale(locale);
    const size_t common = common_beginning(last.text, text);
    if (common == last.text.size() && common == text.size())
        return last.number;
    const size_t reach = lookahead(locale);
    while (!last.checkpoints.empty() && last.checkpoints.back().pos + reach > common)
        last.checkpoints.pop_back();
    NumberScanner scanner(text, locale, &last.checkpoints);
    last.number = last.checkpoints.empty() ? scanner.scan() : scanner.resume(ScanState(last.checkpoints.back()));
    last.text.assign(text.begin(), text.end());
    return last.number;
}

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

double to_double(const ScannedNumber& n)
{
    if (n.is_radix)
        return static_cast<double>(n.is_negative ? -n.radix_value : n.radix_value);
    if (n.digits.significant.empty())
        return n.is_negative ? -0.0 : 0.0;
    const std::string significant = n.digits.read();
    const long magnitude = n.point + n.exponent - static_cast<long>(n.digits.leading_zeros);
    const std::string ascii = "0." + significant + "e" + std::to_string(magnitude);
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (is_within_written_maximum(significant, magnitude))
            value = std::numeric_limits<double>::max();
        else
            value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return n.is_negative ? -value : value;
}

// The digits as a count of ten-thousandths, rounded half to even; nullopt beyond 64 bits.
std::optional<uint64_t> to_units(const ScannedNumber& n)
{
    if (n.digits.significant.empty())
        return 0;
    // Digits kept: those standing above 10^-4 once the point is moved by the exponent.
    const long kept = n.point + n.exponent + 4 - static_cast<long>(n.digits.leading_zeros);
    const std::string digits = n.digits.read();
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
    const auto& scanned = scan_number(text, locale);
    if (!scanned)
        return std::nullopt;
    return to_double(*scanned);
}

std::optional<NumberReading> read_number(TextView text, const Locale& locale)
{
    const auto& scanned = scan_number(text, locale);
    if (!scanned)
        return std::nullopt;
    return NumberReading{to_double(*scanned), scanned->groups_are_whole};
}

std::optional<Currency> parse_currency(TextView text, const Locale& locale)
{
    const auto& scanned = scan_number(text, locale);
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
