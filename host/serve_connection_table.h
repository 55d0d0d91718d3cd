// ConnectionTable: which connections the web server takes, per client address and in all, with
// room kept for the page's own; and the limits it and the server's reads keep to.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace taviform {

struct ConnectionLimits {
    size_t threads = 64;      // connections served at once, one thread each; more than page_slots
    size_t per_address = 16;  // open connections of one client address not known as the page's
    size_t page_slots = 8;    // threads that only connections known as the page's may hold
    size_t page_sockets = 4;  // the page's open sockets, each on a thread beyond `threads`
    std::chrono::milliseconds request_deadline{5000};  // a request whole, from its first byte
    std::chrono::milliseconds read_timeout{2000};      // the longest wait for the next bytes
    std::chrono::milliseconds keep_alive{2000};        // an idle connection closes after this
    std::chrono::milliseconds write_timeout{5000};
};

// The open connections by socket. A connection is known as the page's once a request on it
// carried the page's token; such connections are never shut down here and take no room from
// the others. Every other connection counts against its address's cap and against the threads
// not kept for the page. A newcomer that finds no room takes the place of the connection that
// has waited longest for its request's bytes (that one is shut down, which ends its reads at
// once), so slow clients can delay no one for long; with none waiting, it is refused.
class ConnectionTable {
public:
    using Clock = std::chrono::steady_clock;

    explicit ConnectionTable(const ConnectionLimits& limits) : m_limits(limits) {}

    // False: refused, the caller closes the socket.
    bool admit(int socket, const std::string& address);
    void mark_page(int socket);
    // A request begins on the connection: the time its waits are ranked by.
    void start_request(int socket);
    // Whether the server is waiting for the client's bytes, which makes it the one to drop.
    void set_waiting(int socket, bool is_waiting);
    // Before the socket is closed, so that it is never shut down under another connection.
    void remove(int socket);

private:
    struct Entry {
        std::string address;
        bool is_page = false;
        bool is_waiting = false;
        bool is_dropped = false;
        Clock::time_point request_since;
    };

    // Shuts down the waiting connection with the oldest request among those the filter takes.
    template<typename Filter>
    bool drop_longest_waiting(Filter filter);

    const ConnectionLimits m_limits;
    std::mutex m_mutex;
    std::map<int, Entry> m_open;
};

}  // namespace taviform
