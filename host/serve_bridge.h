// The bridge between the web server's threads and the host session on the UI thread: commands
// in, read already, the lines the session writes out, one batch of commands at a time. Every line carries
// the number of its batch, so the late answers of a batch that timed out reach no other batch.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/protocol/line_io.h"

namespace taviform {

class Application;

// What one batch's lines may hold in all: past it, the rest of its lines are not kept.
inline constexpr size_t MostAnswerBytes = 16 * 1024 * 1024;

// The lines of one batch, each a JSON text as the session wrote it: those written while nothing
// was asked (timers closing a pop-up), then per command its lines, the answer last.
struct BatchAnswer {
    std::vector<std::string> pending;
    std::vector<std::vector<std::string>> results;
    bool is_complete = false;  // false: the session did not answer every command in time
    bool is_too_large = false;  // the lines passed MostAnswerBytes: those past it are empty
};

// The session takes its commands from the bridge (UI thread): each is handed over as the server
// read it, never written out and read again.
class SessionBridge : public CommandSource {
public:
    explicit SessionBridge(Application& app);
    SessionBridge(const SessionBridge&) = delete;
    SessionBridge& operator=(const SessionBridge&) = delete;

    // UI thread: the next command, keeping events and timers going while none is there; nullopt
    // once the bridge is closed and every command before has been taken.
    std::optional<CommandInput> next_command() override;
    // The stream the session writes its lines to (UI thread).
    std::ostream& output() { return m_output; }

    // Whose batch it is: the page's socket goes before every other client that holds the token,
    // so that a flood of their batches costs the page at most the one that is running.
    enum class Turn { Page, Other };

    // Any thread: runs the commands in order and waits for their answers. One batch runs at a
    // time; the others wait their turn, the page's first. When the time is up, the batch's
    // commands not yet started are dropped, and the lines that its running command writes later
    // are dropped too.
    BatchAnswer run(const std::vector<nlohmann::ordered_json>& commands, std::chrono::milliseconds timeout,
                    Turn turn = Turn::Other);
    // Any thread: the end of input; the session ends once it has read everything before it.
    void close();
    // Before the session starts: where the lines written while no batch runs go at once (timers
    // closing a pop-up); a line it does not take (false) waits for the next batch's pending.
    void send_unasked_to(std::function<bool(const std::string&)> take);

private:
    class OutputBuffer : public std::streambuf {
    public:
        explicit OutputBuffer(SessionBridge& bridge) : m_bridge(bridge) {}
    protected:
        int_type overflow(int_type ch) override;
    private:
        SessionBridge& m_bridge;
        std::string m_line;
    };

    void line_written(const std::string& line);

    // A command waiting to run, and its batch.
    struct Waiting {
        uint64_t batch;
        nlohmann::ordered_json command;
    };
    // A line and the batch it belongs to; batch 0 for lines written while no command runs.
    struct Tagged {
        uint64_t batch;
        std::string line;
        bool ends_command = false;  // the answer to a command of the batch
    };

    // One batch at a time, the page's before the others'.
    class Turns {
    public:
        void take(Turn turn);
        void give_back();

    private:
        std::mutex m_mutex;
        std::condition_variable m_cv;
        bool m_is_taken = false;
        size_t m_pages_waiting = 0;
    };

    Application& m_app;
    Turns m_turns;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Waiting> m_commands;
    bool m_is_closed = false;
    bool m_is_batch_running = false;
    std::function<bool(const std::string&)> m_take_unasked;
    std::vector<Tagged> m_written;
    // The batches of the commands read and not answered yet, oldest first: the session answers
    // its commands in the order it reads them.
    std::deque<uint64_t> m_unanswered;
    uint64_t m_last_batch = 0;
    size_t m_batch_answers = 0;  // answers to the commands of the batch m_last_batch
    size_t m_batch_bytes = 0;    // what its lines hold
    bool m_is_batch_too_large = false;
    OutputBuffer m_output_buffer{*this};
    std::ostream m_output{&m_output_buffer};
};

}  // namespace taviform
