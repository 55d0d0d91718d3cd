// The taviform command: the version and one subcommand per use of the library. A usage error
// (an unknown command or option, a missing or surplus argument, a value an option refuses) exits
// with status 2, as the commands' own "cannot read that file" does.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "host/host_command.h"
#include "host/register_command.h"
#include "host/serve_options.h"
#include "host/services_command.h"
#include "host/typelib_command.h"
#include "platform/com/library_info.h"

namespace {

constexpr int usage_error = 2;

// `taviform help` prints the commands, `taviform help COMMAND` that command's options.
int print_help(const CLI::App& app, const std::string& command)
{
    if (command.empty()) {
        // From the formatter: app.help() would give the help of the command parsed, `help` itself.
        std::cout << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
        return 0;
    }
    for (const CLI::App* subcommand : app.get_subcommands({}))
        if (subcommand->get_name() == command && !subcommand->get_group().empty()) {
            std::cout << subcommand->help(app.get_name());
            return 0;
        }
    std::cerr << "taviform help: there is no command \"" << command << "\"; taviform help lists them\n";
    return usage_error;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"taviform: the reference host of the Taviform data-entry controls"};
    app.set_version_flag("--version", std::string("taviform ") + taviform_version());
    app.require_subcommand(0, 1);
    app.footer("Run 'taviform help COMMAND' (or 'taviform COMMAND --help') for the options of one command.");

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

    std::string help_command;
    CLI::App* help = app.add_subcommand("help", "Print the commands, or one command's options");
    help->add_option("COMMAND", help_command, "The command");
    help->group("");  // listed by the footer, not as a command of its own page

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return usage_error;
    }
    if (*help)
        return print_help(app, help_command);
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
