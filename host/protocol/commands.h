// The command table of the host protocol: each command's name and its handler.
#pragma once

#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/protocol/line_io.h"

namespace taviform {

class Request;
class Session;

// A handler does the command and returns its answer object ({"ok": VALUE, ...}); a failure is
// raised as an AutomationError and answered as {"error": ...}.
using CommandHandler = nlohmann::ordered_json (*)(Session& session, const Request& request);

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

// The answer {"ok": value}.
inline nlohmann::ordered_json ok(nlohmann::ordered_json value = nullptr) { return json_line({{"ok", std::move(value)}}); }

}  // namespace taviform
