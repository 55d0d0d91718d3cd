// Reading the fields of a command, with an error that names the field and the type it needs.
#include "host/protocol/request.h"

#include <climits>
#include <cmath>

namespace taviform {

// Turns the fields of one command into typed values and raises an error naming the field when it
// is missing, of the wrong type or out of range. The required readers go through field_of_type,
// and the number readers build on each other: int32 on integer, integer on number. The optional
// readers ask has first and take null for absent, yet still raise for a wrong type.
// raise_host_error is also what the command handlers use for their own errors.
void raise_host_error(int32_t number, const std::string& description)
{
    throw AutomationError(number, to_text(description));
}

int16_t item_index(int64_t index, int16_t count, const std::string& what)
{
    // The range is checked before narrowing to 16 bits. A count of 0 refuses every index.
    if (index < 0 || index >= count)
        raise_host_error(host_error::BadField, what + " has no item " + std::to_string(index) + " (it has " +
                                                   std::to_string(count) + ")");
    return static_cast<int16_t>(index);
}

bool Request::has(std::string_view field) const
{
    // contains guards the call of at, which would throw the JSON library's own exception for a
    // missing field.
    return m_command.contains(field) && !m_command.at(field).is_null();
}

const nlohmann::ordered_json& Request::field_of_type(std::string_view field, TypeTest is_type,
                                                     const char* type_name) const
{
    if (!m_command.contains(field))
        raise_host_error(host_error::BadField, "missing field \"" + std::string(field) + "\"");
    const nlohmann::ordered_json& found = m_command.at(field);
    // is_type points to one of the JSON value's own test methods, so a single function serves
    // every type. A null fails such a test and is reported as the wrong type, not as missing.
    if (!(found.*is_type)())
        raise_host_error(host_error::BadField,
                         "field \"" + std::string(field) + "\" must be " + type_name);
    return found;
}

std::string Request::string(std::string_view field) const
{
    return field_of_type(field, &nlohmann::ordered_json::is_string, "a string").get<std::string>();
}

double Request::number(std::string_view field) const
{
    return field_of_type(field, &nlohmann::ordered_json::is_number, "a number").get<double>();
}

int64_t Request::integer(std::string_view field) const
{
    const double found = number(field);
    // Read as a double, so 3.0 passes as 3 and 3.5 is refused. The limit lies just below 2 to the
    // power 53, up to which a double holds each whole number exactly, and it keeps the cast within
    // int64_t.
    if (std::trunc(found) != found || std::abs(found) > 9.0e15)
        raise_host_error(host_error::BadField, "field \"" + std::string(field) + "\" must be a whole number");
    return static_cast<int64_t>(found);
}

int32_t Request::int32(std::string_view field) const
{
    const int64_t found = integer(field);
    // Without this test the cast would change a value such as 3000000000 silently.
    if (found < INT32_MIN || found > INT32_MAX)
        raise_host_error(host_error::BadField, "field \"" + std::string(field) + "\" is out of range");
    return static_cast<int32_t>(found);
}

bool Request::boolean(std::string_view field) const
{
    return field_of_type(field, &nlohmann::ordered_json::is_boolean, "true or false").get<bool>();
}

const nlohmann::ordered_json& Request::value(std::string_view field) const
{
    // Only a missing field is an error here. A null is returned as a value, where has would call
    // it absent, so a put can send null.
    if (!m_command.contains(field))
        raise_host_error(host_error::BadField, "missing field \"" + std::string(field) + "\"");
    return m_command.at(field);
}

nlohmann::ordered_json Request::array(std::string_view field) const
{
    // Null and missing both give an empty array; a value of another type still raises.
    if (!has(field))
        return nlohmann::ordered_json::array();
    return field_of_type(field, &nlohmann::ordered_json::is_array, "an array");
}

std::optional<std::string> Request::optional_string(std::string_view field) const
{
    if (!has(field))
        return std::nullopt;
    return string(field);
}

std::optional<double> Request::optional_number(std::string_view field) const
{
    if (!has(field))
        return std::nullopt;
    return number(field);
}

}  // namespace taviform
