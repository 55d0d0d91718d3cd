// JsonWriter: JSON text written straight into a string, member by member, with no document built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"

namespace taviform {

// Writes one compact JSON value into `out`, appending: no spaces, members in the order written.
// The text is byte for byte what the JSON library's documents dump (`dump()` with ill-formed UTF-8
// replaced), so a line written here reads the same as one built as a document:
//
//   std::string line;
//   JsonWriter json(line);
//   json.begin_object();
//   json.key("changed"); json.string(u"Text");
//   json.key("source"); json.string("Text1");
//   json.end_object();                      // {"changed":"Text","source":"Text1"}
//
// Commas and colons follow from the calls; the caller keeps keys and values paired and every
// begin matched by its end.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : m_out(out) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }
    // The key of the next member of an object.
    void key(std::string_view utf8);

    // A string from UTF-8: '"', '\\' and the controls below U+0020 escaped (\b \t \n \f \r, others
    // as \u00XX), everything else as it is; each ill-formed sequence becomes one U+FFFD.
    void string(std::string_view utf8);
    // A string from UTF-16, escaped the same; an unpaired surrogate becomes U+FFFD.
    void string(TextView text);
    void string(const char* utf8) { string(std::string_view(utf8)); }
    void number(int64_t value);
    void number(int32_t value) { number(static_cast<int64_t>(value)); }
    void number(uint64_t value);
    // The JSON library's digits, which read back exactly, with ".0" on a whole number (1.0, 0.1,
    // 1e+20); NaN and the infinities, which JSON numbers cannot carry, as null.
    void number(double value);
    void boolean(bool value);
    void null();
    // A value that is already JSON text, such as a document dumped elsewhere.
    void raw(std::string_view json);

private:
    void separate();
    void open(char bracket);
    void close(char bracket);

    std::string& m_out;
    bool m_needs_comma = false;
};

// `text` as a JSON string, quotes included, appended to `out` (JsonWriter::string).
void append_json_string(std::string& out, std::string_view utf8);
void append_json_string(std::string& out, TextView text);

}  // namespace taviform
