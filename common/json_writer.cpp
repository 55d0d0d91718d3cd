// JsonWriter: compact JSON text appended to a string.
#include "common/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

// The digits of a double are the JSON library's own, so that a number written here reads exactly
// as the same number in a dumped document: its Grisu2 digits are not always the shortest.
#include <nlohmann/detail/conversions/to_chars.hpp>

namespace taviform {
namespace {

// Appends JSON text to a string that the caller owns, without building a document. The string
// functions copy stretches of unescaped text whole and break them only for an escape or a
// replacement character. JsonWriter keeps just one flag, m_needs_comma: each value and key calls
// separate() first, which writes the comma if one is due, while opening a container or writing a
// key clears the flag for what follows.
bool needs_escape(char32_t c) { return c < 0x20 || c == '"' || c == '\\'; }

// '"', '\\' and the controls as JSON writes them inside a string.
void append_escape(std::string& out, char32_t c)
{
    switch (c) {
    case '"': out.append("\\\""); return;
    case '\\': out.append("\\\\"); return;
    case '\b': out.append("\\b"); return;
    case '\t': out.append("\\t"); return;
    case '\n': out.append("\\n"); return;
    case '\f': out.append("\\f"); return;
    case '\r': out.append("\\r"); return;
    default: {
        constexpr char hex[] = "0123456789abcdef";
        const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
        out.append(code, sizeof code);
    }
    }
}

}  // namespace

void append_json_string(std::string& out, std::string_view utf8)
{
    out.push_back('"');
    size_t run = 0;  // the start of the bytes not yet appended, which stand as they are
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            if (needs_escape(c)) {
                out.append(utf8.substr(run, i - run));
                append_escape(out, c);
                run = i + 1;
            }
            ++i;
            continue;
        }
        const Utf8Read read = read_utf8(utf8.substr(i));
        // A well-formed sequence simply stays in the pending run. An ill-formed one ends the run:
        // the bytes before it are flushed, U+FFFD is written in UTF-8, and the run restarts behind
        // it.
        if (!read.is_well_formed) {
            out.append(utf8.substr(run, i - run));
            out.append("\xEF\xBF\xBD");
            run = i + read.length;
        }
        i += read.length;
    }
    // If the last character was escaped, run equals the size and this appends nothing.
    out.append(utf8.substr(run));
    out.push_back('"');
}

void append_json_string(std::string& out, TextView text)
{
    out.push_back('"');
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Surrogates are never escaped, so cutting the text here cannot split a pair.
        if (needs_escape(text[i])) {
            append_utf8(out, text.substr(run, i - run));
            append_escape(out, text[i]);
            run = i + 1;
        }
    }
    append_utf8(out, text.substr(run));
    out.push_back('"');
}

void JsonWriter::separate()
{
    if (m_needs_comma)
        m_out.push_back(',');
    m_needs_comma = true;
}

void JsonWriter::open(char bracket)
{
    separate();
    m_out.push_back(bracket);
    m_needs_comma = false;
}

void JsonWriter::close(char bracket)
{
    m_out.push_back(bracket);
    // Set even after an empty container, since that is a complete value to its parent. This is why
    // no stack of levels is needed: [[],1] gets its comma.
    m_needs_comma = true;
}

void JsonWriter::key(std::string_view utf8)
{
    separate();
    append_json_string(m_out, utf8);
    m_out.push_back(':');
    // The value after the colon must not get a comma; its own separate() sets the flag again for
    // the next member.
    m_needs_comma = false;
}

void JsonWriter::string(std::string_view utf8)
{
    separate();
    append_json_string(m_out, utf8);
}

void JsonWriter::string(TextView text)
{
    separate();
    append_json_string(m_out, text);
}

void JsonWriter::number(int64_t value)
{
    separate();
    // The longest 64-bit values take 20 characters, so to_chars cannot run out of room.
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    m_out.append(digits.data(), static_cast<size_t>(end - digits.data()));
}

void JsonWriter::number(uint64_t value)
{
    separate();
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    m_out.append(digits.data(), static_cast<size_t>(end - digits.data()));
}

void JsonWriter::number(double value)
{
    // Tested before separate(), because null() writes the comma itself.
    if (!std::isfinite(value)) {
        null();
        return;
    }
    separate();
    std::array<char, 64> digits;
    // Writes no terminating null, so the length comes from the returned end.
    const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    m_out.append(digits.data(), static_cast<size_t>(end - digits.data()));
}

void JsonWriter::boolean(bool value)
{
    separate();
    m_out.append(value ? "true" : "false");
}

void JsonWriter::null()
{
    separate();
    m_out.append("null");
}

// The caller passes exactly one complete value; it is appended unchecked, with only the comma
// handled here.
void JsonWriter::raw(std::string_view json)
{
    separate();
    m_out.append(json);
}

}  // namespace taviform
