// Timer: raises Timer every interval while enabled, on the UI thread.
#pragma once

#include "platform/ui/widget.h"

namespace taviform {

// An interval of 0 stops the timer. A tick is never raised while the same timer's previous tick
// is still running (a tick that opens a modal box does not tick again inside it).
class Timer : public Widget {
public:
    Timer(Widget* parent, std::string name, int16_t index = -1);
    ~Timer() override;

    int32_t interval() const { return m_interval; }
    // Milliseconds; error 380 when negative. Restarts the count.
    void set_interval(int32_t interval);
    bool is_running() const { return m_is_timer_enabled && m_interval > 0; }
    // The timer's own enabled state (not the widget's input state). Restarts the count.
    bool is_timer_enabled() const { return m_is_timer_enabled; }
    void set_timer_enabled(bool enabled);

    Handler on_timer;

    void describe(nlohmann::json& out) const override;

private:
    friend class EventLoop;
    void reschedule();

    int32_t m_interval = 0;
    bool m_is_timer_enabled = true;
    int64_t m_due_ms = 0;
    bool m_is_ticking = false;
};

}  // namespace taviform
