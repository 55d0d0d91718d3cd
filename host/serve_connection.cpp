// A connection's keep-alive loop: wait for a request's first bytes, read it whole within its
// deadline, answer it on a worker, write the answer within its time, and again.
#include "host/serve_connection.h"

#include <sys/socket.h>

#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <memory>
#include <optional>

#include "host/serve_socket.h"

namespace taviform {

namespace {

namespace beast = boost::beast;
using boost::system::error_code;

// A connection refused at once: it is told so without waiting for it to read.
void refuse(asio::ip::tcp::socket& socket)
{
    static constexpr char busy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    static_cast<void>(::send(socket.native_handle(), busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT));
    error_code ignored;
    socket.close(ignored);
}

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(ServerParts& parts, asio::ip::tcp::socket socket) : m_parts(parts), m_stream(std::move(socket)) {}

    ~HttpConnection() { m_parts.table.remove(m_number); }

    void start(uint64_t number)
    {
        m_number = number;
        wait_for_request();
    }

    asio::ip::tcp::socket& socket() { return m_stream.socket(); }

    // Another thread ends the connection: on its strand, its socket closes and its reads end,
    // unless the page's socket has taken it over meanwhile.
    ConnectionTable::Drop drop()
    {
        return [weak = weak_from_this(), executor = m_stream.get_executor()] {
            asio::post(executor, [weak] {
                if (const auto self = weak.lock(); self && !self->m_is_socket)
                    self->m_stream.close();
            });
        };
    }

private:
    // An idle connection closes after the keep-alive time; a request's deadline runs from its
    // first bytes.
    void wait_for_request()
    {
        m_parts.table.set_waiting(m_number, true);
        if (m_buffer.size() > 0)
            return read_request();
        m_stream.expires_after(m_parts.limits.keep_alive);
        m_stream.async_read_some(m_buffer.prepare(4096), [self = shared_from_this()](error_code error, size_t bytes) {
            if (error)
                return;
            self->m_buffer.commit(bytes);
            self->read_request();
        });
    }

    void read_request()
    {
        m_parts.table.start_request(m_number);
        m_stream.expires_after(m_parts.limits.request_deadline);
        m_parser.emplace();
        limit(*m_parser);
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](error_code error, size_t) { self->take_request(error); });
    }

    void take_request(error_code error)
    {
        m_parts.table.set_waiting(m_number, false);
        if (error == http::error::end_of_stream || error == beast::error::timeout || error == asio::error::operation_aborted)
            return;
        if (error)
            return write(unreadable_request(error));
        HttpRequest request = m_parser->release();
        if (m_parts.routes.is_page_request(request))
            m_parts.table.mark_page(m_number);
        if (auto refused = refusal(request, m_parts.routes))
            return write(std::move(*refused));
        if (is_socket_request(request, m_parts.routes))
            return upgrade(std::move(request));
        m_stream.expires_never();
        // What escapes the answer (no memory even for the 500) ends the connection, not the worker.
        asio::post(m_parts.workers, [self = shared_from_this(), request = std::move(request)] {
            try {
                HttpResponse response = answer_caught(self->m_parts.routes, request);
                asio::post(self->m_stream.get_executor(),
                           [self, response = std::move(response)]() mutable { self->write(std::move(response)); });
            } catch (...) {
            }
        });
    }

    void write(HttpResponse response)
    {
        m_response = std::move(response);
        m_stream.expires_after(m_parts.limits.write_timeout);
        http::async_write(m_stream, *m_response, [self = shared_from_this()](error_code error, size_t) {
            if (error)
                return;
            if (self->m_response->keep_alive())
                return self->wait_for_request();
            self->linger();
        });
    }

    // A connection that closes after its answer first lets the client read it: what it still
    // sends (the rest of a body refused for its size) is read and dropped for a while, as closing
    // with bytes unread would reset the connection under the answer.
    void linger()
    {
        error_code ignored;
        m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        m_stream.expires_after(m_parts.limits.keep_alive);
        m_buffer.clear();
        m_stream.async_read_some(m_buffer.prepare(16 * 1024), [self = shared_from_this()](error_code error, size_t) {
            if (!error)
                self->linger();
        });
    }

    // The page's socket takes the connection over; the page's streams count it from then on.
    // Nothing may follow the upgrade before its answer.
    void upgrade(HttpRequest request)
    {
        if (m_buffer.size() > 0) {
            request.keep_alive(false);
            return write(text_response(request, http::status::bad_request, "nothing may follow a WebSocket upgrade before its answer"));
        }
        m_parts.table.remove(m_number);
        m_is_socket = true;
        m_stream.expires_never();
        serve_page_socket(m_parts, std::move(m_stream), std::move(request));
    }

    ServerParts& m_parts;
    Stream m_stream;
    uint64_t m_number = 0;
    bool m_is_socket = false;
    beast::flat_buffer m_buffer;
    std::optional<HttpRequestParser> m_parser;
    std::optional<HttpResponse> m_response;
};

}  // namespace

void serve_connection(ServerParts& parts, asio::ip::tcp::socket socket)
{
    error_code error;
    const auto peer = socket.remote_endpoint(error);
    if (error)
        return;
    // Answers go out at once: waiting to fill packets costs a person's key press tens of ms.
    socket.set_option(asio::ip::tcp::no_delay(true), error);
    auto connection = std::make_shared<HttpConnection>(parts, std::move(socket));
    const uint64_t number = parts.table.admit(peer.address().to_string(), connection->drop());
    if (number == 0)
        return refuse(connection->socket());
    connection->start(number);
}

}  // namespace taviform
