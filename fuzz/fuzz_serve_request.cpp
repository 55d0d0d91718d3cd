// Fuzzes the web server's handling of a request behind its sockets: the Host, Origin and token
// checks, static file names, the body's JSON and batch limits, each command's check and the
// answer put together from what the session wrote. A stand-in session answers every command
// line. Each request must get one HTTP response, and an answered batch one JSON object with a
// result per command, each ending in an answer line.
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/serve_bridge.h"
#include "host/serve_connection_table.h"
#include "host/serve_http.h"
#include "host/serve_streams.h"
#include "platform/container/json_text.h"
#include "platform/ui/application.h"

namespace {

using namespace taviform;

constexpr int Port = 8123;
constexpr const char* Token = "00112233445566778899aabbccddeeff";

// One request's bytes in, the response's bytes out.
class MemoryStream : public httplib::Stream {
public:
    explicit MemoryStream(std::string_view request) : m_request(request) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* out, size_t size) override
    {
        const size_t taken = std::min(size, m_request.size());
        m_request.copy(out, taken);
        m_request.remove_prefix(taken);
        return static_cast<ssize_t>(taken);
    }
    ssize_t write(const char* data, size_t size) override
    {
        response.append(data, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = Port;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    std::string response;

private:
    std::string_view m_request;
};

// The library's request handling, reached without a socket.
class RequestServer : public httplib::Server {
public:
    using httplib::Server::process_request;
};

// The routes over a bridge whose session is a stand-in: every command line gets an event line
// and an answer, as the host writes them.
struct Harness {
    Harness()
    {
        settings.token = Token;
        settings.port = Port;
        settings.page_folder = std::filesystem::temp_directory_path() / "taviform-fuzz-page";
        settings.form_folder = std::filesystem::temp_directory_path() / "taviform-fuzz-forms";
        install_routes(server, settings, bridge, streams);
        session = std::thread([this] {
            std::string line;
            while (std::getline(bridge.input(), line))
                bridge.output() << R"({"event":"Change","source":"Text1","args":[]})" << '\n'
                                << R"({"ok":null})" << '\n'
                                << std::flush;
        });
        session.detach();
    }

    Application app;
    SessionBridge bridge{app};
    WebSettings settings;
    PageStreams streams{ConnectionLimits{}.page_sockets};
    RequestServer server;
    std::thread session;
};

// A request the checks let through: the page's own POST of the body.
std::string page_post(std::string_view body)
{
    return "POST /api/command HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(Port) +
           "\r\nOrigin: http://127.0.0.1:" + std::to_string(Port) + "\r\nX-Taviform-Token: " + Token +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body);
}

// The number of commands of a body the server would run, or -1 when it would refuse the body.
long command_count(std::string_view body)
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

void check_batch_answer(const std::string& body, long commands)
{
    const auto answer = nlohmann::json::parse(body, nullptr, false);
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

}  // namespace

// The first byte chooses: even, the rest is the body of the page's POST; odd, the rest is a
// whole request as a client may send it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once and kept: its session thread reads from the bridge for the whole run.
    static Harness& harness = *new Harness;
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool is_page_post = (data[0] & 1) == 0;
    const std::string request = is_page_post ? page_post(rest) : std::string(rest);
    MemoryStream stream(request);
    bool is_closed = false;
    harness.server.process_request(stream, true, is_closed, nullptr);

    const std::string& response = stream.response;
    if (!response.empty() && !response.starts_with("HTTP/1.1 "))
        std::abort();
    if (!is_page_post)
        return 0;
    // The page's own request always gets an answer; with a body it can run, the whole batch's.
    const size_t head_end = response.find("\r\n\r\n");
    if (head_end == std::string::npos)
        std::abort();
    const long commands = command_count(rest);
    if (response.starts_with("HTTP/1.1 200 ")) {
        if (commands < 0)
            std::abort();
        check_batch_answer(response.substr(head_end + 4), commands);
    }
    return 0;
}
