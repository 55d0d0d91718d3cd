// Fuzzes the web server's handling of a request behind its sockets: the Host, Origin and token
// checks, static file names, the body's JSON and batch limits, each command's check and the
// answer put together from what the session wrote. A stand-in session answers every command
// line. Each request must get one HTTP response, and an answered batch one JSON object with a
// result per command, each ending in an answer line.
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "serve_harness.h"

namespace {

using namespace taviform::fuzz;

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
    ServeHarness& harness = ServeHarness::instance();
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
        check_batch_answer(nlohmann::json::parse(response.substr(head_end + 4), nullptr, false), commands);
    }
    return 0;
}
