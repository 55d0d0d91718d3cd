// WebServer: the HTTP server of `taviform serve`, which takes and reads its connections itself:
// each request must arrive whole within a deadline, one client address holds only so many
// connections, threads stay free for the page, and the page's socket takes its connection over.
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/serve_connection_table.h"

namespace taviform {

class WebSocket;

// The protocols a WebSocket upgrade request offers, in its order.
std::vector<std::string_view> offered_protocols(const httplib::Request& request);

class WebServer : public httplib::Server {
public:
    // A test of a request whose headers are read: whether it comes from the page (its connection
    // is then the page's).
    using RequestTest = std::function<bool(const httplib::Request&)>;

    // The page's socket: at `path`, a WebSocket upgrade that offers `protocol` and that `accepts`
    // takes is answered with that protocol, and its connection, the page's from then on, goes to
    // `session` on the connection's thread until the socket ends. Its messages are at most the
    // server's payload length.
    struct SocketRoute {
        std::string path;
        std::string protocol;
        RequestTest accepts;
        std::function<void(WebSocket&)> session;
    };

    WebServer(RequestTest is_page_request, SocketRoute socket_route, ConnectionLimits limits = {});

private:
    // Called by the accept loop for each new socket: admits it and hands it to a worker.
    bool process_and_close_socket(socket_t socket) override;
    void serve_connection(socket_t socket);
    void serve_requests(socket_t socket);
    void upgrade(const httplib::Request& request, httplib::Response& response);

    RequestTest m_is_page_request;
    SocketRoute m_socket_route;
    ConnectionLimits m_limits;
    ConnectionTable m_table;
    // The workers of one listen, made when it starts and joined when it ends.
    httplib::ThreadPool* m_workers = nullptr;
};

}  // namespace taviform
