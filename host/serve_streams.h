// PageStreams: the page's open sockets as streams of the lines the host writes unasked (a pop-up's
// timer), which wait here until the socket's thread sends them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace taviform {

class PageStreams {
public:
    // One open stream: its number, its messages not yet sent, and how its sender is woken when a
    // message comes or the stream ends.
    struct Stream {
        uint64_t number = 0;
        std::deque<std::string> messages;
        bool is_ended = false;
        bool is_replaced = false;  // ended for a newer stream, not because the server stops
        std::function<void()> wake;
    };

    // At most `most_open` streams are open at once: each has a thread of the server to answer it.
    explicit PageStreams(size_t most_open) : m_most_open(most_open) {}

    // A new stream; beyond the cap the oldest one ends, replaced. `wake` is called, with the streams'
    // lock held, whenever the stream has something for its sender.
    std::shared_ptr<Stream> open(std::function<void()> wake);
    // Moves the stream's waiting messages (JSON texts) to `messages`; false once it has ended
    // (`is_replaced` then says why).
    bool take(Stream& stream, std::vector<std::string>& messages);
    // The page went: its stream is forgotten.
    void forget(const Stream& stream);
    bool is_open(uint64_t number);

    // A JSON text for every open stream; false when none is open.
    bool send_to_all(const std::string& data);

    // The server stops: every stream ends and nothing opens again.
    void close();
    bool is_closed();

private:
    // With the lock held.
    static void add_message(Stream& stream, std::string data);
    static void end(Stream& stream);

    const size_t m_most_open;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Stream>> m_open;  // oldest first
    uint64_t m_last_number = 0;
    bool m_is_closed = false;
};

}  // namespace taviform
