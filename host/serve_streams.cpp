// The page's event streams and the thread that runs the batches answered on them.
#include "host/serve_streams.h"

#include <algorithm>

namespace taviform {

PageStreams::PageStreams(size_t most_open) : m_most_open(most_open), m_runner([this] { run_batches(); }) {}

PageStreams::~PageStreams()
{
    close();
    m_runner.join();
}

void PageStreams::add_event(Stream& stream, const std::string& data)
{
    stream.events += "data: ";
    stream.events += data;
    stream.events += "\n\n";
}

std::shared_ptr<PageStreams::Stream> PageStreams::open()
{
    auto stream = std::make_shared<Stream>();
    {
        std::lock_guard lock(m_mutex);
        stream->number = ++m_last_number;
        stream->is_ended = m_is_closed;
        add_event(*stream, R"({"stream":)" + std::to_string(stream->number) + "}");
        if (!m_is_closed) {
            if (m_open.size() >= m_most_open) {
                m_open.front()->is_ended = true;
                m_open.erase(m_open.begin());
            }
            m_open.push_back(stream);
        }
    }
    m_cv.notify_all();
    return stream;
}

bool PageStreams::take_events(Stream& stream, std::string& events, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    m_cv.wait_for(lock, wait, [&] { return !stream.events.empty() || stream.is_ended; });
    // What was sent before the end still goes out.
    events = std::move(stream.events);
    stream.events.clear();
    return !events.empty() || !stream.is_ended;
}

void PageStreams::forget(const Stream& stream)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_open, [&](const auto& open) { return open.get() == &stream; });
}

bool PageStreams::is_open(uint64_t number)
{
    std::lock_guard lock(m_mutex);
    return std::ranges::any_of(m_open, [&](const auto& open) { return open->number == number; });
}

void PageStreams::post(uint64_t number, std::function<std::string()> answer)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_is_closed)
            return;
        m_batches.push_back({number, std::move(answer)});
    }
    m_cv.notify_all();
}

bool PageStreams::send_to_all(const std::string& data)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_open.empty())
            return false;
        for (const auto& stream : m_open)
            add_event(*stream, data);
    }
    m_cv.notify_all();
    return true;
}

void PageStreams::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_is_closed = true;
        m_batches.clear();
        for (const auto& stream : m_open)
            stream->is_ended = true;
        m_open.clear();
    }
    m_cv.notify_all();
}

void PageStreams::run_batches()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [&] { return !m_batches.empty() || m_is_closed; });
        if (m_is_closed)
            return;
        Batch batch = std::move(m_batches.front());
        m_batches.pop_front();
        lock.unlock();
        const std::string answer = batch.answer();
        lock.lock();
        const auto to = std::ranges::find_if(m_open, [&](const auto& open) { return open->number == batch.stream; });
        if (to != m_open.end()) {
            add_event(**to, answer);
            m_cv.notify_all();
        }
    }
}

}  // namespace taviform
