// The page's streams of unasked lines.
#include "host/serve_streams.h"

#include <algorithm>

namespace taviform {

// Callers hold m_mutex, and so does the wake: it must not call back into PageStreams, whose mutex
// is not recursive. The page socket's wake only posts to its strand.
void PageStreams::add_message(Stream& stream, std::string data)
{
    stream.messages.push_back(std::move(data));
    stream.wake();
}

void PageStreams::end(Stream& stream)
{
    stream.is_ended = true;
    stream.wake();
}

std::shared_ptr<PageStreams::Stream> PageStreams::open(std::function<void()> wake)
{
    auto stream = std::make_shared<Stream>();
    stream->wake = std::move(wake);
    std::lock_guard lock(m_mutex);
    stream->number = ++m_last_number;
    stream->is_ended = m_is_closed;
    // After the stop the stream comes back already ended, unlisted and without a wake, so its
    // opener must call `take` once itself to learn of it.
    if (m_is_closed)
        return stream;
    if (m_open.size() >= m_most_open) {
        // Set under the same lock as the end, so a sender whose `take` returns false finds the
        // reason in place. With a cap of 4, the fifth stream ends the first.
        m_open.front()->is_replaced = true;
        end(*m_open.front());
        m_open.erase(m_open.begin());
    }
    m_open.push_back(stream);
    return stream;
}

bool PageStreams::take(Stream& stream, std::vector<std::string>& messages)
{
    std::lock_guard lock(m_mutex);
    // What was sent before the end still goes out.
    messages.assign(std::make_move_iterator(stream.messages.begin()), std::make_move_iterator(stream.messages.end()));
    stream.messages.clear();
    return !stream.is_ended;
}

void PageStreams::forget(const Stream& stream)
{
    std::lock_guard lock(m_mutex);
    // Finds nothing when the stream was already replaced or closed.
    std::erase_if(m_open, [&](const auto& open) { return open.get() == &stream; });
}

bool PageStreams::is_open(uint64_t number)
{
    std::lock_guard lock(m_mutex);
    return std::ranges::any_of(m_open, [&](const auto& open) { return open->number == number; });
}

bool PageStreams::send_to_all(const std::string& data)
{
    std::lock_guard lock(m_mutex);
    for (const auto& stream : m_open)
        add_message(*stream, data);
    return !m_open.empty();
}

bool PageStreams::is_closed()
{
    std::lock_guard lock(m_mutex);
    return m_is_closed;
}

void PageStreams::close()
{
    std::lock_guard lock(m_mutex);
    m_is_closed = true;
    for (const auto& stream : m_open)
        end(*stream);
    // The sockets' own shared pointers keep the ended streams alive for their last `take`.
    m_open.clear();
}

}  // namespace taviform
