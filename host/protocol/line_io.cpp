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
    m_out.flush();
}

void write_json(JsonWriter& json, const nlohmann::ordered_json& value)
{
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
    case Type::object:
        json.begin_object();
        for (const auto& [key, member] : value.get_ref<const nlohmann::ordered_json::object_t&>()) {
            json.key(key);
            write_json(json, member);
        }
        json.end_object();
        return;
    case Type::array:
        json.begin_array();
        for (const auto& element : value.get_ref<const nlohmann::ordered_json::array_t&>())
            write_json(json, element);
        json.end_array();
        return;
    case Type::string: json.string(value.get_ref<const std::string&>()); return;
    case Type::boolean: json.boolean(value.get<bool>()); return;
    case Type::number_integer: json.number(value.get<int64_t>()); return;
    case Type::number_unsigned: json.number(value.get<uint64_t>()); return;
    case Type::number_float: json.number(value.get<double>()); return;
    case Type::null: json.null(); return;
    case Type::binary:
    case Type::discarded:
        // Values no protocol builds: written as the library writes them.
        json.raw(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        return;
    }
}

std::string json_text(const nlohmann::ordered_json& value)
{
    std::string text;
    JsonWriter json(text);
    write_json(json, value);
    return text;
}

}  // namespace taviform
