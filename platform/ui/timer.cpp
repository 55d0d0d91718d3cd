// The timer widget: its interval and enabled state, scheduled by the application.
#include "platform/ui/timer.h"

#include <nlohmann/json.hpp>

#include "common/automation_error.h"
#include "platform/ui/application.h"

namespace taviform {

Timer::Timer(Widget* parent, std::string name, int16_t index)
    : Widget(parent, WidgetKind::Timer, std::move(name), index)
{
    set_visible_flag(false);
    application()->register_timer(this);
}

Timer::~Timer()
{
    // The application may have ended before the timer is destroyed; then there is nothing to
    // unregister from.
    if (Application* app = application())
        app->unregister_timer(this);
}

// Counts from now, so a whole interval passes after each restart. With interval 0 the due time is
// now, but is_running() is false.
void Timer::reschedule() { m_due_ms = loop().now_ms() + m_interval; }

void Timer::set_interval(int32_t interval)
{
    if (interval < 0)
        raise_error(error::InvalidPropertyValue);
    set_described(m_interval, interval);
    // Runs even when the interval is unchanged: setting the same value notes no change yet
    // restarts the count.
    reschedule();
}

void Timer::set_timer_enabled(bool enabled)
{
    set_described(m_is_timer_enabled, enabled);
    reschedule();
}

void Timer::describe(nlohmann::json& out) const
{
    Widget::describe(out);
    out["interval"] = m_interval;
    out["timer_enabled"] = m_is_timer_enabled;
}

}  // namespace taviform
