// A request's way through the web server before and after its sockets: the limits it is read
// with, the refusals of what the HTTP and WebSocket rules forbid, and its answer by the routes.
// Nothing here touches a socket, so the fuzz targets take the same way.
#pragma once

#include <boost/beast/http.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviform {

class PageStreams;

namespace http = boost::beast::http;
using HttpRequest = http::request<http::string_body>;
using HttpResponse = http::response<http::string_body>;
using HttpRequestParser = http::request_parser<http::string_body>;

// A request body and a socket message hold at most this much.
inline constexpr size_t MostRequestBytes = 256 * 1024;

// What the server answers, and how. `answer` runs on a worker and may wait for the session; what
// it throws is answered 500 with the reason.
struct Routes {
    using RequestTest = std::function<bool(const HttpRequest&)>;

    // The page's socket: at `path`, a WebSocket upgrade that offers `protocol` and that `accepts`
    // takes is answered with that protocol alone. Each of its text messages is answered by
    // `answer_message` on a thread kept for the sockets; `streams` holds each socket's lines
    // written unasked, and ends a socket for a newer one or when the server stops.
    struct SocketRoute {
        std::string path;
        std::string protocol;
        RequestTest accepts;
        std::function<std::string(const std::string&)> answer_message;
        PageStreams* streams = nullptr;
    };

    std::function<HttpResponse(const HttpRequest&)> answer;
    // Whether a request comes from the page: its connection is then never given up for another.
    RequestTest is_page_request;
    SocketRoute socket;
};

// A response of plain text, "why" and a line end, kept alive as the request asks.
HttpResponse text_response(const HttpRequest& request, http::status status, const std::string& why);

// The parser of one request, with the server's limits on its head and body.
void limit(HttpRequestParser& parser);

// A request the parser could not read: 413 past a limit, 400 otherwise; its connection closes.
HttpResponse unreadable_request(boost::beast::error_code error);

// The refusal of a request read whole, before any route runs: a head the HTTP rules forbid (no
// Host, or two; two of a header that names one thing), and at the socket's path an upgrade
// that is not the page's own. Nothing when the request goes on to the routes or to its upgrade.
std::optional<HttpResponse> refusal(const HttpRequest& request, const Routes& routes);

// Whether the request is the socket's upgrade, which the connection takes up once `refusal`
// found nothing wrong with it.
bool is_socket_request(const HttpRequest& request, const Routes& routes);

// The routes' answer, or 500 with the reason when they throw; kept alive as the request asks.
HttpResponse answer_caught(const Routes& routes, const HttpRequest& request);

// The protocols a WebSocket upgrade request offers, in its order.
std::vector<std::string_view> offered_protocols(const HttpRequest& request);

// Whether a Sec-WebSocket-Key is what a client sends: 16 bytes in base64.
bool is_handshake_key(std::string_view key);

// The value of the query parameter `name` in a request target ("/?token=..."), if it is there.
std::optional<std::string> query_value(std::string_view target, std::string_view name);

// The target without its query.
std::string_view target_path(std::string_view target);

}  // namespace taviform
