// Reading JSON texts from outside: the library's SAX events built into its document, a nesting
// beyond the bound refused before it is built, and the library's errors kept with their place.
#include "platform/container/json_text.h"

#include <optional>
#include <vector>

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

// A SAX handler that builds the document as the library's own parser does, with the arrays and
// objects still open on a stack (each one the last value put into the one below it, so no
// pointer on the stack moves while it is open).
template<typename Json>
class DocumentReader {
public:
    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(typename Json::number_integer_t value) { return put(value); }
    bool number_unsigned(typename Json::number_unsigned_t value) { return put(value); }
    bool number_float(typename Json::number_float_t value, const std::string&) { return put(value); }
    bool string(std::string& value) { return put(std::move(value)); }
    bool binary(typename Json::binary_t& value) { return put(std::move(value)); }
    bool start_object(size_t) { return open(Json::object()); }
    bool start_array(size_t) { return open(Json::array()); }
    bool key(std::string& name)
    {
        m_member = &(*m_open.back())[std::move(name)];
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // A fault of the text, or a number no double holds, which the parser reports here.
    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error)
    {
        using Problem = JsonTextError::Problem;
        if (const auto* fault = dynamic_cast<const nlohmann::json::parse_error*>(&error))
            m_error.emplace(Problem::Malformed, fault->byte, fault->what());
        else
            m_error.emplace(Problem::NumberOutOfRange, 0,
                            std::string("a number beyond the range of a double: ") + error.what());
        return false;
    }

    Json& document() { return m_document; }
    const std::optional<JsonTextError>& error() const { return m_error; }

private:
    // The new value's place: the document, the end of the open array, or the member named last.
    template<typename Value>
    Json& put_value(Value&& value)
    {
        if (m_open.empty())
            return m_document = Json(std::forward<Value>(value));
        Json& container = *m_open.back();
        if (container.is_array())
            return container.emplace_back(std::forward<Value>(value));
        return *m_member = Json(std::forward<Value>(value));
    }

    template<typename Value>
    bool put(Value&& value)
    {
        put_value(std::forward<Value>(value));
        return true;
    }

    // Stops the reading at the array or object one level too deep, before it is built.
    bool open(Json&& empty)
    {
        if (m_open.size() == max_json_depth)
            return false;
        m_open.push_back(&put_value(std::move(empty)));
        return true;
    }

    bool close()
    {
        m_open.pop_back();
        return true;
    }

    Json m_document;
    std::vector<Json*> m_open;
    Json* m_member = nullptr;
    std::optional<JsonTextError> m_error;
};

}  // namespace

template<typename Json>
Json read_json_text(std::string_view text)
{
    DocumentReader<Json> reader;
    if (Json::sax_parse(text, &reader))
        return std::move(reader.document());
    // A text nested too deep is refused as that, whatever else is wrong with it, at its place.
    if (const size_t at = too_deep_at(text); at != 0)
        throw JsonTextError(JsonTextError::Problem::TooDeep, at,
                            "arrays and objects nested more than " + std::to_string(max_json_depth) +
                                " deep (at byte " + std::to_string(at) + ")");
    throw *reader.error();
}

template nlohmann::json read_json_text<nlohmann::json>(std::string_view);
template nlohmann::ordered_json read_json_text<nlohmann::ordered_json>(std::string_view);

}  // namespace taviform
