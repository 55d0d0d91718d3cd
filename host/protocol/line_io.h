// The two ends of the host protocol: a reader of command lines and a writer of JSON lines.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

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

// Writes each JSON value on a line of its own. Flushed after every line, or, for a reader that
// waits for answers, only when the session is about to wait for its next command: a command's
// lines then reach the reader together, as soon as its answer is written, in one write instead
// of one a line.
class LineWriter {
public:
    enum class Flush { EveryLine, BeforeEachRead };

    explicit LineWriter(std::ostream& out, Flush flush = Flush::EveryLine) : m_out(out), m_flush(flush) {}
    // A line of JSON text (written by json_text).
    void write(std::string_view line);
    // Called before the session waits for its next command.
    void flush_before_read() { m_out.flush(); }

private:
    std::ostream& m_out;
    Flush m_flush;
};

// A document as one line of compact JSON text; ill-formed UTF-8, which a peer's text may carry, is
// replaced, so it cannot end the host.
std::string json_text(const nlohmann::ordered_json& value);

}  // namespace taviform
