// `taviform serve` as the command holds it: its options, and the module that runs them, loaded
// only by `serve` so that the other commands start without the web server's libraries.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace taviform {

struct ServeOptions {
    int port = 8080;             // 0: any free port
    std::string form;            // a form file to open; empty: the built-in sample form
    std::string folder = ".";    // form files are opened and saved only in this folder
    std::string page;            // the page's folder; empty: the one built in
    std::string locale;
    std::string registry;
    std::string module;
};

CLI::App* add_serve_subcommand(CLI::App& app, ServeOptions& options);

// Loads the web display's module and serves through it; the exit status (1 when the module cannot
// be loaded).
int launch_serve(const ServeOptions& options);

}  // namespace taviform

// The module's one entry: serves until interrupted; the exit status.
extern "C" int taviform_serve(const taviform::ServeOptions* options);
