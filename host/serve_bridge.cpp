// The bridge between the web server's threads and the host session on the UI thread.
#include "host/serve_bridge.h"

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

SessionBridge::InputBuffer::int_type SessionBridge::InputBuffer::underflow()
{
    if (!m_bridge.next_line(m_line))
        return traits_type::eof();
    m_line += '\n';
    setg(m_line.data(), m_line.data(), m_line.data() + m_line.size());
    return traits_type::to_int_type(m_line.front());
}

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

bool SessionBridge::next_line(std::string& line)
{
    for (;;) {
        m_app.run_due_work();
        std::unique_lock lock(m_mutex);
        if (m_cv.wait_for(lock, TimerPoll, [&] { return !m_lines.empty() || m_is_closed; })) {
            if (m_lines.empty())
                return false;
            line = std::move(m_lines.front());
            m_lines.pop_front();
            return true;
        }
    }
}

void SessionBridge::line_written(const std::string& line)
{
    {
        std::lock_guard lock(m_mutex);
        if (is_answer(line))
            ++m_answers;
        m_written.push_back(line);
    }
    m_cv.notify_all();
}

BatchAnswer SessionBridge::run(const std::vector<std::string>& lines, std::chrono::milliseconds timeout)
{
    std::lock_guard batch(m_batch_mutex);
    std::unique_lock lock(m_mutex);
    BatchAnswer answer;
    answer.pending = std::move(m_written);
    m_written.clear();
    const size_t wanted = m_answers + lines.size();
    for (const std::string& line : lines)
        m_lines.push_back(line);
    m_cv.notify_all();
    answer.is_complete = m_cv.wait_for(lock, timeout, [&] { return m_answers >= wanted || m_is_closed; }) &&
                         m_answers >= wanted;
    std::vector<std::string> current;
    for (std::string& line : m_written) {
        const bool ends_command = is_answer(line);
        current.push_back(std::move(line));
        if (ends_command) {
            answer.results.push_back(std::move(current));
            current.clear();
        }
    }
    m_written = std::move(current);
    return answer;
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
