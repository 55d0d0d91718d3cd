// The web server of `taviform serve`: static page files, the JSON API, the page's socket and
// their checks.
#include "host/serve_http.h"

#include <algorithm>
#include <iomanip>
#include <optional>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "common/safe_file.h"
#include "host/protocol/request.h"
#include "host/serve_bridge.h"
#include "host/serve_streams.h"
#include "platform/container/json_text.h"

namespace taviform {
namespace {

constexpr size_t MaxCommandsPerRequest = 200;
constexpr const char* SocketPath = "/api/socket";
constexpr const char* SocketProtocol = "taviform";
// The API's JSON goes uncompressed: compressing a snapshot would cost more than a hundred
// milliseconds a request on the loopback.
constexpr const char* JsonType = "application/json; charset=utf-8";
constexpr std::chrono::milliseconds AnswerTimeout{15000};

nlohmann::json error_line(int number, const std::string& description)
{
    return {{"error", {{"number", number}, {"description", description}}}};
}

HttpResponse content(http::status status, std::string body, const char* type)
{
    HttpResponse response{status, 11};
    response.set(http::field::content_type, type);
    response.body() = std::move(body);
    return response;
}

std::string header(const HttpRequest& request, std::string_view name)
{
    return std::string(request[name]);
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
// is sent on to the plain address, so that the secret stays out of its history. Nothing when the
// request may have the page; the answer otherwise.
std::optional<HttpResponse> refused_page(const WebSettings& settings, const HttpRequest& request)
{
    if (const auto token = query_value(request.target(), "token")) {
        if (!constant_time_equal(*token, settings.token))
            return text_response(request, http::status::forbidden, "refused: the address's token is not this server's");
        HttpResponse response = content(http::status::see_other, "", "text/plain");
        response.set(http::field::location, "/");
        response.set(http::field::set_cookie, session_cookie_name(settings) + "=" + settings.token +
                                                  "; Path=/; HttpOnly; SameSite=Strict");
        response.set(http::field::cache_control, "no-store");
        return response;
    }
    const auto cookie = cookie_value(request[http::field::cookie], session_cookie_name(settings));
    if (cookie && constant_time_equal(*cookie, settings.token))
        return std::nullopt;
    std::string why = "refused: open the address that taviform serve printed when it started (http://127.0.0.1:" +
                      std::to_string(settings.port) + "/?token=...)";
    if (settings.address_file)
        why += "; it is also in " + settings.address_file->string() + ", which only the user who started it can read";
    return text_response(request, http::status::forbidden, why);
}

// A static file: only plain relative names under the page folder, never a way out of it.
HttpResponse page_file(const WebSettings& settings, const HttpRequest& request)
{
    static const std::regex plain_path(R"(^/(?:[A-Za-z0-9_-]+/)*[A-Za-z0-9_-]+\.(?:html|js|css|png)$)");
    const std::string_view path = target_path(request.target());
    const std::string wanted = path == "/" ? "/index.html" : std::string(path);
    if (!std::regex_match(wanted, plain_path))
        return text_response(request, http::status::not_found, "not found");
    if (wanted == "/index.html")
        if (auto refused = refused_page(settings, request))
            return std::move(*refused);
    const std::filesystem::path file = settings.page_folder / wanted.substr(1);
    std::string text;
    if (!read_file(file, text))
        return text_response(request, http::status::not_found, "not found");
    if (wanted == "/index.html") {
        const std::string marker = "{{TOKEN}}";
        if (const size_t at = text.find(marker); at != std::string::npos)
            text.replace(at, marker.size(), settings.token);
    }
    HttpResponse response = content(http::status::ok, std::move(text), content_type(file).c_str());
    response.set(http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
    // Isolated from other sites, the page may share memory with the worker of its socket.
    response.set("Cross-Origin-Opener-Policy", "same-origin");
    response.set("Cross-Origin-Embedder-Policy", "require-corp");
    return response;
}

// The "cmd" of a command object; empty when it has none or it is no text.
std::string command_name(const nlohmann::json& command)
{
    const auto cmd = command.find("cmd");
    return cmd != command.end() && cmd->is_string() ? cmd->get<std::string>() : std::string();
}

// Every request: the Host must be this server (no other name resolving here may reach it), and
// an Origin, when sent, this server's page.
bool is_own_request(const WebSettings& settings, const HttpRequest& request)
{
    if (!is_own_host(header(request, "Host"), settings.port))
        return false;
    return request.count("Origin") == 0 || is_own_origin(header(request, "Origin"), settings.port);
}

bool has_token(const WebSettings& settings, const HttpRequest& request)
{
    return constant_time_equal(header(request, "X-Taviform-Token"), settings.token);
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

bool is_page_request(const WebSettings& settings, const HttpRequest& request)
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
// socket. Throws AnswerTooLarge past MostAnswerBytes, with the commands run.
struct AnswerTooLarge : std::runtime_error {
    AnswerTooLarge()
        : std::runtime_error("the batch's answer passed " + std::to_string(MostAnswerBytes >> 20) +
                             " MiB and is dropped (its commands ran): ask for less in one batch")
    {
    }
};

std::string run_commands(const nlohmann::json& commands, WebSettings& settings, SessionBridge& bridge,
                         SessionBridge::Turn turn, std::optional<uint64_t> id = std::nullopt)
{
    std::vector<nlohmann::json> checked;
    std::vector<nlohmann::ordered_json> runs;
    for (const nlohmann::json& command : commands) {
        checked.push_back(checked_command(command, settings));
        if (!checked.back().contains("error"))
            runs.emplace_back(checked.back());
    }
    BatchAnswer answer = bridge.run(runs, AnswerTimeout, turn);
    if (answer.is_too_large)
        throw AnswerTooLarge();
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
        if (out.size() > MostAnswerBytes)
            throw AnswerTooLarge();
    }
    return out + "]}";
}

struct Refusal {
    http::status status;
    std::string why;
};

// A batch's text read: {"commands": [...]} with no more commands than a request may carry.
std::optional<Refusal> read_batch(const std::string& text, nlohmann::json& batch)
{
    try {
        batch = read_json_text<nlohmann::json>(text);
    } catch (const JsonTextError& e) {
        return Refusal{http::status::bad_request, std::string("the body is no JSON text: ") + e.what()};
    }
    if (!batch.is_object() || !batch.contains("commands") || !batch.at("commands").is_array())
        return Refusal{http::status::bad_request, "the body is {\"commands\": [...]}"};
    if (batch.at("commands").size() > MaxCommandsPerRequest)
        return Refusal{http::status::payload_too_large, "too many commands in one request"};
    return std::nullopt;
}

// A batch posted without a socket is answered in the response.
HttpResponse posted_batch(WebSettings& settings, SessionBridge& bridge, const HttpRequest& request)
{
    nlohmann::json batch;
    if (const auto refusal = read_batch(request.body(), batch))
        return text_response(request, refusal->status, refusal->why);
    try {
        HttpResponse response = content(http::status::ok, run_commands(batch.at("commands"), settings, bridge, SessionBridge::Turn::Other), JsonType);
        response.set(http::field::cache_control, "no-store");
        return response;
    } catch (const AnswerTooLarge& e) {
        return text_response(request, http::status::insufficient_storage, e.what());
    }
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
        refusal = Refusal{http::status::bad_request, "a batch on the socket names itself: {\"id\": N, \"commands\": [...]}"};
    if (!refusal) {
        try {
            return run_commands(batch.at("commands"), settings, bridge, SessionBridge::Turn::Page, id->get<uint64_t>());
        } catch (const AnswerTooLarge& e) {
            refusal = Refusal{http::status::insufficient_storage, e.what()};
        } catch (const std::exception& e) {
            refusal = Refusal{http::status::internal_server_error, std::string("the server failed to answer the batch: ") + e.what()};
        }
    }
    nlohmann::ordered_json answer;
    if (has_id)
        answer["id"] = id->get<uint64_t>();
    answer["refused"] = refusal->why;
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// The socket's upgrade comes from this server's page: its own address, its Origin (a browser
// always sends one here), and the token among the protocols it offers, as the page's script
// cannot give this request a header of its own.
bool is_page_socket_request(const WebSettings& settings, const HttpRequest& request)
{
    return is_own_request(settings, request) && request.count("Origin") > 0 &&
           std::ranges::any_of(offered_protocols(request),
                               [&](std::string_view offered) { return constant_time_equal(std::string(offered), settings.token); });
}

HttpResponse session_state(const WebSettings& settings)
{
    const nlohmann::json session{{"form", settings.form_name}, {"run", settings.is_run_mode.load()},
                                 {"files", form_files(settings.form_folder)}};
    return content(http::status::ok, session.dump(), JsonType);
}

// The API answers only the page of this run: its own address and the token. Every other GET is
// one of the page's files, from its own address.
HttpResponse answer_request(WebSettings& settings, SessionBridge& bridge, const HttpRequest& request)
{
    const std::string_view path = target_path(request.target());
    const bool is_get = request.method() == http::verb::get;
    if (path.starts_with("/api/")) {
        if (!is_page_request(settings, request))
            return text_response(request, http::status::forbidden, "refused: not this server's page");
        if (is_get && path == "/api/session")
            return session_state(settings);
        if (is_get && path == "/api/typeinfo")
            return content(http::status::ok, settings.typeinfo.dump(), JsonType);
        if (request.method() == http::verb::post && path == "/api/command")
            return posted_batch(settings, bridge, request);
        return text_response(request, http::status::not_found, "not found");
    }
    if (!is_get)
        return text_response(request, http::status::not_found, "not found");
    if (!is_own_request(settings, request))
        return text_response(request, http::status::forbidden, "refused: not this server's address");
    return page_file(settings, request);
}

}  // namespace

Routes web_routes(WebSettings& settings, SessionBridge& bridge, PageStreams& streams)
{
    bridge.send_unasked_to([&streams](const std::string& line) { return streams.send_to_all(R"({"lines":[)" + line + "]}"); });
    Routes routes;
    routes.answer = [&settings, &bridge](const HttpRequest& request) { return answer_request(settings, bridge, request); };
    routes.is_page_request = [&settings](const HttpRequest& request) { return is_page_request(settings, request); };
    routes.socket = {SocketPath, SocketProtocol,
                     [&settings](const HttpRequest& request) { return is_page_socket_request(settings, request); },
                     [&settings, &bridge](const std::string& message) { return answer_socket_batch(message, settings, bridge); },
                     &streams};
    return routes;
}

}  // namespace taviform
