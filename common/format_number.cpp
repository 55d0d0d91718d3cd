// The number formatter: digit placeholders, grouping, scaling, percent and exponent forms.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "common/format_detail.h"

namespace taviform::detail {

namespace {

// The rounded value's digits as the placeholders take them: the integer digits padded with zeros
// to the least shown; the fraction digits without the zeros that '#' placeholders drop; the exponent's digits.
class PreparedDigits {
public:
    PreparedDigits(const Decimal& value, int power, const NumberLayout& layout)
        : m_value(value), m_integer_shown(static_cast<size_t>(std::max(value.exponent, 0))),
          m_is_exponent_negative(power < 0)
    {
        m_padding = layout.integer_min > m_integer_shown ? layout.integer_min - m_integer_shown : 0;
        m_fraction_count = layout.fraction_count;
        while (m_fraction_count > layout.fraction_min && fraction_digit(m_fraction_count - 1) == u'0')
            --m_fraction_count;
        const auto result = std::to_chars(m_exponent, m_exponent + sizeof m_exponent, std::abs(power));
        m_exponent_length = static_cast<size_t>(result.ptr - m_exponent);
        m_exponent_padding = layout.exponent_min > m_exponent_length ? layout.exponent_min - m_exponent_length : 0;
        if (power == 0 && layout.exponent_min == 0)
            m_exponent_length = 0;
    }

    size_t integer_count() const { return m_padding + m_integer_shown; }
    char16_t integer_digit(size_t i) const
    {
        return i < m_padding ? u'0' : static_cast<char16_t>(m_value.digit_at(static_cast<long>(i - m_padding)));
    }

    size_t fraction_count() const { return m_fraction_count; }
    char16_t fraction_digit(size_t i) const
    {
        return static_cast<char16_t>(m_value.digit_at(static_cast<long>(m_value.exponent) + static_cast<long>(i)));
    }

    void append_exponent(Text& out) const
    {
        out.append(m_exponent_padding, u'0');
        for (size_t i = 0; i < m_exponent_length; ++i)
            out.push_back(static_cast<char16_t>(m_exponent[i]));
    }
    size_t exponent_length() const { return m_exponent_padding + m_exponent_length; }
    bool is_exponent_negative() const { return m_is_exponent_negative; }

private:
    const Decimal& m_value;
    size_t m_integer_shown;
    size_t m_padding = 0;
    size_t m_fraction_count = 0;
    char m_exponent[8] = {};
    size_t m_exponent_length = 0;
    size_t m_exponent_padding = 0;
    bool m_is_exponent_negative = false;
};

// Appends the section's tokens with the prepared digits in place of the placeholders, after
// reserving room for all of them and a little text that may follow (a currency's closing part). The integer digits are written in order, each once, as units:
// the digit with the grouping separator before it where a group starts.
class NumberWriter {
public:
    NumberWriter(Text& out, const NumberLayout& layout, const PreparedDigits& digits, const Locale& locale)
        : m_layout(layout), m_digits(digits), m_locale(locale), m_out(out),
          m_group(static_cast<size_t>(std::max(locale.grouping_size, 1)))
    {
        const size_t integer = digits.integer_count();
        m_out.reserve(m_out.size() + 1 + integer * (1 + locale.grouping_separator.size()) +
                      locale.decimal_separator.size() + digits.fraction_count() + digits.exponent_length() + 8 +
                      layout.literal_length + static_cast<size_t>(layout.percent_count));
    }

    void write(const FormatSection& section, bool is_signed)
    {
        if (is_signed)
            m_out.push_back(u'-');
        for (const FormatToken& t : section.tokens)
            write_token(t);
        if (!m_is_integer_written)
            write_all_integer();
    }

private:
    // The units of the first group: one division gives them and the separators, and is done
    // once, as dividing costs more than the rest of a unit.
    size_t first_group_size(size_t count, size_t& separators) const
    {
        if (count == 0) {
            separators = 0;
            return m_group;
        }
        separators = (count - 1) / m_group;
        return count - separators * m_group;
    }

    // Whether the next unit starts a group; counts it.
    bool starts_group()
    {
        if (!m_layout.has_grouping)
            return false;
        if (m_units_written == 0) {
            size_t separators = 0;
            m_until_group = first_group_size(m_digits.integer_count(), separators);
        }
        const bool starts = m_units_written++ > 0 && m_until_group == 0;
        if (starts)
            m_until_group = m_group;
        --m_until_group;
        return starts;
    }

    // All the integer units at once, into room made for them: the separators are known before.
    void write_all_integer()
    {
        const size_t count = m_digits.integer_count();
        const Text& separator = m_locale.grouping_separator;
        size_t separators = 0;
        size_t until_group = first_group_size(count, separators);
        const size_t at = m_out.size();
        m_out.resize(at + count + (m_layout.has_grouping ? separators * separator.size() : 0));
        char16_t* next = m_out.data() + at;
        for (size_t i = 0; i < count; ++i, --until_group) {
            if (until_group == 0) {
                until_group = m_group;
                // A unit at a time: a library copy call costs more than the one or two units.
                for (size_t j = 0; m_layout.has_grouping && j < separator.size(); ++j)
                    *next++ = separator[j];
            }
            *next++ = m_digits.integer_digit(i);
        }
        m_integer_end = m_out.size();
        m_is_integer_written = true;
    }

    // Units [first, last). A grouping separator goes straight after the digit before it, so that
    // literals written between the placeholders follow it ("###, ###" shows 123456 as "123, 456").
    void write_units(size_t first, size_t last)
    {
        const Text& separator = m_locale.grouping_separator;
        for (size_t i = first; i < last; ++i) {
            if (starts_group()) {
                if (i == first && m_integer_end < m_out.size())
                    m_out.insert(m_integer_end, separator);
                else if (separator.size() == 1)
                    m_out.push_back(separator.front());
                else
                    m_out += separator;
            }
            m_out.push_back(m_digits.integer_digit(i));
        }
        m_integer_end = m_out.size();
    }

    void write_integer_placeholder()
    {
        // Placeholders with nothing shown between them take the integer whole, at the first.
        if (m_layout.is_integer_run) {
            if (!m_is_integer_written)
                write_all_integer();
            return;
        }
        const size_t count = m_layout.integer_count;
        const size_t k = m_integer_seen++;
        const size_t units = m_digits.integer_count();
        if (k == 0 && units > count)
            write_units(0, units - count + 1);
        else if (k + units >= count)
            write_units(k + units - count, k + units - count + 1);
        m_is_integer_written = true;
    }

    void write_placeholder()
    {
        if (m_phase == 0)
            return write_integer_placeholder();
        if (m_phase == 1) {
            if (m_fraction_seen < m_digits.fraction_count())
                m_out.push_back(m_digits.fraction_digit(m_fraction_seen));
            ++m_fraction_seen;
            return;
        }
        if (!m_is_exponent_written)
            m_digits.append_exponent(m_out);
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
            if (m_digits.is_exponent_negative() || t.is_exponent_plus)
                m_out.push_back(m_digits.is_exponent_negative() ? u'-' : u'+');
            // Without placeholders of its own the exponent is written whole after its sign, as an
            // integer part without placeholders is: "0.0E+1" shows 1234.5 as "1.2E+31".
            if (m_layout.exponent_count == 0 && !m_is_exponent_written) {
                m_digits.append_exponent(m_out);
                m_is_exponent_written = true;
            }
            return;
        case TokenKind::Percent: return m_out.push_back(u'%');
        case TokenKind::Literal: m_out += t.text; return;
        case TokenKind::DateSep: return m_out.push_back(u'/');
        case TokenKind::TimeSep: return m_out.push_back(u':');
        default: return;  // commas are grouping or scaling; string and date tokens show nothing
        }
    }

    const NumberLayout& m_layout;
    const PreparedDigits& m_digits;
    const Locale& m_locale;
    Text& m_out;
    size_t m_group;
    size_t m_until_group = 0;  // units before the next group starts, once the first is written
    size_t m_units_written = 0;
    int m_phase = 0;  // 0 integer, 1 fraction, 2 exponent
    size_t m_integer_seen = 0;
    size_t m_integer_end = Text::npos;  // where the last integer digit written ends
    size_t m_fraction_seen = 0;
    bool m_is_integer_written = false;
    bool m_is_exponent_written = false;
};

// Moves the point so that the mantissa has as many integer digits as there are placeholders
// (none for ".00E+00", which shows 1234.5 as ".12E+04"; one when the mantissa has no placeholder
// at all); returns the power of ten that was taken out.
int normalise_mantissa(Decimal& value, const NumberLayout& layout)
{
    if (value.is_zero())
        return 0;
    const bool has_mantissa = layout.integer_count + layout.fraction_count > 0;
    const int integer_digits = static_cast<int>(has_mantissa ? layout.integer_count : 1);
    int power = value.exponent - integer_digits;
    value.exponent = integer_digits;
    value.round_to(static_cast<int>(layout.fraction_count));
    if (value.exponent > integer_digits) {
        ++power;
        value.exponent = integer_digits;
    }
    return power;
}

}  // namespace

void append_number(Text& out, Decimal value, const FormatSection& section, const Locale& locale, MinusSign minus)
{
    const NumberLayout& layout = section.number;
    const bool is_negative = value.is_negative;
    value.scale(2 * layout.percent_count - 3 * layout.thousands_scale);
    int power = 0;
    if (layout.has_exponent)
        power = normalise_mantissa(value, layout);
    else
        value.round_to(static_cast<int>(layout.fraction_count));
    const PreparedDigits digits(value, power, layout);
    NumberWriter(out, layout, digits, locale).write(section, is_negative && minus == MinusSign::Show);
}

Text format_number(const Decimal& value, const FormatSection& section, const Locale& locale, MinusSign minus)
{
    Text out;
    append_number(out, value, section, locale, minus);
    return out;
}

}  // namespace taviform::detail
