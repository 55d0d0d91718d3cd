// The web server's threads: the accept loop and the connections' strands on the I/O threads,
// each thread going on when a handler throws; and the stop.
#include "host/serve_server.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include <thread>

#include "host/serve_streams.h"

namespace taviform {

namespace {

using boost::system::error_code;

// Runs the I/O context until it has no more work. A handler that throws ends only its own
// connection, whose handlers it held: the thread takes up the others.
void run_catching(asio::io_context& io)
{
    for (;;) {
        try {
            io.run();
            return;
        } catch (...) {
        }
    }
}

}  // namespace

WebServer::WebServer(Routes routes, ConnectionLimits limits)
    : m_routes(std::move(routes)),
      m_limits(limits),
      m_table(m_limits),
      m_acceptor(m_io),
      m_workers(m_limits.workers),
      m_socket_workers(m_limits.page_sockets),
      m_parts{m_routes, m_limits, m_table, m_workers, m_socket_workers}
{
}

int WebServer::bind(int port)
{
    error_code error;
    const asio::ip::tcp::endpoint at(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port));
    m_acceptor.open(at.protocol(), error);
    if (!error)
        m_acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error)
        m_acceptor.bind(at, error);
    if (!error)
        m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        m_acceptor.close(error);
        return -1;
    }
    return m_acceptor.local_endpoint().port();
}

void WebServer::accept()
{
    m_acceptor.async_accept(asio::make_strand(m_io), [this](error_code error, asio::ip::tcp::socket socket) {
        if (error == asio::error::operation_aborted || !m_acceptor.is_open())
            return;
        if (!error)
            serve_connection(m_parts, std::move(socket));
        accept();
    });
}

void WebServer::listen()
{
    m_is_running = true;
    accept();
    std::thread second([this] { run_catching(m_io); });
    run_catching(m_io);
    second.join();
    // A worker may still hand its answer to a connection's strand: it ends there.
    m_workers.join();
    m_socket_workers.join();
    m_io.restart();
    run_catching(m_io);
    m_is_running = false;
}

void WebServer::stop()
{
    asio::post(m_io, [this] {
        error_code ignored;
        m_acceptor.close(ignored);
        m_routes.socket.streams->close();
        m_table.drop_all();
    });
}

}  // namespace taviform
