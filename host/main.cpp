// The taviform command: the version and one subcommand per use of the library.
#include <CLI/CLI.hpp>
#include <iostream>

#include "host/host_command.h"
#include "host/serve_command.h"
#include "host/services_command.h"

int main(int argc, char** argv)
{
    CLI::App app{"taviform: the reference host of the Taviform data-entry controls"};
    app.set_version_flag("--version", "taviform " TAVIFORM_VERSION);
    app.require_subcommand(0, 1);

    CLI::App* services = app.add_subcommand(
        "services", "Answer data-service requests: one JSON object per line in, one answer per line out");

    taviform::HostCommandOptions host_options;
    CLI::App* host = taviform::add_host_subcommand(app, host_options);

    taviform::ServeOptions serve_options;
    CLI::App* serve = taviform::add_serve_subcommand(app, serve_options);

    CLI11_PARSE(app, argc, argv);
    if (*services)
        return taviform::run_services(std::cin, std::cout);
    if (*host)
        return taviform::run_host(host_options, std::cin, std::cout);
    if (*serve)
        return taviform::run_serve(serve_options);
    std::cout << app.help();
    return 0;
}
