// WebServer: the HTTP server of `taviform serve`, which takes and reads its connections itself:
// each request must arrive whole within a deadline, one client address holds only so many
// connections, and threads stay free for the page.
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>

#include "host/serve_connection_table.h"

namespace taviform {

class WebServer : public httplib::Server {
public:
    // Tests of a request whose headers are read: whether it comes from the page (its connection is
    // then the page's), and whether it opens a stream (its connection then ends with the stream).
    using RequestTest = std::function<bool(const httplib::Request&)>;

    WebServer(RequestTest is_page_request, RequestTest is_stream_request, ConnectionLimits limits = {});

private:
    // Called by the accept loop for each new socket: admits it and hands it to a worker.
    bool process_and_close_socket(socket_t socket) override;
    void serve_connection(socket_t socket);

    RequestTest m_is_page_request;
    RequestTest m_is_stream_request;
    ConnectionLimits m_limits;
    ConnectionTable m_table;
    // The workers of one listen, made when it starts and joined when it ends.
    httplib::ThreadPool* m_workers = nullptr;
};

}  // namespace taviform
