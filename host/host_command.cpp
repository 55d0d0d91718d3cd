// `taviform host`: the command line of the host and the session it runs.
#include "host/host_command.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "host/protocol/line_io.h"
#include "host/session.h"
#include "platform/com/activation.h"
#include "platform/ui/application.h"

namespace taviform {

// The script is opened before any COM or environment setup, so the return of 2 has nothing to
// undo.
int run_host(const HostCommandOptions& options, std::istream& in, std::ostream& out)
{
    // Declared out here because the reader may read from it until the session ends.
    std::ifstream script;
    if (!options.script.empty()) {
        script.open(options.script);
        if (!script) {
            std::cerr << "taviform host: cannot read the script " << options.script << '\n';
            return 2;
        }
    }
    // The 1 replaces an inherited value; an empty option leaves the variable as it was.
    if (!options.registry.empty())
        setenv("TAVIFORM_REGISTRY", options.registry.c_str(), 1);
    CoInitialize(nullptr);
    // Any text but exactly "manual" gives the live environment.
    Environment environment = options.clock == "manual" ? Environment::deterministic() : Environment::live();
    environment.locale = options.locale;
    Application app(environment);
    LineReader reader(options.script.empty() ? in : script);
    LineWriter writer(out, LineWriter::Flush::BeforeEachRead);
    int status = 0;
    {
        // The inner block destroys the session before CoUninitialize, while app, reader and writer
        // still exist; status carries its result out.
        Session session(app, writer, HostOptions{options.module});
        status = session.run(reader);
    }
    CoUninitialize();
    return status;
}

// Parsing writes into `options` through references kept by CLI11, so it must outlive the parse.
// `app` owns the returned subcommand.
CLI::App* add_host_subcommand(CLI::App& app, HostCommandOptions& options)
{
    CLI::App* host = app.add_subcommand(
        "host", "Host the controls: one JSON command per line in, event lines and one answer per command out");
    // This checks existence only; run_host still handles a file that cannot be opened.
    host->add_option("--script", options.script, "Read the commands from this file instead of standard input")
        ->check(CLI::ExistingFile);
    host->add_option("--clock", options.clock, "manual: time moves only by the advance command")
        ->check(CLI::IsMember({"manual", "system"}));
    host->add_option("--locale", options.locale, "The user locale, such as en-US or de-DE");
    host->add_option("--registry", options.registry, "The registry file to register and look up the controls in");
    host->add_option("--module", options.module, "The module to register when the controls' ProgIDs do not resolve");
    return host;
}

}  // namespace taviform
