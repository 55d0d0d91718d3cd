// Reading JSON texts from outside: the nesting measured first, then parsed with clear errors.
#include "platform/container/json_text.h"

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

}  // namespace

template<typename Json>
Json read_json_text(std::string_view text)
{
    using Problem = JsonTextError::Problem;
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

}  // namespace taviform
