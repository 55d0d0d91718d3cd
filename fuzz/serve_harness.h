// What the fuzz targets of the web server share: its routes over a bridge whose session is a
// stand-in, and the checks of a batch's answer.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/serve_bridge.h"
#include "host/serve_connection_table.h"
#include "host/serve_http.h"
#include "host/serve_request.h"
#include "host/serve_streams.h"
#include "platform/container/json_text.h"
#include "platform/ui/application.h"

namespace taviform::fuzz {

inline constexpr int Port = 8123;
inline constexpr const char* Token = "00112233445566778899aabbccddeeff";

// The routes over a bridge whose session is a stand-in: every command line gets an event line
// and an answer, as the host writes them. Made once and kept: its session thread reads from the
// bridge for the whole run.
struct ServeHarness {
    ServeHarness()
    {
        settings.token = Token;
        settings.port = Port;
        settings.page_folder = std::filesystem::temp_directory_path() / "taviform-fuzz-page";
        settings.form_folder = std::filesystem::temp_directory_path() / "taviform-fuzz-forms";
        routes = web_routes(settings, bridge, streams);
        session = std::thread([this] {
            while (bridge.next_command())
                bridge.output() << R"({"event":"Change","source":"Text1","args":[]})" << '\n'
                                << R"({"ok":null})" << '\n'
                                << std::flush;
        });
        session.detach();
    }

    static ServeHarness& instance()
    {
        static ServeHarness& harness = *new ServeHarness;
        return harness;
    }

    Application app;
    SessionBridge bridge{app};
    WebSettings settings;
    PageStreams streams{ConnectionLimits{}.page_sockets};
    Routes routes;
    std::thread session;
};

// The number of commands of a batch's text the server would run, or -1 when it would refuse it.
inline long command_count(std::string_view body)
{
    try {
        const auto parsed = read_json_text<nlohmann::json>(body);
        if (!parsed.is_object() || !parsed.contains("commands") || !parsed.at("commands").is_array())
            return -1;
        return static_cast<long>(parsed.at("commands").size());
    } catch (const JsonTextError&) {
        return -1;
    }
}

// An answered batch: "pending" and a result per command, each ending in an answer line.
inline void check_batch_answer(const nlohmann::json& answer, long commands)
{
    if (!answer.is_object() || !answer.contains("pending") || !answer.contains("results"))
        std::abort();
    const auto& results = answer.at("results");
    if (!results.is_array() || static_cast<long>(results.size()) != commands)
        std::abort();
    for (const auto& result : results) {
        if (!result.is_array() || result.empty() || !result.back().is_object())
            std::abort();
        if (!result.back().contains("ok") && !result.back().contains("error"))
            std::abort();
    }
}

}  // namespace taviform::fuzz
