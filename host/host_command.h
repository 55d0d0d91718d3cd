// `taviform host`: the JSON-lines host protocol on standard input and output, or on a script.
#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace taviform {

struct HostCommandOptions {
    std::string script;         // read commands from this file instead of standard input
    std::string clock = "system";  // "manual": time moves only by the advance command
    std::string locale;         // the user locale; empty: from the environment
    std::string registry;       // the registry file; empty: the default one
    std::string module;         // the module registered when a ProgID does not resolve
};

// Runs the host over the commands of `in` (or of the script file); the exit status: 0 at the end
// of input, 2 when the script cannot be read.
int run_host(const HostCommandOptions& options, std::istream& in, std::ostream& out);

// Adds the `host` subcommand with its options; the caller runs run_host when it was given.
CLI::App* add_host_subcommand(CLI::App& app, HostCommandOptions& options);

}  // namespace taviform
