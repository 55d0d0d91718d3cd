// Reading JSON texts that come from outside: nesting and numbers checked as the JSON library's
// parser reads them, before anything walks the value.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/text.h"

namespace taviform {

// How deep arrays and objects may nest in a text read from outside. The deepest text the
// formats need, a form file with its bags nested as far as they may, stays well below it; a text
// nested thousands deep would use up the stack of every recursive walk over it.
inline constexpr int max_json_depth = 64;

// A text that cannot be read as JSON; what() is a message for the person who sent it, well-formed
// UTF-8 whatever the text held: the parser's message quotes the bytes it last read, which may be
// the first of a character, and a writer of JSON refuses such a byte.
class JsonTextError : public std::runtime_error {
public:
    enum class Problem { Malformed, TooDeep, NumberOutOfRange };
    JsonTextError(Problem problem, size_t byte, const std::string& what)
        : std::runtime_error(to_utf8(to_text(what))), m_problem(problem), m_byte(byte) {}
    Problem problem() const { return m_problem; }
    // The byte of the text where reading stopped, counted from 1.
    size_t byte() const { return m_byte; }

private:
    Problem m_problem;
    size_t m_byte;
};

// The value of a JSON text (nlohmann::json or nlohmann::ordered_json), read in one pass through
// the library's SAX interface; a repeated key keeps its first place and takes the last value, as
// the library's own parser has it. JsonTextError when the text is malformed, nests deeper than
// max_json_depth, or holds a number beyond the range of a double.
template<typename Json>
Json read_json_text(std::string_view text);

extern template nlohmann::json read_json_text<nlohmann::json>(std::string_view);
extern template nlohmann::ordered_json read_json_text<nlohmann::ordered_json>(std::string_view);

}  // namespace taviform
