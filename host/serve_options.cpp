// The `serve` subcommand of the taviform command: its options, and the web display's module
// loaded when it runs.
#include "host/serve_options.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "platform/com/activation.h"
#include "platform/com/shared_library.h"

namespace taviform {

CLI::App* add_serve_subcommand(CLI::App& app, ServeOptions& options)
{
    CLI::App* serve = app.add_subcommand("serve", "Show the controls in a browser: a form designer and runner on 127.0.0.1");
    serve->add_option("--port", options.port, "The port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
    serve->add_option("--form", options.form, "A form file to open instead of the sample form")->check(CLI::ExistingFile);
    serve->add_option("--folder", options.folder, "The folder where the page opens and saves form files")
        ->check(CLI::ExistingDirectory);
    serve->add_option("--page", options.page, "The folder of the page's files (default: the built-in page)");
    serve->add_option("--locale", options.locale, "The user locale, such as en-US or de-DE");
    serve->add_option("--registry", options.registry, "The registry file to register and look up the controls in");
    serve->add_option("--module", options.module, "The module to register when the controls' ProgIDs do not resolve");
    return serve;
}

int launch_serve(const ServeOptions& options)
{
    // The module lies beside libtaviplatform_core, the private library that holds CoInitialize for
    // the command, in the build and once installed; it is found by that library's own place, since a search by name does not see the command's run path when a
    // sanitizer's run-time makes the call. It stays loaded until the command ends.
    Dl_info platform{};
    if (dladdr(reinterpret_cast<void*>(&CoInitialize), &platform) == 0 || platform.dli_fname == nullptr) {
        std::cerr << "taviform serve: cannot find libtaviplatform_core's folder\n";
        return 1;
    }
    const auto path = std::filesystem::path(platform.dli_fname).parent_path() / "libtaviform_serve.so";
    const com::SharedLibrary module(path);
    if (!module.is_loaded()) {
        std::cerr << "taviform serve: cannot load the web display: " << module.error() << '\n';
        return 1;
    }
    const auto serve = module.entry_point<decltype(&taviform_serve)>("taviform_serve");
    if (!serve) {
        std::cerr << "taviform serve: the web display's module has no entry taviform_serve\n";
        return 1;
    }
    return serve(&options);
}

}  // namespace taviform
