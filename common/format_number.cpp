// The number formatter: digit placeholders, grouping, scaling, percent and exponent forms.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/format_detail.h"
#include "common/scan.h"

namespace taviform::detail {

namespace {

bool is_placeholder(const FormatToken& t) { return t.kind == TokenKind::Zero || t.kind == TokenKind::Hash; }

// What a number section asks for, read once before anything is written.
struct NumberLayout {
    std::vector<TokenKind> integer;   // the integer placeholders, left to right
    std::vector<TokenKind> fraction;  // the fraction placeholders, left to right
    std::vector<TokenKind> exponent;  // the exponent's placeholders
    bool has_grouping = false;
    int thousands_scale = 0;  // commas just before the point or ending the number, each / 1000
    int percent_count = 0;
    bool has_exponent = false;

    // Digits shown at least: the integer placeholders from the first 0 on.
    size_t min_integer_digits() const
    {
        const auto zero = std::find(integer.begin(), integer.end(), TokenKind::Zero);
        return static_cast<size_t>(integer.end() - zero);
    }
};

NumberLayout read_layout(const FormatSection& section)
{
    NumberLayout layout;
    enum class Phase { Integer, Fraction, Exponent } phase = Phase::Integer;
    int pending_commas = 0;
    for (const FormatToken& t : section.tokens) {
        if (t.kind == TokenKind::Percent)
            ++layout.percent_count;
        if (phase != Phase::Exponent && t.kind == TokenKind::Comma && !layout.integer.empty())
            ++pending_commas;
        if (is_placeholder(t)) {
            if (phase == Phase::Integer)
                layout.has_grouping = layout.has_grouping || pending_commas > 0;
            if (phase != Phase::Exponent)
                pending_commas = 0;
            (phase == Phase::Integer ? layout.integer : phase == Phase::Fraction ? layout.fraction : layout.exponent)
                .push_back(t.kind);
        }
        const bool ends_integer = (t.kind == TokenKind::Point && phase == Phase::Integer) ||
                                  (t.kind == TokenKind::Exponent && !layout.has_exponent);
        if (ends_integer && phase == Phase::Integer)
            layout.thousands_scale = std::exchange(pending_commas, 0);
        if (t.kind == TokenKind::Point && phase == Phase::Integer)
            phase = Phase::Fraction;
        if (t.kind == TokenKind::Exponent && !layout.has_exponent) {
            layout.has_exponent = true;
            phase = Phase::Exponent;
        }
    }
    // Commas after the last placeholder scale too, also after the point ("0.0,," is millions).
    if (phase != Phase::Exponent)
        layout.thousands_scale += pending_commas;
    return layout;
}

// The integer digits as units to place, each a digit with the grouping separator before it
// where a group starts.
std::vector<Text> integer_units(const std::string& digits, const NumberLayout& layout, const Locale& locale)
{
    std::string shown = digits;
    if (shown.size() < layout.min_integer_digits())
        shown.insert(0, layout.min_integer_digits() - shown.size(), '0');
    const size_t group = static_cast<size_t>(std::max(locale.grouping_size, 1));
    std::vector<Text> units;
    for (size_t i = 0; i < shown.size(); ++i) {
        Text unit;
        if (layout.has_grouping && i > 0 && (shown.size() - i) % group == 0)
            unit = locale.grouping_separator;
        unit.push_back(static_cast<char16_t>(shown[i]));
        units.push_back(std::move(unit));
    }
    return units;
}

// The digits that take the places of the placeholders.
struct PreparedDigits {
    std::vector<Text> integer;
    std::string fraction;
    Text exponent;
    bool is_exponent_negative = false;
};

// Writes the section's tokens with the prepared digits in place of the placeholders.
class NumberWriter {
public:
    NumberWriter(const NumberLayout& layout, PreparedDigits digits, const Locale& locale)
        : m_layout(layout), m_integer(std::move(digits.integer)), m_fraction(std::move(digits.fraction)),
          m_exponent(std::move(digits.exponent)), m_is_exponent_negative(digits.is_exponent_negative),
          m_locale(locale)
    {
        // '#' after the point drops the zeros that end the fraction.
        while (!m_fraction.empty() && m_fraction.back() == '0' &&
               m_layout.fraction[m_fraction.size() - 1] == TokenKind::Hash)
            m_fraction.pop_back();
    }

    Text write(const FormatSection& section)
    {
        for (const FormatToken& t : section.tokens)
            write_token(t);
        if (!m_is_integer_written)
            write_all_integer();
        return std::move(m_out);
    }

private:
    void write_all_integer()
    {
        for (const Text& unit : m_integer)
            m_out += unit;
        m_is_integer_written = true;
    }

    // A grouping separator goes straight after the digit before it, so that literals written
    // between the placeholders follow it ("###, ###" shows 123456 as "123, 456").
    void write_unit(const Text& unit)
    {
        if (unit.size() > 1 && m_integer_end)
            m_out.insert(*m_integer_end, unit, 0, unit.size() - 1);
        else if (unit.size() > 1)
            m_out.append(unit, 0, unit.size() - 1);
        m_out.push_back(unit.back());
        m_integer_end = m_out.size();
    }

    void write_integer_placeholder()
    {
        const size_t count = m_layout.integer.size();
        const size_t k = m_integer_seen++;
        const size_t units = m_integer.size();
        if (k == 0 && units > count) {
            for (size_t i = 0; i <= units - count; ++i)
                write_unit(m_integer[i]);
        } else if (k + units >= count) {
            write_unit(m_integer[k + units - count]);
        }
        m_is_integer_written = true;
    }

    void write_placeholder()
    {
        if (m_phase == 0)
            return write_integer_placeholder();
        if (m_phase == 1) {
            if (m_fraction_seen < m_fraction.size())
                m_out.push_back(static_cast<char16_t>(m_fraction[m_fraction_seen]));
            ++m_fraction_seen;
            return;
        }
        if (!m_is_exponent_written)
            m_out += m_exponent;
        m_is_exponent_written = true;
    }

    void write_token(const FormatToken& t)
    {
        switch (t.kind) {
        case TokenKind::Zero:
        case TokenKind::Hash: return write_placeholder();
        case TokenKind::Point:
            if (m_phase != 0)
                return m_out.push_back(u'.');
            if (!m_is_integer_written)
                write_all_integer();
            m_phase = 1;
            m_out += m_locale.decimal_separator;
            return;
        case TokenKind::Exponent:
            if (!m_is_integer_written)
                write_all_integer();
            m_phase = 2;
            m_out.push_back(t.exponent_letter);
            if (m_is_exponent_negative || t.is_exponent_plus)
                m_out.push_back(m_is_exponent_negative ? u'-' : u'+');
            return;
        case TokenKind::Percent: return m_out.push_back(u'%');
        case TokenKind::Literal: m_out += t.text; return;
        case TokenKind::DateSep: return m_out.push_back(u'/');
        case TokenKind::TimeSep: return m_out.push_back(u':');
        default: return;  // commas are grouping or scaling; string and date tokens show nothing
        }
    }

    const NumberLayout& m_layout;
    std::vector<Text> m_integer;
    std::string m_fraction;
    Text m_exponent;
    bool m_is_exponent_negative;
    const Locale& m_locale;
    Text m_out;
    int m_phase = 0;  // 0 integer, 1 fraction, 2 exponent
    size_t m_integer_seen = 0;
    std::optional<size_t> m_integer_end;  // where the last integer digit written ends
    size_t m_fraction_seen = 0;
    bool m_is_integer_written = false;
    bool m_is_exponent_written = false;
};

// Moves the point so that the mantissa has as many integer digits as there are placeholders;
// returns the power of ten that was taken out.
int normalise_mantissa(Decimal& value, const NumberLayout& layout)
{
    if (value.is_zero())
        return 0;
    const int integer_digits = static_cast<int>(std::max<size_t>(layout.integer.size(), 1));
    int power = value.exponent - integer_digits;
    value.exponent = integer_digits;
    value.round_to(static_cast<int>(layout.fraction.size()));
    if (value.exponent > integer_digits) {
        ++power;
        value.exponent = integer_digits;
    }
    return power;
}

}  // namespace

Text format_number(Decimal value, const FormatSection& section, const Locale& locale, MinusSign minus)
{
    const NumberLayout layout = read_layout(section);
    const bool is_negative = value.is_negative;
    value.scale(2 * layout.percent_count - 3 * layout.thousands_scale);
    int power = 0;
    if (layout.has_exponent)
        power = normalise_mantissa(value, layout);
    else
        value.round_to(static_cast<int>(layout.fraction.size()));

    std::string exponent_digits = std::to_string(std::abs(power));
    const size_t exponent_min = static_cast<size_t>(std::count(layout.exponent.begin(), layout.exponent.end(), TokenKind::Zero));
    if (exponent_digits.size() < exponent_min)
        exponent_digits.insert(0, exponent_min - exponent_digits.size(), '0');
    if (power == 0 && exponent_min == 0)
        exponent_digits.clear();

    PreparedDigits digits{integer_units(value.integer_digits(), layout, locale),
                          value.fraction_digits(static_cast<int>(layout.fraction.size())),
                          ascii_text(exponent_digits), power < 0};
    Text out = NumberWriter(layout, std::move(digits), locale).write(section);
    if (is_negative && minus == MinusSign::Show)
        out.insert(out.begin(), u'-');
    return out;
}

}  // namespace taviform::detail
