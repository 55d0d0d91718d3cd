// PageStreams: the page's open event streams, which carry the answers of its commands and the
// lines the host writes unasked, and the one thread that runs the batches answered on them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace taviform {

class PageStreams {
public:
    // One open stream: its number, which the page's commands name, and its events not yet sent.
    struct Stream {
        uint64_t number = 0;
        std::string events;
        bool is_ended = false;
    };

    // At most `most_open` streams are open at once: each holds a thread of the server.
    explicit PageStreams(size_t most_open);
    ~PageStreams();
    PageStreams(const PageStreams&) = delete;
    PageStreams& operator=(const PageStreams&) = delete;

    // A new stream, whose first event names it; beyond the cap the oldest one ends.
    std::shared_ptr<Stream> open();
    // Waits up to `wait` for the stream's next events, as event-stream text ("" when none came);
    // false once the stream has ended.
    bool take_events(Stream& stream, std::string& events, std::chrono::milliseconds wait);
    // The page went: its stream is forgotten.
    void forget(const Stream& stream);
    bool is_open(uint64_t number);

    // Runs `answer` on the streams' thread after every batch posted before it and sends its text
    // (a JSON text) to the stream of this number, if that is still open then.
    void post(uint64_t number, std::function<std::string()> answer);
    // A JSON text for every open stream; false when none is open.
    bool send_to_all(const std::string& data);

    // The server stops: every stream ends, batches not yet run are dropped, nothing opens again.
    void close();

private:
    struct Batch {
        uint64_t stream;
        std::function<std::string()> answer;
    };

    void run_batches();
    // With the lock held: the data as an event at the end of the stream's waiting text.
    void add_event(Stream& stream, const std::string& data);

    const size_t m_most_open;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::shared_ptr<Stream>> m_open;  // oldest first
    uint64_t m_last_number = 0;
    std::deque<Batch> m_batches;
    bool m_is_closed = false;
    std::thread m_runner;
};

}  // namespace taviform
