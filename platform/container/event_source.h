// EventSource: the sinks a control raises its events to, advised and unadvised by its host.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "common/automation_error.h"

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

private:
    bool is_advised(Sink* sink) const { return std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end(); }

    std::vector<Sink*> m_sinks;
};

}  // namespace taviform
