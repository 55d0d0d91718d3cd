// Finding a command by name across the tables of every concern, and the ok answers.
#include "host/protocol/commands.h"

namespace taviform {

const Command* find_command(std::string_view name)
{
    for (const auto table : {form_commands(), member_commands(), input_commands(), setting_commands(), page_commands()})
        for (const Command& command : table)
            if (command.name == name)
                return &command;
    return nullptr;
}

std::string ok(const nlohmann::ordered_json& value) { return json_text({{"ok", value}}); }

}  // namespace taviform
