// Reading JSON texts from outside: the nesting measured first, then read in one pass, or parsed by
// the JSON library where that pass gives up, which words the errors.
#include "platform/container/json_text.h"

#include "platform/container/json_lexer.h"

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
    explicit DirectReader(std::string_view text) : m_in(text) {}

    std::optional<Json> read()
    {
        Json value;
        if (!value_into(value) || !m_in.at_end())
            return std::nullopt;
        return value;
    }

private:
    bool value_into(Json& out)
    {
        switch (m_in.next()) {
        case '{': return object_into(out);
        case '[': return array_into(out);
        default: return m_in.scalar_into(out);
        }
    }

    bool object_into(Json& out)
    {
        out = Json::object();
        return items('{', '}', [&] {
            m_in.skip_blanks();
            std::string key;
            if (!m_in.string_into(key))
                return false;
            m_in.skip_blanks();
            // A repeated key keeps its first place and takes the last value, as the library does.
            return m_in.take(':') && value_into(out[std::move(key)]);
        });
    }

    bool array_into(Json& out)
    {
        out = Json::array();
        return items('[', ']', [&] { return value_into(out.emplace_back()); });
    }

    // The members of an object or the elements of an array: between brackets, after commas.
    template<typename ReadOne>
    bool items(char open, char close, ReadOne&& read_one)
    {
        // A deeper text is refused here, and then by the depth check with its place.
        if (++m_depth > max_json_depth)
            return false;
        const DepthExit exit{m_depth};
        m_in.take(open);
        m_in.skip_blanks();
        if (m_in.take(close))
            return true;
        do {
            if (!read_one())
                return false;
            m_in.skip_blanks();
        } while (m_in.take(','));
        return m_in.take(close);
    }

    struct DepthExit {
        int& depth;
        ~DepthExit() { --depth; }
    };

    JsonLexer<Json> m_in;
    int m_depth = 0;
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
    // The one pass takes only texts within the nesting bound; the depth is looked at only for the
    // texts it refuses, before the library's parser recurses into them.
    if (auto value = read_json_directly<Json>(text))
        return std::move(*value);
    if (const size_t at = too_deep_at(text); at != 0)
        throw JsonTextError(Problem::TooDeep, at,
                            "arrays and objects nested more than " + std::to_string(max_json_depth) +
                                " deep (at byte " + std::to_string(at) + ")");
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
