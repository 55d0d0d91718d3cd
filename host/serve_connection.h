// A connection of the web server: its requests read in turn within their deadlines, each answered
// on a worker, until it closes or becomes one of the page's sockets. What every connection of one
// server reaches.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/basic_stream.hpp>
#include <boost/beast/core/rate_policy.hpp>

#include <cstddef>
#include <functional>
#include <limits>

#include "host/serve_connection_table.h"
#include "host/serve_request.h"

namespace taviform {

namespace asio = boost::asio;

// A stream's rate policy that limits nothing and tells when bytes came: a socket's frame begun
// must arrive whole within a deadline that runs from its first bytes.
class ReadNotice {
public:
    std::function<void()> on_read;

private:
    friend class boost::beast::rate_policy_access;
    static constexpr size_t All = std::numeric_limits<size_t>::max();

    size_t available_read_bytes() const noexcept { return All; }
    size_t available_write_bytes() const noexcept { return All; }
    void transfer_read_bytes(size_t bytes)
    {
        if (bytes > 0 && on_read)
            on_read();
    }
    void transfer_write_bytes(size_t) const noexcept {}
    void on_timer() const noexcept {}
};

// A connection's stream: its reads and writes run on the connection's strand, with deadlines.
using Stream = boost::beast::basic_stream<asio::ip::tcp, asio::any_io_executor, ReadNotice>;

// What the connections of one server share.
struct ServerParts {
    const Routes& routes;
    const ConnectionLimits& limits;
    ConnectionTable& table;
    asio::thread_pool& workers;         // answer requests, which may wait for the session
    asio::thread_pool& socket_workers;  // answer the page's socket messages, one thread a socket
};

// Admits a new connection and serves it on its own strand until it ends.
void serve_connection(ServerParts& parts, asio::ip::tcp::socket socket);

}  // namespace taviform
