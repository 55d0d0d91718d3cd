// The two ends of the host protocol: a reader of command lines and a writer of JSON lines.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "common/json_writer.h"

namespace taviform {

// One command as a session takes it: a line still to be read, or a command object read already
// (the web server reads the page's batches itself).
using CommandInput = std::variant<std::string, nlohmann::ordered_json>;

// Where a session takes its commands from, one at a time, until the end of input (nullopt).
class CommandSource {
public:
    virtual ~CommandSource() = default;
    virtual std::optional<CommandInput> next_command() = 0;
};

// Reads one command per line; blank lines and lines starting with '#' are skipped, so a script
// file may carry comments. A carriage return before the line end is dropped.
class LineReader : public CommandSource {
public:
    explicit LineReader(std::istream& in) : m_in(in) {}
    // The next command line, or nullopt at the end of input.
    std::optional<std::string> next();
    std::optional<CommandInput> next_command() override;
    // The number of the line last returned, counted from 1.
    size_t line_number() const { return m_line_number; }

private:
    std::istream& m_in;
    size_t m_line_number = 0;
};

// Writes each JSON value on a line of its own and flushes, so a driving program sees every line
// as soon as it happens.
class LineWriter {
public:
    explicit LineWriter(std::ostream& out) : m_out(out) {}
    // A line of JSON text (written by a JsonWriter or json_text).
    void write(std::string_view line);

private:
    std::ostream& m_out;
};

// A document written as JSON text, byte for byte as the JSON library dumps it; ill-formed UTF-8
// from a control's text is replaced, so it cannot end the host.
void write_json(JsonWriter& json, const nlohmann::ordered_json& value);
std::string json_text(const nlohmann::ordered_json& value);

}  // namespace taviform
