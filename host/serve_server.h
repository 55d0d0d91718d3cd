// WebServer: the HTTP and WebSocket server of `taviform serve` on 127.0.0.1. A few threads carry
// every connection's reads and writes, each connection on its strand and within its deadlines,
// so a slow client holds no thread; requests are answered on workers, and the page's socket
// messages on threads of their own, which the others' requests never take.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>

#include "host/serve_connection.h"
#include "host/serve_connection_table.h"
#include "host/serve_request.h"

namespace taviform {

class WebServer {
public:
    explicit WebServer(Routes routes, ConnectionLimits limits = {});
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds 127.0.0.1 at the port, or at any free one for 0; the port bound, or -1.
    int bind(int port);
    // Serves until `stop`, on the calling thread and one more.
    void listen();
    // Any thread: no connection is taken any more, the page's sockets close with "the server
    // stops" once what waits on them is sent, every other connection closes at once, and
    // `listen` returns when all have ended.
    void stop();
    bool is_running() const { return m_is_running; }

private:
    void accept();

    Routes m_routes;
    ConnectionLimits m_limits;
    ConnectionTable m_table;
    asio::io_context m_io;
    asio::ip::tcp::acceptor m_acceptor;
    asio::thread_pool m_workers;
    asio::thread_pool m_socket_workers;
    ServerParts m_parts;
    std::atomic<bool> m_is_running = false;
};

}  // namespace taviform
