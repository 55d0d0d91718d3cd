// The reader of command lines and the writer of JSON lines.
#include "host/protocol/line_io.h"

#include <nlohmann/json.hpp>

namespace taviform {

std::optional<std::string> LineReader::next()
{
    std::string line;
    while (std::getline(m_in, line)) {
        // Counted before the skip, so blank and comment lines count too and the number matches the
        // input's own lines.
        ++m_line_number;
        // Dropped before the blank test, where a lone carriage return would count as text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        return line;
    }
    return std::nullopt;
}

std::optional<CommandInput> LineReader::next_command()
{
    std::optional<std::string> line = next();
    if (!line)
        return std::nullopt;
    return CommandInput(std::move(*line));
}

void LineWriter::write(std::string_view line)
{
    m_out.write(line.data(), static_cast<std::streamsize>(line.size()));
    m_out.put('\n');
    if (m_flush == Flush::EveryLine)
        m_out.flush();
}

std::string json_text(const nlohmann::ordered_json& value)
{
    // The -1 keeps the text on one line, and the replace handler substitutes U+FFFD where dump
    // would otherwise throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace taviform
