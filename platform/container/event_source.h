// EventSource: the sinks a control raises its events to, advised and unadvised by its host.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "common/automation_error.h"
#include "platform/container/member_table.h"

namespace taviform {

// The sinks hear every event in the order they were advised; a sink advised twice hears it once,
// and one unadvise takes it away.
template<typename Sink>
class EventSource {
public:
    void advise(Sink* sink)
    {
        if (!is_advised(sink))
            m_sinks.push_back(sink);
    }

    void unadvise(Sink* sink) { std::erase(m_sinks, sink); }

    // Calls `event` (a member function of Sink, or a callable taking a Sink&) on every sink
    // advised when the event starts and still advised when its turn comes: a handler may unadvise
    // its own sink or another. A handler that fails with an Automation error fails its own
    // handling only; the next sink still hears the event and the control goes on.
    template<typename Event>
    void raise(Event&& event)
    {
        const std::vector<Sink*> sinks = m_sinks;
        for (Sink* sink : sinks) {
            if (is_advised(sink))
                run_step([&] { std::invoke(event, *sink); });
        }
    }

    // Raises the event of `row` with its arguments, by reference: each sink hears it through
    // hear, a sink's change of an argument is seen by the next sink and reaches the caller.
    template<typename... Args>
    void raise_event(const EventRow& row, Args&... args)
    {
        std::array<Variant, sizeof...(Args)> values{Variant(args)...};
        raise([&](Sink& sink) { sink.hear(row, values); });
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((args = event_argument<Args>(values[I])), ...);
        }(std::index_sequence_for<Args...>());
    }

private:
    bool is_advised(Sink* sink) const { return std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end(); }

    std::vector<Sink*> m_sinks;
};

}  // namespace taviform
