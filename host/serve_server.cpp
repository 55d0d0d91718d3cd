// The web server's own connection handling: admission on the accept thread, the keep-alive loop
// on a worker, a stream whose reads keep to the request's deadline, and the socket upgrade.
#include "host/serve_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <iterator>

#include "host/web_socket.h"

namespace taviform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often an idle connection looks whether the server stops.
constexpr milliseconds StopLook{100};

// Whether the request just served on this thread's connection upgraded it to a socket: the
// socket route answers the upgrade, and the connection, served on the same thread, takes it up.
thread_local bool t_is_upgraded = false;

// poll(2) on one socket for at most `wait`, again after a signal; > 0 when ready.
int poll_socket(int socket, short events, milliseconds wait)
{
    pollfd polled{socket, events, 0};
    const auto until = Clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::ceil<milliseconds>(until - Clock::now());
        const int ready = ::poll(&polled, 1, static_cast<int>(std::max<milliseconds::rep>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}

void socket_address(int socket, bool is_peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int got = is_peer ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                            : ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ip.clear();
    port = 0;
    if (got != 0)
        return;
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size());
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size());
        port = ntohs(v6.sin6_port);
    }
    ip = text.data();
}

// A connection's stream: buffered reads that wait no longer than the read timeout for the next
// bytes and never beyond the current request's deadline, and writes with their own timeout.
// While it waits for the client, the table knows, so that a newcomer may take its place.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int socket, ConnectionTable& table, const ConnectionLimits& limits)
        : m_socket(socket), m_table(table), m_limits(limits)
    {
    }

    // Waits up to the keep-alive time for a request's first bytes, ending the wait early when the
    // server stops; the request's deadline runs from then.
    template<typename Stopping>
    bool wait_for_request(Stopping is_stopping)
    {
        const auto until = Clock::now() + m_limits.keep_alive;
        while (!has_buffered()) {
            const auto left = std::chrono::ceil<milliseconds>(until - Clock::now());
            if (wait_readable(std::min(left, StopLook)))
                break;
            if (is_stopping() || left <= StopLook)
                return false;
        }
        m_deadline = Clock::now() + m_limits.request_deadline;
        m_table.start_request(m_socket);
        return true;
    }

    bool is_readable() const override { return has_buffered() || wait_readable(time_left()); }

    bool is_writable() const override
    {
        return poll_socket(m_socket, POLLOUT, m_limits.write_timeout) > 0 && is_peer_open();
    }

    ssize_t read(char* out, size_t size) override
    {
        if (!has_buffered()) {
            if (!wait_readable(time_left()))
                return -1;
            const ssize_t received = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
            if (received <= 0)
                return received;
            m_begin = 0;
            m_end = static_cast<size_t>(received);
        }
        const size_t taken = std::min(size, m_end - m_begin);
        std::memcpy(out, m_buffer.data() + m_begin, taken);
        m_begin += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* data, size_t size) override
    {
        if (!is_writable())
            return -1;
        return ::send(m_socket, data, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { socket_address(m_socket, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { socket_address(m_socket, false, ip, port); }
    socket_t socket() const override { return m_socket; }

    // The bytes read but not yet taken: after an upgrade, the socket's first.
    std::string take_buffered()
    {
        std::string rest(m_buffer.data() + m_begin, m_end - m_begin);
        m_begin = m_end;
        return rest;
    }

private:
    bool has_buffered() const { return m_begin < m_end; }

    milliseconds time_left() const
    {
        const auto left = std::chrono::ceil<milliseconds>(m_deadline - Clock::now());
        return std::clamp(left, milliseconds(0), m_limits.read_timeout);
    }

    bool wait_readable(milliseconds wait) const
    {
        if (wait <= milliseconds(0))
            return false;
        m_table.set_waiting(m_socket, true);
        const int ready = poll_socket(m_socket, POLLIN, wait);
        m_table.set_waiting(m_socket, false);
        return ready > 0;
    }

    // A peer that closed its side makes the socket readable with nothing to read.
    bool is_peer_open() const
    {
        if (poll_socket(m_socket, POLLIN, milliseconds(0)) <= 0)
            return true;
        char next = 0;
        return ::recv(m_socket, &next, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    int m_socket;
    ConnectionTable& m_table;
    const ConnectionLimits& m_limits;
    Clock::time_point m_deadline = Clock::now();
    std::array<char, 16 * 1024> m_buffer{};
    size_t m_begin = 0;
    size_t m_end = 0;
};

// The accept loop's queue: each socket is admitted at once, on the accept thread, and only an
// admitted one goes to the workers, so a refused client never waits for a thread.
class AdmissionQueue : public httplib::TaskQueue {
public:
    explicit AdmissionQueue(size_t threads) : m_workers(threads) {}

    void enqueue(std::function<void()> admit) override { admit(); }
    void shutdown() override { m_workers.shutdown(); }

    httplib::ThreadPool& workers() { return m_workers; }

private:
    httplib::ThreadPool m_workers;
};

// The items of a header's comma-separated list, without their blanks.
std::vector<std::string_view> list_items(std::string_view value)
{
    std::vector<std::string_view> items;
    while (!value.empty()) {
        const size_t comma = value.find(',');
        std::string_view item = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
        item = item.substr(0, item.find_last_not_of(' ') + 1);
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

// Whether a header's list holds the token, in any case ("keep-alive, Upgrade").
bool lists_token(const std::string& value, std::string_view token)
{
    return std::ranges::any_of(list_items(value), [token](std::string_view item) {
        return std::ranges::equal(item, token, [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    });
}

void refuse_request(httplib::Response& response, int status, const std::string& why)
{
    response.status = status;
    response.set_content(why + "\n", "text/plain");
}

void refuse(int socket)
{
    static constexpr char busy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    static_cast<void>(::send(socket, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT));
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

}  // namespace

std::vector<std::string_view> offered_protocols(const httplib::Request& request)
{
    std::vector<std::string_view> protocols;
    const auto [from, to] = request.headers.equal_range("Sec-WebSocket-Protocol");
    for (auto header = from; header != to; ++header)
        std::ranges::copy(list_items(header->second), std::back_inserter(protocols));
    return protocols;
}

WebServer::WebServer(RequestTest is_page_request, SocketRoute socket_route, ConnectionLimits limits)
    : m_is_page_request(std::move(is_page_request)),
      m_socket_route(std::move(socket_route)),
      m_limits(limits),
      m_table(m_limits)
{
    new_task_queue = [this] {
        // A socket holds its thread while it is open: those threads come on top of the others.
        auto* queue = new AdmissionQueue(m_limits.threads + m_limits.page_sockets);
        m_workers = &queue->workers();
        return queue;
    };
    Get(m_socket_route.path, [this](const httplib::Request& request, httplib::Response& response) {
        upgrade(request, response);
    });
    // A handler that throws answers its request with 500; the connection goes on.
    set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr thrown) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        refuse_request(response, 500, "the server failed to answer the request: " + what);
    });
    // The library gives every response a length and keep-alive terms; an upgrade's has neither.
    set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == 101) {
            response.headers.erase("Content-Length");
            response.headers.erase("Keep-Alive");
        }
    });
}

// The WebSocket handshake: an upgrade of version 13 with a key, offering the route's protocol,
// from a request the route accepts.
void WebServer::upgrade(const httplib::Request& request, httplib::Response& response)
{
    if (!lists_token(request.get_header_value("Upgrade"), "websocket") ||
        !lists_token(request.get_header_value("Connection"), "upgrade")) {
        response.set_header("Upgrade", "websocket");
        return refuse_request(response, 426, "this address is a WebSocket");
    }
    if (request.get_header_value("Sec-WebSocket-Version") != "13") {
        response.set_header("Sec-WebSocket-Version", "13");
        return refuse_request(response, 426, "the WebSocket version spoken here is 13");
    }
    const std::string key = request.get_header_value("Sec-WebSocket-Key");
    if (!is_handshake_key(key))
        return refuse_request(response, 400, "a WebSocket upgrade carries a key of 16 bytes in base64");
    if (std::ranges::count(offered_protocols(request), std::string_view(m_socket_route.protocol)) == 0)
        return refuse_request(response, 400, "the WebSocket protocol spoken here is " + m_socket_route.protocol);
    if (!m_socket_route.accepts(request))
        return refuse_request(response, 403, "refused: not this server's page");
    response.status = 101;
    response.set_header("Upgrade", "websocket");
    response.set_header("Connection", "Upgrade");
    response.set_header("Sec-WebSocket-Accept", accept_key(key));
    response.set_header("Sec-WebSocket-Protocol", m_socket_route.protocol);
    t_is_upgraded = true;
}

bool WebServer::process_and_close_socket(socket_t socket)
{
    std::string address;
    int port = 0;
    socket_address(socket, true, address, port);
    if (!m_table.admit(socket, address)) {
        refuse(socket);
        return false;
    }
    m_workers->enqueue([this, socket] { serve_connection(socket); });
    return true;
}

// Keep-alive as the library does it, with this server's stream: up to the library's count of
// requests per connection while the server runs; a connection upgraded to the page's socket
// then serves the socket until it ends. What the connection's work throws past the answers that
// catch it ends this connection only: the thread goes on to the next.
void WebServer::serve_connection(socket_t socket)
{
    try {
        serve_requests(socket);
    } catch (...) {
        // The connection is closed below; its peer sees it end.
    }
    m_table.remove(socket);
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void WebServer::serve_requests(socket_t socket)
{
    DeadlineStream stream(socket, m_table, m_limits);
    const auto look_at = [this, socket](httplib::Request& request) {
        if (m_is_page_request(request))
            m_table.mark_page(socket);
    };
    const auto is_stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
    t_is_upgraded = false;
    for (size_t left = keep_alive_max_count_; left > 0 && !is_stopping() && !t_is_upgraded; --left) {
        if (!stream.wait_for_request(is_stopping))
            break;
        bool is_closed = false;
        if (!process_request(stream, left == 1, is_closed, look_at) || is_closed)
            break;
    }
    if (t_is_upgraded) {
        m_table.mark_page(socket);
        WebSocket web_socket(socket, stream.take_buffered(), m_limits, payload_max_length_, is_stopping);
        m_socket_route.session(web_socket);
    }
}

}  // namespace taviform
