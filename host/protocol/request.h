// One command of the host protocol: its fields read with clear errors, and the host's own errors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/automation_error.h"

namespace taviform {

// Errors of the protocol itself, beside the Automation errors that controls raise. Their numbers
// sit above every Automation error number, so a driver can tell the two apart.
namespace host_error {
inline constexpr int32_t MalformedJson = 1000;
inline constexpr int32_t UnknownCommand = 1001;
inline constexpr int32_t BadField = 1002;        // missing, or of the wrong JSON type
inline constexpr int32_t UnknownTarget = 1003;
inline constexpr int32_t NoForm = 1004;
inline constexpr int32_t NotPossibleNow = 1005;  // no box or menu open, input turned away
inline constexpr int32_t CreationFailed = 1006;
inline constexpr int32_t FileFailed = 1007;
inline constexpr int32_t TimedOut = 1008;        // serve: no answer within the answer limit
}  // namespace host_error

[[noreturn]] void raise_host_error(int32_t number, const std::string& description);

// An item index of a list of `count` items; the host's BadField error naming `what` when the list
// has no such item.
int16_t item_index(int64_t index, int16_t count, const std::string& what);

// The fields of one command object.
class Request {
public:
    explicit Request(nlohmann::ordered_json command) : m_command(std::move(command)) {}

    const nlohmann::ordered_json& json() const { return m_command; }
    bool has(std::string_view field) const;
    // A field that must be there with this JSON type (error BadField otherwise).
    std::string string(std::string_view field) const;
    double number(std::string_view field) const;
    int64_t integer(std::string_view field) const;
    // A whole number that fits 32 bits.
    int32_t int32(std::string_view field) const;
    bool boolean(std::string_view field) const;
    const nlohmann::ordered_json& value(std::string_view field) const;
    // An optional array field; an empty array when absent.
    nlohmann::ordered_json array(std::string_view field) const;
    std::optional<std::string> optional_string(std::string_view field) const;
    std::optional<double> optional_number(std::string_view field) const;

private:
    using TypeTest = bool (nlohmann::ordered_json::*)() const noexcept;
    const nlohmann::ordered_json& field_of_type(std::string_view field, TypeTest is_type, const char* type_name) const;
    nlohmann::ordered_json m_command;
};

}  // namespace taviform
