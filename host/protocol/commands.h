// The command table of the host protocol: each command's name and its handler.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/protocol/line_io.h"

namespace taviform {

class Request;
class Session;

// A handler does the command and returns its answer line as JSON text ({"ok":VALUE,...}); a
// failure is raised as an AutomationError and answered as {"error": ...}.
using CommandHandler = std::string (*)(Session& session, const Request& request);

struct Command {
    std::string_view name;
    CommandHandler handler;
};

// The commands by concern, each table in its own file.
std::span<const Command> form_commands();     // form, open, save, create, label, delete, mode
std::span<const Command> member_commands();   // get, put, putref, call
std::span<const Command> input_commands();    // focus, type, paste, key, click, ..., dismiss, answer
std::span<const Command> setting_commands();  // snapshot, service, advance, today, locale, screen
std::span<const Command> page_commands();     // pages, field, apply, ok, cancel

// The command of a name, nullptr when there is none.
const Command* find_command(std::string_view name);

// The answers {"ok":null} and {"ok":value}.
inline std::string ok() { return R"({"ok":null})"; }
std::string ok(const nlohmann::ordered_json& value);

}  // namespace taviform
