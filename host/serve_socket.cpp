// The page's socket on its strand: one message read at a time and answered on a socket worker,
// the answers and the unasked lines sent in the order they come, each within its time, and what
// waits to be sent bounded.
#include "host/serve_socket.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <memory>
#include <optional>

#include "host/serve_streams.h"

namespace taviform {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

// After its close frame, the socket waits this long for the peer's before it closes anyway.
constexpr std::chrono::milliseconds CloseLinger{300};

class PageSocket : public std::enable_shared_from_this<PageSocket> {
public:
    PageSocket(ServerParts& parts, Stream stream)
        : m_parts(parts),
          m_socket(std::move(stream)),
          m_frame_timer(m_socket.get_executor()),
          m_write_timer(m_socket.get_executor()),
          m_linger(m_socket.get_executor())
    {
    }

    ~PageSocket()
    {
        beast::get_lowest_layer(m_socket).rate_policy().on_read = nullptr;
        if (m_stream)
            m_parts.routes.socket.streams->forget(*m_stream);
    }

    void accept(HttpRequest upgrade)
    {
        const Routes::SocketRoute& route = m_parts.routes.socket;
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = m_parts.limits.request_deadline;
        timeout.idle_timeout = websocket::stream_base::none();
        timeout.keep_alive_pings = false;
        m_socket.set_option(timeout);
        m_socket.set_option(websocket::stream_base::decorator([protocol = route.protocol](websocket::response_type& response) {
            response.set(http::field::sec_websocket_protocol, protocol);
        }));
        m_socket.read_message_max(MostRequestBytes);
        m_socket.async_accept(upgrade, [self = shared_from_this()](error_code error) {
            if (!error)
                self->open();
        });
    }

private:
    void open()
    {
        beast::get_lowest_layer(m_socket).rate_policy().on_read = [this] { bytes_came(); };
        const auto executor = m_socket.get_executor();
        m_stream = m_parts.routes.socket.streams->open([weak = weak_from_this(), executor] {
            asio::post(executor, [weak] {
                if (const auto self = weak.lock())
                    self->send_unasked();
            });
        });
        send_unasked();
        read();
    }

    void read()
    {
        if (m_closing)
            return;
        m_socket.async_read(m_incoming, [self = shared_from_this()](error_code error, size_t) { self->take_message(error); });
    }

    // A frame's first bytes start its deadline; a quiet socket may wait as long as the page stays.
    void bytes_came()
    {
        if (m_frame_since)
            return;
        m_frame_since = Clock::now();
        m_frame_timer.expires_after(m_parts.limits.request_deadline);
        m_frame_timer.async_wait([weak = weak_from_this(), since = *m_frame_since](error_code error) {
            const auto self = weak.lock();
            if (!error && self && self->m_frame_since == since)
                self->close(websocket::close_code::protocol_error, "a frame did not arrive whole in time", true);
        });
    }

    // A message read whole is answered on a socket worker; the next is read once it is sent.
    void take_message(error_code error)
    {
        m_frame_since.reset();
        m_frame_timer.cancel();
        if (error)
            return end();
        if (!m_socket.got_text())
            return close(websocket::close_code::unknown_data, "the page's socket carries text", true);
        std::string message = beast::buffers_to_string(m_incoming.data());
        m_incoming.consume(m_incoming.size());
        asio::post(m_parts.socket_workers, [self = shared_from_this(), message = std::move(message)] {
            try {
                self->answer(message);
            } catch (...) {
                // Not even the refusal could be made: the socket ends, the worker goes on.
                asio::post(self->m_socket.get_executor(), [self] { self->end(); });
            }
        });
    }

    // On a socket worker: the message's answer goes back to the socket's strand.
    void answer(const std::string& message)
    {
        std::string text;
        try {
            text = m_parts.routes.socket.answer_message(message);
        } catch (...) {
            text = R"({"refused":"the server failed to answer the message"})";
        }
        asio::post(m_socket.get_executor(), [self = shared_from_this(), text = std::move(text)]() mutable {
            self->send(std::move(text));
            self->read();
        });
    }

    // What was sent before the stream ended still goes out, then the socket closes with why.
    void send_unasked()
    {
        std::vector<std::string> unasked;
        const bool is_open = m_parts.routes.socket.streams->take(*m_stream, unasked);
        for (std::string& line : unasked)
            send(std::move(line));
        if (is_open)
            return;
        if (m_stream->is_replaced)
            close(static_cast<websocket::close_code>(ReplacedCloseCode), ReplacedCloseReason, false);
        else
            close(websocket::close_code::going_away, "the server stops", false);
    }

    // A peer that does not read ends once what waits for it passes the bound: it would not read a
    // close frame either.
    void send(std::string message)
    {
        if (m_closing || m_is_ended)
            return;
        m_waiting_bytes += message.size();
        m_outgoing.push_back(std::move(message));
        if (m_waiting_bytes > m_parts.limits.socket_backlog)
            return end();
        write_next();
    }

    // Each message is sent whole within the write time, or the connection ends.
    void write_next()
    {
        if (m_is_writing)
            return;
        if (m_outgoing.empty()) {
            if (m_closing)
                send_close();
            return;
        }
        m_is_writing = true;
        m_write_timer.expires_after(m_parts.limits.write_timeout);
        m_write_timer.async_wait([weak = weak_from_this()](error_code error) {
            if (const auto self = weak.lock(); self && !error)
                beast::get_lowest_layer(self->m_socket).close();
        });
        m_socket.text(true);
        m_socket.async_write(asio::buffer(m_outgoing.front()), [self = shared_from_this()](error_code error, size_t) {
            self->m_write_timer.cancel();
            self->m_is_writing = false;
            if (error)
                return self->end();
            self->m_waiting_bytes -= self->m_outgoing.front().size();
            self->m_outgoing.pop_front();
            self->write_next();
        });
    }

    // The socket closes with its reason once what waits is sent, or at once, dropping it.
    void close(websocket::close_code code, std::string reason, bool is_at_once)
    {
        if (m_closing)
            return;
        m_closing = websocket::close_reason(code, reason);
        if (is_at_once) {
            m_waiting_bytes = 0;
            m_outgoing.erase(m_outgoing.begin() + (m_is_writing ? 1 : 0), m_outgoing.end());
        }
        write_next();
    }

    void send_close()
    {
        if (m_is_close_sent)
            return;
        m_is_close_sent = true;
        m_linger.expires_after(CloseLinger);
        m_linger.async_wait([weak = weak_from_this()](error_code error) {
            if (const auto self = weak.lock(); self && !error)
                beast::get_lowest_layer(self->m_socket).close();
        });
        m_socket.async_close(*m_closing, [self = shared_from_this()](error_code) { self->end(); });
    }

    void end()
    {
        m_is_ended = true;
        m_linger.cancel();
        m_frame_timer.cancel();
        m_write_timer.cancel();
        beast::get_lowest_layer(m_socket).close();
    }

    ServerParts& m_parts;
    websocket::stream<Stream> m_socket;
    std::shared_ptr<PageStreams::Stream> m_stream;
    beast::flat_buffer m_incoming;
    std::deque<std::string> m_outgoing;
    size_t m_waiting_bytes = 0;
    bool m_is_writing = false;
    std::optional<websocket::close_reason> m_closing;
    bool m_is_close_sent = false;
    bool m_is_ended = false;
    std::optional<Clock::time_point> m_frame_since;
    asio::steady_timer m_frame_timer;
    asio::steady_timer m_write_timer;
    asio::steady_timer m_linger;
};

}  // namespace

void serve_page_socket(ServerParts& parts, Stream stream, HttpRequest upgrade)
{
    std::make_shared<PageSocket>(parts, std::move(stream))->accept(std::move(upgrade));
}

}  // namespace taviform
