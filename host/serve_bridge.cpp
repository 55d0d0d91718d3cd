// The bridge between the web server's threads and the host session on the UI thread.
#include "host/serve_bridge.h"

#include <algorithm>
#include <chrono>

#include "platform/ui/application.h"

namespace taviform {
namespace {

// How long the UI thread sleeps between two looks at its timers while no command comes.
constexpr std::chrono::milliseconds TimerPoll{5};

// The session writes each answer as an object whose first member is "ok" or "error"; the lines
// that report what happened start with another member. Telling them apart by the start spares
// parsing every line (a snapshot is a large one).
bool is_answer(const std::string& line)
{
    return line.starts_with(R"({"ok":)") || line.starts_with(R"({"error":)");
}

}  // namespace

SessionBridge::SessionBridge(Application& app) : m_app(app) {}

SessionBridge::OutputBuffer::int_type SessionBridge::OutputBuffer::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    if (c != '\n') {
        m_line += c;
        return ch;
    }
    m_bridge.line_written(m_line);
    m_line.clear();
    return ch;
}

std::optional<CommandInput> SessionBridge::next_command()
{
    for (;;) {
        m_app.run_due_work();
        std::unique_lock lock(m_mutex);
        if (m_cv.wait_for(lock, TimerPoll, [&] { return !m_commands.empty() || m_is_closed; })) {
            if (m_commands.empty())
                return std::nullopt;
            m_unanswered.push_back(m_commands.front().batch);
            CommandInput command(std::move(m_commands.front().command));
            m_commands.pop_front();
            return command;
        }
    }
}

void SessionBridge::line_written(const std::string& line)
{
    {
        std::lock_guard lock(m_mutex);
        const uint64_t batch = m_unanswered.empty() ? 0 : m_unanswered.front();
        const bool ends_command = is_answer(line) && !m_unanswered.empty();
        if (ends_command) {
            m_unanswered.pop_front();
            if (batch == m_last_batch)
                ++m_batch_answers;
        }
        // A batch that asks for more than an answer may hold keeps only where its commands end.
        std::string kept = line;
        if (batch != 0 && batch == m_last_batch) {
            m_batch_bytes += line.size();
            if (m_batch_bytes > MostAnswerBytes) {
                m_is_batch_too_large = true;
                kept.clear();
            }
        }
        if (batch != 0 || m_is_batch_running || !m_take_unasked || !m_take_unasked(line))
            m_written.push_back({batch, std::move(kept), ends_command});
    }
    m_cv.notify_all();
}

void SessionBridge::Turns::take(Turn turn)
{
    std::unique_lock lock(m_mutex);
    const bool is_page = turn == Turn::Page;
    m_pages_waiting += is_page ? 1 : 0;
    m_cv.wait(lock, [&] { return !m_is_taken && (is_page || m_pages_waiting == 0); });
    m_pages_waiting -= is_page ? 1 : 0;
    m_is_taken = true;
}

void SessionBridge::Turns::give_back()
{
    {
        std::lock_guard lock(m_mutex);
        m_is_taken = false;
    }
    m_cv.notify_all();
}

BatchAnswer SessionBridge::run(const std::vector<nlohmann::ordered_json>& commands, std::chrono::milliseconds timeout,
                               Turn turn)
{
    m_turns.take(turn);
    struct GiveBack {
        Turns& turns;
        ~GiveBack() { turns.give_back(); }
    } give_back{m_turns};
    std::unique_lock lock(m_mutex);
    const uint64_t batch = ++m_last_batch;
    m_batch_answers = 0;
    m_batch_bytes = 0;
    m_is_batch_too_large = false;
    m_is_batch_running = true;
    // What was written since the last batch: lines of no command are pending; those of an earlier
    // batch that timed out go nowhere.
    BatchAnswer answer;
    for (Tagged& written : m_written)
        if (written.batch == 0)
            answer.pending.push_back(std::move(written.line));
    m_written.clear();
    for (const nlohmann::ordered_json& command : commands)
        m_commands.push_back({batch, command});
    m_cv.notify_all();
    answer.is_complete = m_cv.wait_for(lock, timeout, [&] { return m_batch_answers >= commands.size() || m_is_closed; }) &&
                         m_batch_answers >= commands.size();
    if (!answer.is_complete)
        std::erase_if(m_commands, [&](const Waiting& waiting) { return waiting.batch == batch; });
    std::vector<std::string> current;
    std::vector<Tagged> rest;
    for (Tagged& written : m_written) {
        if (written.batch != batch && written.batch != 0)
            continue;
        if (written.batch == 0 && answer.results.size() == m_batch_answers) {
            // After the batch's last answer: unasked, or else the next batch's pending.
            if (!m_take_unasked || !m_take_unasked(written.line))
                rest.push_back(std::move(written));
            continue;
        }
        const bool ends_command = written.batch == batch && written.ends_command;
        current.push_back(std::move(written.line));
        if (ends_command) {
            answer.results.push_back(std::move(current));
            current.clear();
        }
    }
    m_written = std::move(rest);
    answer.is_too_large = m_is_batch_too_large;
    m_is_batch_running = false;
    return answer;
}

void SessionBridge::send_unasked_to(std::function<bool(const std::string&)> take)
{
    std::lock_guard lock(m_mutex);
    m_take_unasked = std::move(take);
}

void SessionBridge::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_is_closed = true;
    }
    m_cv.notify_all();
}

}  // namespace taviform
