// The tokens of JSON as the JSON library's grammar has them, read from a text in place: the one
// lexer of the readers that build no document or their own.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"

namespace taviform {

// Every step says false where the text leaves the grammar or the reader's range; the reader then
// gives up and leaves the text to the library's parser, which words the errors. Values are those
// the library gives, of the same types (a whole number without a sign unsigned, with one signed).
template<typename Json>
class JsonLexer {
public:
    explicit JsonLexer(std::string_view text) : m_text(text) {}

    // The next character after blanks, '\0' at the end.
    char next()
    {
        skip_blanks();
        return m_at < m_text.size() ? m_text[m_at] : '\0';
    }

    bool at_end()
    {
        skip_blanks();
        return m_at == m_text.size();
    }

    // A string, number, true, false or null.
    bool scalar_into(Json& out)
    {
        switch (next()) {
        case '"': {
            std::string text;
            if (!string_into(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't': out = true; return word("true");
        case 'f': out = false; return word("false");
        case 'n': out = nullptr; return word("null");
        default: return number_into(out);
        }
    }

    // A string, from its opening quote.
    bool string_into(std::string& out)
    {
        if (!take('"'))
            return false;
        size_t run = m_at;
        while (m_at < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') {
                out.append(m_text.substr(run, m_at - run));
                ++m_at;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                out.append(m_text.substr(run, m_at - run));
                if (!escape_into(out))
                    return false;
                run = m_at;
            } else if (c < 0x80) {
                ++m_at;
            } else {
                const Utf8Read read = read_utf8(m_text.substr(m_at));
                if (!read.is_well_formed)
                    return false;
                m_at += read.length;
            }
        }
        return false;
    }

    // Takes that character when it comes next, blanks not skipped.
    bool take(char c)
    {
        if (m_at == m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    void skip_blanks()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

private:
    bool escape_into(std::string& out)
    {
        ++m_at;
        if (m_at == m_text.size())
            return false;
        const char c = m_text[m_at++];
        switch (c) {
        case '"':
        case '\\':
        case '/': out.push_back(c); return true;
        case 'b': out.push_back('\b'); return true;
        case 'f': out.push_back('\f'); return true;
        case 'n': out.push_back('\n'); return true;
        case 'r': out.push_back('\r'); return true;
        case 't': out.push_back('\t'); return true;
        case 'u': break;
        default: return false;
        }
        char16_t units[2];
        if (!hex_unit(units[0]))
            return false;
        size_t count = 1;
        if (units[0] >= 0xD800 && units[0] <= 0xDBFF) {
            // A high surrogate counts only with its low one, escaped right after it.
            if (!take('\\') || !take('u') || !hex_unit(units[1]) || units[1] < 0xDC00 || units[1] > 0xDFFF)
                return false;
            count = 2;
        } else if (units[0] >= 0xDC00 && units[0] <= 0xDFFF) {
            return false;
        }
        append_utf8(out, TextView(units, count));
        return true;
    }

    bool hex_unit(char16_t& unit)
    {
        if (m_text.size() - m_at < 4)
            return false;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, value, 16);
        if (error != std::errc() || end != m_text.data() + m_at + 4)
            return false;
        m_at += 4;
        unit = static_cast<char16_t>(value);
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: a whole number signed when it has a sign and
    // unsigned when not, anything with a point or an exponent a double.
    bool number_into(Json& out)
    {
        const size_t start = m_at;
        const bool is_negative = take('-');
        if (!take('0') && !digits())
            return false;
        bool is_whole = true;
        if (take('.')) {
            is_whole = false;
            if (!digits())
                return false;
        }
        if (take('e') || take('E')) {
            is_whole = false;
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_at;
        if (is_whole && is_negative)
            return converted<int64_t>(first, last, out);
        if (is_whole)
            return converted<uint64_t>(first, last, out);
        return converted<double>(first, last, out);
    }

    template<typename Number>
    static bool converted(const char* first, const char* last, Json& out)
    {
        Number number{};
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc() || end != last)
            return false;
        out = number;
        return true;
    }

    bool digits()
    {
        const size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        return m_at > start;
    }

    bool word(std::string_view name)
    {
        if (m_text.substr(m_at, name.size()) != name)
            return false;
        m_at += name.size();
        return true;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

}  // namespace taviform
