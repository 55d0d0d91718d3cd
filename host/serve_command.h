// `taviform serve`: the controls in a browser, a local web server over a host session.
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

// Serves until interrupted (SIGINT or SIGTERM); the exit status.
int run_serve(const ServeOptions& options);

CLI::App* add_serve_subcommand(CLI::App& app, ServeOptions& options);

}  // namespace taviform
