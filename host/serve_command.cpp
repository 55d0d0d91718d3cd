// `taviform serve`: the command line, the threads (UI, web, signals) and the start-up form.
#include "host/serve_command.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

#include "host/protocol/line_io.h"
#include "host/serve_address.h"
#include "host/serve_bridge.h"
#include "host/serve_http.h"
#include "host/serve_sample.h"
#include "host/serve_server.h"
#include "host/serve_streams.h"
#include "host/serve_typeinfo.h"
#include "host/session.h"
#include "platform/com/activation.h"
#include "platform/ui/application.h"

namespace taviform {
namespace {

// Bounds the whole start-up batch, not each command. When it passes, the commands not yet started
// are discarded and the server listens all the same.
constexpr std::chrono::milliseconds StartTimeout{60000};

std::vector<nlohmann::ordered_json> start_commands(const ServeOptions& options)
{
    // A form file is opened first and only then set running; without one, each line of the sample
    // is parsed into one command.
    if (!options.form.empty())
        return {{{"cmd", "open"}, {"path", options.form}}, {{"cmd", "mode"}, {"run", true}}};
    std::vector<nlohmann::ordered_json> commands;
    for (const std::string& line : sample_form_commands())
        commands.push_back(nlohmann::ordered_json::parse(line));
    return commands;
}

// Builds the start-up form, then serves until the server stops.
void serve(WebServer& server, WebSettings& settings, SessionBridge& bridge, const ServeOptions& options)
{
    // Waits for the session's answers, so it must run off the UI thread, which produces them. As
    // listen() comes later, no page's batch can get in before the start-up form.
    const BatchAnswer started = bridge.run(start_commands(options), StartTimeout);
    // A set, so that a failure shared by many commands is printed once.
    std::set<std::string> failures;
    for (const auto& lines : started.results) {
        // A command's answer is the last of its lines. Parsing without exceptions turns an
        // unreadable line into a discarded value, which is no object and is passed over.
        const nlohmann::json answer = nlohmann::json::parse(lines.back(), nullptr, false);
        if (answer.is_object() && answer.contains("error"))
            failures.insert(answer["error"].value("description", ""));
    }
    for (const std::string& failure : failures)
        std::cerr << "taviform serve: start-up: " << failure << '\n';
    const std::string address = page_address(settings.port, settings.token);
    // Lives until serve() returns: its destructor removes the file, so a narrower scope would
    // delete the address while the server still runs.
    std::optional<AddressFile> file;
    if (settings.address_file)
        file.emplace(*settings.address_file, address);
    std::cout << "Taviform is at " << address << std::endl;
    if (file && file->is_written())
        std::cout << "The address is also in " << settings.address_file->string() << std::endl;
    else
        std::cerr << "taviform serve: the address is in no file: "
                  << (file ? file->error() : std::string("neither XDG_RUNTIME_DIR nor HOME is set")) << '\n';
    server.listen();
}

// The page's own files: installed, beside this module's library folder; in the build, those of the
// source tree.
std::filesystem::path built_in_page_folder()
{
    Dl_info module{};
    // Looks up the module that contains this very function, so the folder is found from where the
    // library lies and not from the working directory.
    if (::dladdr(reinterpret_cast<void*>(&built_in_page_folder), &module) != 0 && module.dli_fname != nullptr) {
        const auto installed = std::filesystem::path(module.dli_fname).parent_path() / TAVIFORM_LIB_TO_WEB;
        std::error_code error;
        if (std::filesystem::is_directory(installed, error))
            return installed.lexically_normal();
    }
    return TAVIFORM_WEB_DIR;
}

// The page's settings from the command line; false (after saying why) when they cannot be had.
bool make_settings(const ServeOptions& options, WebSettings& settings)
{
    std::error_code error;
    settings.page_folder = options.page.empty() ? built_in_page_folder() : std::filesystem::path(options.page);
    // Resolves links and relative parts against the current directory, and fails when the path
    // does not exist.
    settings.form_folder = std::filesystem::canonical(options.folder, error);
    if (error) {
        std::cerr << "taviform serve: no folder " << options.folder << '\n';
        return false;
    }
    settings.token = make_token();
    settings.form_name = options.form.empty() ? "Form1" : "";
    return true;
}

// SIGINT and SIGTERM go to one thread only, which waits for them with sigwait.
sigset_t block_stop_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this must come before any is
    // started; a thread without it could take the signal and end the process by default.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// The UI thread runs the session; the web thread serves; the signal thread stops both.
int serve_session(const ServeOptions& options, WebSettings& settings, const sigset_t& signals)
{
    Environment environment = Environment::live();
    environment.locale = options.locale;
    Application app(environment);
    SessionBridge bridge(app);
    LineWriter writer(bridge.output());
    Session session(app, writer, HostOptions{options.module});
    settings.typeinfo = describe_type_library(session.options().module_path);
    const ConnectionLimits limits;
    PageStreams streams(limits.page_sockets);
    WebServer server(web_routes(settings, bridge, streams), limits);
    // Binding comes before the threads start, so a failure can return with nothing to join.
    settings.port = server.bind(options.port);
    if (settings.port < 0) {
        std::cerr << "taviform serve: cannot listen on 127.0.0.1:" << options.port << '\n';
        return 2;
    }
    // Needs the port that bind() returned, as the file is named for it.
    settings.address_file = address_file_path(settings.port);
    // Its start-up batch is answered only once session.run() below takes commands on this thread.
    std::thread web([&] { serve(server, settings, bridge, options); });
    std::thread stopper([&] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
        // Ends the command source: the session gets no further command after those already queued,
        // and run() can return.
        bridge.close();
    });
    session.run(bridge);
    server.stop();
    web.join();
    // If no signal ended the session, the stopper still sits in sigwait and this wakes it. It must
    // precede join(), after which the handle is no longer valid.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}

}  // namespace

// Returns 0 after an orderly stop, 2 when the form folder or the port cannot be had.
int run_serve(const ServeOptions& options)
{
    // Replaces an inherited value, and does so before the threads below exist, since setenv is not
    // safe beside threads reading the environment.
    if (!options.registry.empty())
        setenv("TAVIFORM_REGISTRY", options.registry.c_str(), 1);
    WebSettings settings;
    if (!make_settings(options, settings))
        return 2;
    const sigset_t signals = block_stop_signals();
    CoInitialize(nullptr);
    // The session and application are locals of this call, so they are gone before CoUninitialize.
    const int status = serve_session(options, settings, signals);
    CoUninitialize();
    return status;
}

}  // namespace taviform
