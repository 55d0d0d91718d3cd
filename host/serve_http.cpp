// The web server of `taviform serve`: static page files, the JSON API, the page's socket and
// their checks.
#include "host/serve_http.h"

#include <httplib.h>

#include <algorithm>
#include <iomanip>
#include <optional>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "common/json_writer.h"
#include "common/safe_file.h"
#include "host/protocol/request.h"
#include "host/serve_bridge.h"
#include "host/serve_streams.h"
#include "host/web_socket.h"
#include "platform/container/json_text.h"

namespace taviform {
namespace {

constexpr size_t MaxCommandsPerRequest = 200;
constexpr size_t MostRequestBytes = 256 * 1024;
constexpr const char* SocketPath = "/api/socket";
constexpr const char* SocketProtocol = "taviform";
// With a charset the server sends JSON as it is: its compression of a snapshot (brotli, when the
// browser offers it) would cost more than a hundred milliseconds a request on the loopback.
constexpr const char* JsonType = "application/json; charset=utf-8";
constexpr std::chrono::milliseconds AnswerTimeout{15000};

nlohmann::json error_line(int number, const std::string& description)
{
    return {{"error", {{"number", number}, {"description", description}}}};
}

void refuse(httplib::Response& response, int status, const std::string& why)
{
    response.status = status;
    response.set_content(why + "\n", "text/plain");
}

bool read_file(const std::filesystem::path& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

std::string content_type(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    if (extension == ".html")
        return "text/html; charset=utf-8";
    if (extension == ".js")
        return "text/javascript; charset=utf-8";
    if (extension == ".css")
        return "text/css; charset=utf-8";
    if (extension == ".png")
        return "image/png";
    return "application/octet-stream";
}

bool constant_time_equal(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Cookies are kept per host, not per port: each server names its own.
std::string session_cookie_name(const WebSettings& settings)
{
    return "taviform-" + std::to_string(settings.port);
}

// The page, which holds the secret its scripts send, goes only to a browser that was given the
// address printed at start: the secret in the address is exchanged for a cookie, and the browser
// is sent on to the plain address, so that the secret stays out of its history. Returns whether
// the request may have the page; the response is written otherwise.
bool admits_to_page(const WebSettings& settings, const httplib::Request& request, httplib::Response& response)
{
    if (request.has_param("token")) {
        if (!constant_time_equal(request.get_param_value("token"), settings.token)) {
            refuse(response, 403, "refused: the address's token is not this server's");
            return false;
        }
        response.status = 303;
        response.set_header("Location", "/");
        response.set_header("Set-Cookie", session_cookie_name(settings) + "=" + settings.token +
                                              "; Path=/; HttpOnly; SameSite=Strict");
        response.set_header("Cache-Control", "no-store");
        return false;
    }
    const auto cookie = cookie_value(request.get_header_value("Cookie"), session_cookie_name(settings));
    if (cookie && constant_time_equal(*cookie, settings.token))
        return true;
    std::string why = "refused: open the address that taviform serve printed when it started (http://127.0.0.1:" +
                      std::to_string(settings.port) + "/?token=...)";
    if (settings.address_file)
        why += "; it is also in " + settings.address_file->string() + ", which only the user who started it can read";
    refuse(response, 403, why);
    return false;
}

// A static file: only plain relative names under the page folder, never a way out of it.
void serve_page_file(const WebSettings& settings, const httplib::Request& request, httplib::Response& response)
{
    static const std::regex plain_path(R"(^/(?:[A-Za-z0-9_-]+/)*[A-Za-z0-9_-]+\.(?:html|js|css|png)$)");
    const std::string wanted = request.path == "/" ? "/index.html" : request.path;
    if (!std::regex_match(wanted, plain_path))
        return refuse(response, 404, "not found");
    if (wanted == "/index.html" && !admits_to_page(settings, request, response))
        return;
    const std::filesystem::path file = settings.page_folder / wanted.substr(1);
    std::string content;
    if (!read_file(file, content))
        return refuse(response, 404, "not found");
    if (wanted == "/index.html") {
        const std::string marker = "{{TOKEN}}";
        if (const size_t at = content.find(marker); at != std::string::npos)
            content.replace(at, marker.size(), settings.token);
    }
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
    // Isolated from other sites, the page may share memory with the worker of its socket.
    response.set_header("Cross-Origin-Opener-Policy", "same-origin");
    response.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    response.set_content(content, content_type(file));
}

// The "cmd" of a command object; empty when it has none or it is no text.
std::string command_name(const nlohmann::json& command)
{
    const auto cmd = command.find("cmd");
    return cmd != command.end() && cmd->is_string() ? cmd->get<std::string>() : std::string();
}

// Every request: the Host must be this server (no other name resolving here may reach it), and
// an Origin, when sent, this server's page.
bool is_own_request(const WebSettings& settings, const httplib::Request& request)
{
    if (!is_own_host(request.get_header_value("Host"), settings.port))
        return false;
    return !request.has_header("Origin") || is_own_origin(request.get_header_value("Origin"), settings.port);
}

bool has_token(const WebSettings& settings, const httplib::Request& request)
{
    return constant_time_equal(request.get_header_value("X-Taviform-Token"), settings.token);
}

}  // namespace

std::optional<std::string> cookie_value(std::string_view header, std::string_view name)
{
    while (!header.empty()) {
        const size_t end = std::min(header.find(';'), header.size());
        std::string_view pair = header.substr(0, end);
        header.remove_prefix(std::min(end + 1, header.size()));
        while (pair.starts_with(' '))
            pair.remove_prefix(1);
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name)
            return std::string(pair.substr(equals + 1));
    }
    return std::nullopt;
}

bool is_page_request(const WebSettings& settings, const httplib::Request& request)
{
    return is_own_request(settings, request) && has_token(settings, request);
}

// Links, FIFOs and devices are left out: the page opens only regular files.
std::vector<std::string> form_files(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (is_regular_entry(entry.path()) && entry.path().extension() == form_file_suffix &&
            is_form_file_name(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string make_token()
{
    std::random_device random;
    std::ostringstream out;
    for (int i = 0; i < 4; ++i)
        out << std::hex << std::setw(8) << std::setfill('0') << random();
    return out.str();
}

bool is_form_file_name(const std::string& name)
{
    static const std::regex allowed(R"(^[A-Za-z0-9][A-Za-z0-9 _.-]{0,99}$)");
    return std::regex_match(name, allowed) && name.find("..") == std::string::npos;
}

bool is_own_host(const std::string& host, int port)
{
    const std::string suffix = ":" + std::to_string(port);
    return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

bool is_own_origin(const std::string& origin, int port)
{
    const std::string prefix = "http://";
    return origin.starts_with(prefix) && is_own_host(origin.substr(prefix.size()), port);
}

nlohmann::json checked_command(const nlohmann::json& command, const WebSettings& settings)
{
    if (!command.is_object())
        return error_line(1001, "a command is an object with a string field \"cmd\"");
    // Any other command, also one whose "cmd" is no text, goes to the host, which answers it.
    const std::string cmd = command_name(command);
    if (cmd != "open" && cmd != "save")
        return command;
    const nlohmann::json& path = command.contains("path") ? command.at("path") : nlohmann::json();
    if (!path.is_string() || !is_form_file_name(path.get<std::string>()))
        return error_line(75, "a form file is a plain file name inside the form folder");
    // Saving may only make or replace form files, never the folder's other files.
    if (cmd == "save" && !path.get<std::string>().ends_with(form_file_suffix))
        return error_line(75, std::string("a form file's name ends in ") + form_file_suffix);
    nlohmann::json inside = command;
    inside["path"] = (settings.form_folder / path.get<std::string>()).string();
    return inside;
}

namespace {

// A mode command that succeeded switches the mode the page is told at its start.
void follow_mode(const nlohmann::json& command, WebSettings& settings)
{
    if (command_name(command) != "mode")
        return;
    const auto run = command.find("run");
    if (run != command.end() && run->is_boolean())
        settings.is_run_mode = run->get<bool>();
}

// Lines joined into a JSON array, as they are: the session's lines are JSON texts already.
void append_array(std::string& out, const std::vector<std::string>& lines)
{
    out += '[';
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += ',';
        out += lines[i];
    }
    out += ']';
}

// Runs the page's commands; commands the checks turn away get their error and are not run.
// Answers {"pending": [lines], "results": [[lines], ...]}, led by "id" for a batch answered on a
// stream.
std::string run_commands(const nlohmann::json& commands, WebSettings& settings, SessionBridge& bridge,
                         std::optional<uint64_t> id = std::nullopt)
{
    std::vector<nlohmann::json> checked;
    std::vector<std::string> lines;
    for (const nlohmann::json& command : commands) {
        checked.push_back(checked_command(command, settings));
        if (!checked.back().contains("error"))
            lines.push_back(checked.back().dump());
    }
    BatchAnswer answer = bridge.run(lines, AnswerTimeout);
    std::string out = id ? R"({"id":)" + std::to_string(*id) + R"(,"pending":)" : std::string(R"({"pending":)");
    append_array(out, answer.pending);
    out += R"(,"results":[)";
    size_t next = 0;
    for (size_t i = 0; i < checked.size(); ++i) {
        if (i > 0)
            out += ',';
        std::vector<std::string> result;
        if (checked[i].contains("error"))
            result.push_back(checked[i].dump());
        else if (next < answer.results.size())
            result = std::move(answer.results[next++]);
        else
            result.push_back(error_line(host_error::TimedOut, "the host did not answer within " +
                                                                  std::to_string(AnswerTimeout.count() / 1000) +
                                                                  " s; the command's late answer is dropped")
                                 .dump());
        if (result.back().starts_with(R"({"ok":)"))
            follow_mode(checked[i], settings);
        append_array(out, result);
    }
    return out + "]}";
}

struct Refusal {
    int status;
    std::string why;
};

// A batch's text read: {"commands": [...]} with no more commands than a request may carry.
std::optional<Refusal> read_batch(const std::string& text, nlohmann::json& batch)
{
    try {
        batch = read_json_text<nlohmann::json>(text);
    } catch (const JsonTextError& e) {
        return Refusal{400, std::string("the body is no JSON text: ") + e.what()};
    }
    if (!batch.is_object() || !batch.contains("commands") || !batch.at("commands").is_array())
        return Refusal{400, "the body is {\"commands\": [...]}"};
    if (batch.at("commands").size() > MaxCommandsPerRequest)
        return Refusal{413, "too many commands in one request"};
    return std::nullopt;
}

// A batch posted without a socket is answered in the response.
void handle_command(WebSettings& settings, SessionBridge& bridge, const httplib::Request& request,
                    httplib::Response& response)
{
    nlohmann::json batch;
    if (const auto refusal = read_batch(request.body, batch))
        return refuse(response, refusal->status, refusal->why);
    response.set_header("Cache-Control", "no-store");
    response.set_content(run_commands(batch.at("commands"), settings, bridge), JsonType);
}

}  // namespace

// A refusal is written by the writer that repairs ill-formed UTF-8, as the reason may quote what
// the peer sent.
std::string answer_socket_batch(const std::string& message, WebSettings& settings, SessionBridge& bridge)
{
    nlohmann::json batch;
    std::optional<Refusal> refusal = read_batch(message, batch);
    const auto id = batch.is_object() ? batch.find("id") : batch.end();
    const bool has_id = batch.is_object() && id != batch.end() && id->is_number_unsigned();
    if (!refusal && !has_id)
        refusal = Refusal{400, "a batch on the socket names itself: {\"id\": N, \"commands\": [...]}"};
    if (!refusal) {
        try {
            return run_commands(batch.at("commands"), settings, bridge, id->get<uint64_t>());
        } catch (const std::exception& e) {
            refusal = Refusal{500, std::string("the server failed to answer the batch: ") + e.what()};
        }
    }
    std::string answer;
    JsonWriter json(answer);
    json.begin_object();
    if (has_id) {
        json.key("id");
        json.number(id->get<uint64_t>());
    }
    json.key("refused");
    json.string(refusal->why);
    json.end_object();
    return answer;
}

namespace {

// The page's socket: its batches run in the order they come, each answered on it as soon as it
// ran, and the lines the host writes unasked go out between the answers as soon as they are
// written. A batch runs on the socket's own thread, so its answer takes no other thread's turn.
void serve_page_socket(WebSocket& socket, WebSettings& settings, SessionBridge& bridge, PageStreams& streams)
{
    const Wakeup wakeup;
    const std::shared_ptr<PageStreams::Stream> stream = streams.open([&wakeup] { wakeup.signal(); });
    std::string message;
    std::vector<std::string> unasked;
    for (bool is_open = true; is_open;) {
        switch (socket.next(message, wakeup)) {
        case WebSocket::Next::Message:
            is_open = socket.send(answer_socket_batch(message, settings, bridge));
            break;
        case WebSocket::Next::Woken:
            is_open = streams.take(*stream, unasked);
            for (const std::string& line : unasked)
                is_open = is_open && socket.send(line);
            if (!is_open && streams.is_closed())
                socket.close(CloseCode::GoingAway, "the server stops");
            else if (!is_open)
                socket.close(CloseCode::ReplacedByNewerPage, "replaced by a newer page");
            break;
        case WebSocket::Next::Ended:
            is_open = false;
            break;
        }
    }
    streams.forget(*stream);
}

// The socket's upgrade comes from this server's page: its own address, its Origin (a browser
// always sends one here), and the token among the protocols it offers, as the page's script
// cannot give this request a header of its own.
bool is_page_socket_request(const WebSettings& settings, const httplib::Request& request)
{
    return is_own_request(settings, request) && request.has_header("Origin") &&
           std::ranges::any_of(offered_protocols(request),
                               [&](std::string_view offered) { return constant_time_equal(std::string(offered), settings.token); });
}

// The API answers only the page of this run: its own address and the token.
template<typename Handler>
httplib::Server::Handler api(WebSettings& settings, Handler handler)
{
    return [&settings, handler](const httplib::Request& request, httplib::Response& response) {
        if (!is_page_request(settings, request))
            return refuse(response, 403, "refused: not this server's page");
        handler(request, response);
    };
}

}  // namespace

WebServer::SocketRoute page_socket(WebSettings& settings, SessionBridge& bridge, PageStreams& streams)
{
    return {SocketPath, SocketProtocol,
            [&settings](const httplib::Request& request) { return is_page_socket_request(settings, request); },
            [&settings, &bridge, &streams](WebSocket& socket) { serve_page_socket(socket, settings, bridge, streams); }};
}

void install_routes(httplib::Server& server, WebSettings& settings, SessionBridge& bridge, PageStreams& streams)
{
    bridge.send_unasked_to([&streams](const std::string& line) { return streams.send_to_all(R"({"lines":[)" + line + "]}"); });
    server.set_payload_max_length(MostRequestBytes);
    // Answers go out at once: waiting to fill packets costs a person's key press tens of ms.
    server.set_tcp_nodelay(true);
    server.Get("/api/session", api(settings, [&settings](const httplib::Request&, httplib::Response& response) {
        nlohmann::json session{{"form", settings.form_name}, {"run", settings.is_run_mode.load()},
                               {"files", form_files(settings.form_folder)}};
        response.set_content(session.dump(), JsonType);
    }));
    server.Get("/api/typeinfo", api(settings, [&settings](const httplib::Request&, httplib::Response& response) {
        response.set_content(settings.typeinfo.dump(), JsonType);
    }));
    server.Post("/api/command", api(settings, [&settings, &bridge](const httplib::Request& request, httplib::Response& response) {
        handle_command(settings, bridge, request, response);
    }));
    server.Get(R"(/.*)", [&settings](const httplib::Request& request, httplib::Response& response) {
        if (!is_own_request(settings, request))
            return refuse(response, 403, "refused: not this server's address");
        serve_page_file(settings, request, response);
    });
}

}  // namespace taviform
