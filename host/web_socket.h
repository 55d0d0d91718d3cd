// WebSocket: a connection of the web server after its upgrade, carrying text messages both ways
// until either side closes it. A frame begun must arrive whole within the request deadline, so a
// slow peer holds its thread no longer than a slow request would.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "host/serve_connection_table.h"
#include "host/web_socket_frames.h"

namespace taviform {

// An eventfd another thread signals to wake the socket's thread out of its wait.
class Wakeup {
public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void signal() const;
    int descriptor() const { return m_descriptor; }
    // Takes the signals given since the last time.
    void clear() const;

private:
    int m_descriptor;
};

class WebSocket {
public:
    // What the socket's wait ended with.
    enum class Next { Message, Woken, Ended };

    // `already_read`: the bytes that came after the upgrade request on the same read.
    WebSocket(int socket, std::string already_read, const ConnectionLimits& limits, size_t most_message_bytes,
              std::function<bool()> is_stopping);

    // Waits for the peer's next whole text message, or for the wakeup. Pings are answered on the
    // way. Ended: the peer closed, broke the protocol (it is told why), went, or the server stops.
    Next next(std::string& message, const Wakeup& wakeup);
    // Sends a text message whole; false when the peer takes it too slowly or has gone.
    bool send(std::string_view text);
    // Tells the peer the socket closes, and why; nothing is sent after it.
    void close(CloseCode code, std::string_view reason);

private:
    bool send_frame(const std::string& bytes);
    // Reads what the socket has now; false when the peer went.
    bool receive();

    int m_socket;
    std::string m_bytes;
    const ConnectionLimits& m_limits;
    MessageReader m_reader;
    std::function<bool()> m_is_stopping;
    bool m_is_closed = false;
};

}  // namespace taviform
