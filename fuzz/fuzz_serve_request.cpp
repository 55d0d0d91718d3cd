// Fuzzes the web server's handling of a request behind its sockets: the reading of its bytes with
// the server's limits, the refusals of heads the HTTP rules forbid, the Host, Origin and token
// checks, static file names, the body's JSON and batch limits, each command's check and the
// answer put together from what the session wrote. A stand-in session answers every command
// line. Each request must get one HTTP response, and an answered batch one JSON object with a
// result per command, each ending in an answer line.
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "serve_harness.h"

namespace {

using namespace taviform::fuzz;
using namespace taviform;

// One request's bytes read as the server reads them, with its limits, and answered as it answers
// them: a refusal, else the routes' answer (an upgrade the checks let through is the socket's and
// has no answer here).
std::string respond(std::string_view bytes)
{
    HttpRequestParser parser;
    limit(parser);
    parser.eager(true);
    boost::beast::error_code error;
    size_t taken = 0;
    while (!error && taken < bytes.size() && !parser.is_done())
        taken += parser.put(boost::asio::buffer(bytes.data() + taken, bytes.size() - taken), error);
    if (!error && !parser.is_done())
        parser.put_eof(error);
    if (!parser.is_done() && !error)
        return "";
    HttpResponse response;
    if (error) {
        response = unreadable_request(error);
    } else {
        const HttpRequest request = parser.release();
        ServeHarness& harness = ServeHarness::instance();
        if (auto refused = refusal(request, harness.routes))
            response = std::move(*refused);
        else if (is_socket_request(request, harness.routes))
            return "";
        else
            response = answer_caught(harness.routes, request);
    }
    std::ostringstream out;
    out << response;
    return out.str();
}

// A request the checks let through: the page's own POST of the body.
std::string page_post(std::string_view body)
{
    return "POST /api/command HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(Port) +
           "\r\nOrigin: http://127.0.0.1:" + std::to_string(Port) + "\r\nX-Taviform-Token: " + Token +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body);
}

}  // namespace

// The first byte chooses: even, the rest is the body of the page's POST; odd, the rest is a
// whole request as a client may send it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ServeHarness::instance();
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool is_page_post = (data[0] & 1) == 0;
    const std::string request = is_page_post ? page_post(rest) : std::string(rest);
    const std::string response = respond(request);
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
        check_batch_answer(nlohmann::json::parse(response.substr(head_end + 4), nullptr, false), commands);
    }
    return 0;
}
