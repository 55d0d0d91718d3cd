// The web server's rules for a request: limits, the refusals the RFCs ask for, the handshake's
// checks and the routes' answer.
#include "host/serve_request.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace taviform {

namespace {

// A head holds at most this much: a browser's, cookies included, takes a few hundred bytes.
constexpr size_t MostHeadBytes = 16 * 1024;

// Headers that name one thing: two of them leave it open which one counts.
constexpr std::string_view SingleHeaders[] = {"Host", "Origin", "Sec-WebSocket-Key", "Sec-WebSocket-Version",
                                              "X-Taviform-Token"};

// The items of a header's comma-separated list, without their blanks.
std::vector<std::string_view> list_items(std::string_view value)
{
    // Works on views into the header's text, so the items are valid only as long as the request
    // that holds it. For " a ,, b" it gives "a" and "b": the blank item between the commas is
    // dropped.
    std::vector<std::string_view> items;
    while (!value.empty()) {
        const size_t comma = value.find(',');
        std::string_view item = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        // For an item of blanks alone the search gives npos, and the min turns that into removing
        // the whole item. On the empty rest the next line's npos + 1 wraps to 0, so the item stays
        // empty and is skipped.
        item.remove_prefix(std::min(item.find_first_not_of(" \t"), item.size()));
        item = item.substr(0, item.find_last_not_of(" \t") + 1);
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Whether a header's list holds the token, in any case ("keep-alive, Upgrade").
bool lists_token(std::string_view value, std::string_view token)
{
    return std::ranges::any_of(list_items(value), [token](std::string_view item) { return equals_ignoring_case(item, token); });
}

// A missing header and an empty one both come back as empty text. Of a repeated header this is the
// first, which is why refusal() turns away repeats of those that must be single.
std::string_view header(const HttpRequest& request, std::string_view name)
{
    const auto found = request.find(name);
    return found == request.end() ? std::string_view() : found->value();
}

bool is_base64_digit(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/';
}

// The digit's value, 0 to 15, or -1 for any other character, which percent_decoded takes as "no
// escape here".
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percent_decoded(std::string_view text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, "A", while a cut-off
        // "%4" or a malformed "%zz" is kept as it stands. Decoded characters are not looked at
        // again, so "%2B" gives a plus sign and not a blank.
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

// The WebSocket handshake (RFC 6455 §4.2.1): an HTTP/1.1 GET upgrading to version 13 with a
// key, offering the route's protocol, from a request the route accepts.
std::optional<HttpResponse> refused_upgrade(const HttpRequest& request, const Routes::SocketRoute& route)
{
    // Beast writes the version as major * 10 + minor, so 11 is HTTP/1.1.
    if (request.method() != http::verb::get || request.version() != 11)
        return text_response(request, http::status::bad_request, "a WebSocket upgrade is an HTTP/1.1 GET");
    if (!lists_token(header(request, "Upgrade"), "websocket") || !lists_token(header(request, "Connection"), "upgrade")) {
        HttpResponse refused = text_response(request, http::status::upgrade_required, "this address is a WebSocket");
        // A 426 answer has to name the protocol to upgrade to.
        refused.set(http::field::upgrade, "websocket");
        return refused;
    }
    if (header(request, "Sec-WebSocket-Version") != "13") {
        HttpResponse refused = text_response(request, http::status::upgrade_required, "the WebSocket version spoken here is 13");
        // Tells a client of another version which one to retry with.
        refused.set(http::field::sec_websocket_version, "13");
        return refused;
    }
    if (!is_handshake_key(header(request, "Sec-WebSocket-Key")))
        return text_response(request, http::status::bad_request, "a WebSocket upgrade carries a key of 16 bytes in base64");
    if (std::ranges::count(offered_protocols(request), std::string_view(route.protocol)) == 0)
        return text_response(request, http::status::bad_request, "the WebSocket protocol spoken here is " + route.protocol);
    // The route's own check comes last, so it sees only well-formed handshakes.
    if (!route.accepts(request))
        return text_response(request, http::status::forbidden, "refused: not this server's page");
    return std::nullopt;
}

}  // namespace

HttpResponse text_response(const HttpRequest& request, http::status status, const std::string& why)
{
    // The body must be set before prepare_payload, which derives Content-Length from it.
    HttpResponse response{status, 11};
    response.set(http::field::content_type, "text/plain");
    response.body() = why + "\n";
    response.keep_alive(request.keep_alive());
    response.prepare_payload();
    return response;
}

// To be called before the parser reads: going over either limit then ends the read with an error
// that unreadable_request answers with 413.
void limit(HttpRequestParser& parser)
{
    parser.header_limit(MostHeadBytes);
    parser.body_limit(MostRequestBytes);
}

HttpResponse unreadable_request(boost::beast::error_code error)
{
    const bool is_too_large = error == http::error::body_limit || error == http::error::header_limit ||
                              error == http::error::buffer_overflow;
    // No parsed request exists to answer, so an empty one stands in for it. Its keep-alive is off,
    // which text_response copies: after a failed read it is unknown where a next request would
    // start.
    HttpRequest closing;
    closing.keep_alive(false);
    return is_too_large ? text_response(closing, http::status::payload_too_large, "the request is larger than this server takes")
                        : text_response(closing, http::status::bad_request, "the request cannot be read: " + error.message());
}

// Empty when the request may go on. For the socket's path that means the handshake has passed too;
// a plain GET there is answered 426.
std::optional<HttpResponse> refusal(const HttpRequest& request, const Routes& routes)
{
    // HTTP/1.0 requests may come without a Host.
    if (request.version() >= 11 && request.count(http::field::host) == 0)
        return text_response(request, http::status::bad_request, "an HTTP/1.1 request names its Host");
    for (const std::string_view name : SingleHeaders)
        if (request.count(name) > 1)
            return text_response(request, http::status::bad_request, "a request carries one " + std::string(name) + " header");
    if (target_path(request.target()) == routes.socket.path)
        return refused_upgrade(request, routes.socket);
    return std::nullopt;
}

bool is_socket_request(const HttpRequest& request, const Routes& routes)
{
    return target_path(request.target()) == routes.socket.path;
}

// Sets keep-alive and length itself, so the routes' answer need not. An exception drops the
// unfinished response, and a 500 is built afresh.
HttpResponse answer_caught(const Routes& routes, const HttpRequest& request)
{
    // Stays "unknown" when what was thrown is no std::exception.
    std::string what = "unknown";
    try {
        HttpResponse response = routes.answer(request);
        response.keep_alive(request.keep_alive());
        response.prepare_payload();
        return response;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    return text_response(request, http::status::internal_server_error, "the server failed to answer the request: " + what);
}

// The offers may be spread over several header lines, which count as one list in their order. The
// views point into the request and must not outlive it.
std::vector<std::string_view> offered_protocols(const HttpRequest& request)
{
    std::vector<std::string_view> protocols;
    const auto [from, to] = request.equal_range(http::field::sec_websocket_protocol);
    for (auto field = from; field != to; ++field)
        std::ranges::copy(list_items(field->value()), std::back_inserter(protocols));
    return protocols;
}

bool is_handshake_key(std::string_view key)
{
    // 16 bytes make 22 base64 digits and two "=" of padding, 24 characters. The size is tested
    // first, so that end() - 2 lies within the key.
    return key.size() == 24 && key.ends_with("==") && std::all_of(key.begin(), key.end() - 2, is_base64_digit);
}

// The first pair with the name wins. In "/?a=1&b", "a" gives "1", "b" gives empty text and "c"
// gives nullopt.
std::optional<std::string> query_value(std::string_view target, std::string_view name)
{
    const size_t question = target.find('?');
    if (question == std::string_view::npos)
        return std::nullopt;
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        // The last pair has no "&" after it, so end + 1 would pass the end of the query; the min
        // stops there and the loop ends.
        query.remove_prefix(std::min(end + 1, query.size()));
        // Split before decoding, so an encoded "&" or "=" stays part of the value.
        const size_t equals = pair.find('=');
        if (percent_decoded(pair.substr(0, equals)) == name)
            return equals == std::string_view::npos ? std::string() : percent_decoded(pair.substr(equals + 1));
    }
    return std::nullopt;
}

std::string_view target_path(std::string_view target)
{
    // Without a "?" the find gives npos and the whole target is the path. Nothing is decoded, so a
    // percent-encoded spelling of the socket's path does not match it.
    return target.substr(0, target.find('?'));
}

}  // namespace taviform
