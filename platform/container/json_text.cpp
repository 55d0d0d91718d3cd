// Reading JSON texts from outside: the nesting measured first, then read in one pass, or parsed by
// the JSON library where that pass gives up, which words the errors.
#include "platform/container/json_text.h"

#include <charconv>

#include "common/text.h"

namespace taviform {
namespace {

// The byte (from 1) where the nesting first passes the limit, or 0. Brackets inside strings do
// not count; an unbalanced text is left for the parser to refuse.
size_t too_deep_at(std::string_view text)
{
    int depth = 0;
    bool is_in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                is_in_string = false;
        } else if (c == '"') {
            is_in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_json_depth)
                return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

// Reads one JSON value as the library's grammar has it; every step says false where the text
// leaves that grammar or the reader's range, and the whole reading gives up.
template<typename Json>
class DirectReader {
public:
    explicit DirectReader(std::string_view text) : m_text(text) {}

    std::optional<Json> read()
    {
        Json value;
        if (!value_into(value))
            return std::nullopt;
        skip_blanks();
        if (m_at != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    bool value_into(Json& out)
    {
        skip_blanks();
        if (m_at == m_text.size())
            return false;
        switch (m_text[m_at]) {
        case '{': return object_into(out);
        case '[': return array_into(out);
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

    bool object_into(Json& out)
    {
        out = Json::object();
        return items('}', [&] {
            skip_blanks();
            std::string key;
            if (m_at == m_text.size() || m_text[m_at] != '"' || !string_into(key))
                return false;
            skip_blanks();
            // A repeated key keeps its first place and takes the last value, as the library does.
            return take(':') && value_into(out[std::move(key)]);
        });
    }

    bool array_into(Json& out)
    {
        out = Json::array();
        return items(']', [&] { return value_into(out.emplace_back()); });
    }

    // The members of an object or the elements of an array: between brackets, after commas.
    template<typename ReadOne>
    bool items(char close, ReadOne&& read_one)
    {
        ++m_at;
        skip_blanks();
        if (take(close))
            return true;
        do {
            if (!read_one())
                return false;
            skip_blanks();
        } while (take(','));
        return take(close);
    }

    bool string_into(std::string& out)
    {
        ++m_at;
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

    std::string_view m_text;
    size_t m_at = 0;
};

}  // namespace

template<typename Json>
std::optional<Json> read_json_directly(std::string_view text)
{
    return DirectReader<Json>(text).read();
}

template<typename Json>
Json read_json_text(std::string_view text)
{
    using Problem = JsonTextError::Problem;
    if (const size_t at = too_deep_at(text); at != 0)
        throw JsonTextError(Problem::TooDeep, at,
                            "arrays and objects nested more than " + std::to_string(max_json_depth) +
                                " deep (at byte " + std::to_string(at) + ")");
    if (auto value = read_json_directly<Json>(text))
        return std::move(*value);
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw JsonTextError(Problem::Malformed, e.byte, e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        // Well-formed JSON, such as 1e999, that no double can hold.
        throw JsonTextError(Problem::NumberOutOfRange, 0, std::string("a number beyond the range of a double: ") + e.what());
    }
}

template nlohmann::json read_json_text<nlohmann::json>(std::string_view);
template nlohmann::ordered_json read_json_text<nlohmann::ordered_json>(std::string_view);
template std::optional<nlohmann::json> read_json_directly<nlohmann::json>(std::string_view);
template std::optional<nlohmann::ordered_json> read_json_directly<nlohmann::ordered_json>(std::string_view);

}  // namespace taviform
