// The taviform command: the version and one subcommand per use of the library.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "host/host_command.h"
#include "host/register_command.h"
#include "host/serve_options.h"
#include "host/services_command.h"
#include "host/typelib_command.h"
#include "platform/com/library_info.h"

int main(int argc, char** argv)
{
    CLI::App app{"taviform: the reference host of the Taviform data-entry controls"};
    app.set_version_flag("--version", std::string("taviform ") + taviform_version());
    app.require_subcommand(0, 1);

    CLI::App* services = app.add_subcommand(
        "services", "Answer data-service requests: one JSON object per line in, one answer per line out");

    taviform::HostCommandOptions host_options;
    CLI::App* host = taviform::add_host_subcommand(app, host_options);

    taviform::ServeOptions serve_options;
    CLI::App* serve = taviform::add_serve_subcommand(app, serve_options);

    taviform::RegistrationOptions register_options{taviform::RegistrationKind::Register, {}};
    CLI::App* register_module = taviform::add_registration_subcommand(app, register_options);
    taviform::RegistrationOptions unregister_options{taviform::RegistrationKind::Unregister, {}};
    CLI::App* unregister_module = taviform::add_registration_subcommand(app, unregister_options);
    taviform::TypelibOptions typelib_options;
    CLI::App* typelib = taviform::add_typelib_subcommand(app, typelib_options);

    CLI11_PARSE(app, argc, argv);
    if (*services)
        return taviform::run_services(std::cin, std::cout);
    if (*host)
        return taviform::run_host(host_options, std::cin, std::cout);
    if (*serve)
        return taviform::launch_serve(serve_options);
    if (*register_module)
        return taviform::run_registration(register_options, std::cout, std::cerr);
    if (*unregister_module)
        return taviform::run_registration(unregister_options, std::cout, std::cerr);
    if (*typelib)
        return taviform::run_typelib(typelib_options, std::cout, std::cerr);
    std::cout << app.help();
    return 0;
}
