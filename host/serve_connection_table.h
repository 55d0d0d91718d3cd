// ConnectionTable: which connections the web server keeps, per client address and in all, with
// the page's own kept apart; and the limits it and the server's connections keep to.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace taviform {

struct ConnectionLimits {
    size_t connections = 64;  // open connections not known as the page's
    size_t per_address = 16;  // open connections of one client address not known as the page's
    size_t workers = 16;      // threads that answer requests, which may wait for the session
    size_t page_sockets = 4;  // the page's open sockets, each answered on a thread of their own
    std::chrono::milliseconds request_deadline{5000};  // a request whole, from its first byte
    std::chrono::milliseconds keep_alive{2000};        // an idle connection closes after this
    std::chrono::milliseconds write_timeout{5000};     // an answer, or a socket's message, sent whole
    size_t socket_backlog = 32 * 1024 * 1024;          // what waits to be sent on a socket that does not read
};

// The open connections. A connection is known as the page's once a request on it carried the
// page's token; such connections are never given up here and take no room from the others. Every
// other connection counts against its address's cap and against the room in all. A newcomer that
// finds no room takes the place of the connection that has waited longest for its request's bytes
// (that one is dropped, which ends its reads at once), so slow clients can delay no one for long;
// with none waiting, it is refused.
class ConnectionTable {
public:
    using Clock = std::chrono::steady_clock;
    // Ends a connection from another thread: it closes its socket on its own strand.
    using Drop = std::function<void()>;

    explicit ConnectionTable(const ConnectionLimits& limits) : m_limits(limits) {}

    // The connection's number, or 0: refused, the caller closes the socket.
    uint64_t admit(const std::string& address, Drop drop);
    void mark_page(uint64_t connection);
    // A request begins on the connection: the time its waits are ranked by.
    void start_request(uint64_t connection);
    // Whether the server is waiting for the client's bytes, which makes it the one to drop.
    void set_waiting(uint64_t connection, bool is_waiting);
    // The connection closed, or became a socket of the page's, which the page's streams count.
    void remove(uint64_t connection);
    // The server stops: every connection is dropped.
    void drop_all();

private:
    struct Entry {
        std::string address;
        Drop drop;
        bool is_page = false;
        bool is_waiting = false;
        bool is_dropped = false;
        Clock::time_point request_since;
    };

    // Drops the waiting connection with the oldest request among those the filter takes.
    template<typename Filter>
    bool drop_longest_waiting(Filter filter);

    const ConnectionLimits m_limits;
    std::mutex m_mutex;
    std::map<uint64_t, Entry> m_open;
    uint64_t m_last = 0;
};

}  // namespace taviform
