// The reader of command lines and the writer of JSON lines.
#include "host/protocol/line_io.h"

#include <nlohmann/json.hpp>

namespace taviform {

std::optional<std::string> LineReader::next()
{
    std::string line;
    while (std::getline(m_in, line)) {
        ++m_line_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        return line;
    }
    return std::nullopt;
}

void LineWriter::write(const nlohmann::ordered_json& line)
{
    // Ill-formed UTF-8 from a control's text must not end the host: replace it instead.
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    m_out.flush();
}

nlohmann::ordered_json json_line(std::initializer_list<std::pair<std::string_view, nlohmann::ordered_json>> members)
{
    nlohmann::ordered_json line(nlohmann::ordered_json::value_t::object);
    auto& object = line.get_ref<nlohmann::ordered_json::object_t&>();
    object.reserve(members.size());
    for (const auto& [key, value] : members)
        object.emplace_back(std::string(key), value);
    return line;
}

}  // namespace taviform
