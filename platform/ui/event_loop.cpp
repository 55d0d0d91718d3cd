// The UI thread's event queue, modal loops and timers.
#include "platform/ui/event_loop.h"

#include <algorithm>
#include <chrono>

#include "common/clock.h"
#include "platform/ui/form.h"
#include "platform/ui/timer.h"

namespace taviform {
namespace {

int64_t steady_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Counts the modal depth for the duration of one loop, also when the loop ends by an exception.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

}  // namespace

// The start time is subtracted in now_ms, so both clocks count from about 0 when the loop is
// created.
EventLoop::EventLoop(const Environment& environment)
    : m_clock_mode(environment.clock), m_stall_policy(environment.stall_policy),
      m_ui_thread(std::this_thread::get_id()), m_start_ms(steady_ms())
{
}

void EventLoop::post(std::function<void()> event)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(event));
    }
    // Wakes all waiters because the UI thread and wait_until_idle share one condition variable.
    m_cv.notify_all();
}

void EventLoop::wait_until_idle()
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, since the last event is taken off before it runs. Only
    // m_is_waiting shows that the UI thread has finished it.
    m_cv.wait(lock, [&] { return (m_queue.empty() && m_is_waiting) || m_quit; });
}

bool EventLoop::dispatch_one()
{
    std::function<void()> event;
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return false;
        // The event leaves the queue under the lock but runs outside it, so it may post more
        // events or open a modal loop that dispatches the rest.
        event = std::move(m_queue.front());
        m_queue.pop_front();
    }
    event();
    return true;
}

void EventLoop::run_until_idle()
{
    while (dispatch_one()) {
    }
}

void EventLoop::run_due_work()
{
    run_until_idle();
    while (m_clock_mode == ClockMode::Monotonic && fire_due_timer(now_ms()))
        run_until_idle();
}

void EventLoop::run()
{
    {
        std::lock_guard lock(m_mutex);
        // Clears the flag of an earlier quit, so that run can be called again.
        m_quit = false;
    }
    m_ui_thread = std::this_thread::get_id();
    for (;;) {
        run_until_idle();
        // One timer fires per pass and the queue is drained before the next. Quit is looked at
        // only when neither has work left.
        if (m_clock_mode == ClockMode::Monotonic && fire_due_timer(now_ms()))
            continue;
        {
            std::lock_guard lock(m_mutex);
            if (m_quit)
                return;
        }
        wait_for_work();
    }
}

void EventLoop::quit()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_cv.notify_all();
}

void EventLoop::wait_for_work()
{
    std::unique_lock lock(m_mutex);
    // Set and announced under the lock; the wait below releases it, which lets wait_until_idle see
    // the idle state.
    m_is_waiting = true;
    m_cv.notify_all();
    auto has_work = [&] { return !m_queue.empty() || m_quit; };
    if (m_clock_mode == ClockMode::Monotonic) {
        // Wake for the next timer that falls due, or for a posted event.
        int64_t next = now_ms() + 50;
        for (Timer* timer : m_timers)
            if (timer->is_running())
                next = std::min(next, timer->m_due_ms);
        auto delay = std::chrono::milliseconds(std::max<int64_t>(0, next - now_ms()));
        m_cv.wait_for(lock, delay, has_work);
    } else {
        m_cv.wait(lock, has_work);
    }
    m_is_waiting = false;
}

// Each pass does one thing and then tests is_done again, in this order: a queued event, a due
// timer, a scripted action. Only when all three are lacking does the stall policy decide.
void EventLoop::run_modal(const std::function<bool()>& is_done, const std::string& what)
{
    DepthGuard depth(m_modal_depth);
    while (!is_done()) {
        if (dispatch_one())
            continue;
        if (m_clock_mode == ClockMode::Monotonic && fire_due_timer(now_ms()))
            continue;
        if (!m_script.empty()) {
            auto action = std::move(m_script.front());
            // Taken off before it runs, because the action may open another box whose own loop
            // then takes the next action.
            m_script.pop_front();
            action();
            continue;
        }
        if (m_stall_policy == StallPolicy::Fail)
            stall(what);
        {
            std::lock_guard lock(m_mutex);
            // Leaves with is_done still false. The flag stays set, so enclosing loops that wait
            // end as well once they run out of work.
            if (m_quit)
                return;
        }
        wait_for_work();
    }
}

void EventLoop::stall(const std::string& what)
{
    throw ModalStalled(what + " is open and nothing answers it: script an answer before it opens");
}

void EventLoop::script(std::function<void()> action) { m_script.push_back(std::move(action)); }

int64_t EventLoop::now_ms() const
{
    return m_clock_mode == ClockMode::Manual ? m_manual_now : steady_ms() - m_start_ms;
}

void EventLoop::advance_time(int64_t ms)
{
    if (m_clock_mode != ClockMode::Manual)
        throw std::logic_error("advance_time needs the manual clock");
    // The target is fixed up front. From 0, advancing 250 with a timer of interval 100 due at 100
    // ticks at 100 and 200, then the clock goes on to 250.
    int64_t target = m_manual_now + ms;
    while (fire_due_timer(target))
        run_until_idle();
    set_manual_now(target);
    run_until_idle();
}

void EventLoop::set_manual_now(int64_t ms)
{
    // Time does not run backwards: an overdue timer, or a tick that itself advanced the clock past
    // the target, leaves it as it is.
    if (ms <= m_manual_now)
        return;
    advance_fixed_now(ms - m_manual_now);
    m_manual_now = ms;
}

bool EventLoop::fire_due_timer(int64_t up_to_ms)
{
    Timer* due = nullptr;
    for (Timer* timer : m_timers) {
        // A ticking timer is passed over, so a handler that opens a modal loop is not entered
        // again from that loop.
        if (!timer->is_running() || timer->m_is_ticking || timer->m_due_ms > up_to_ms)
            continue;
        // A timer on a form ticks only while the form is loaded.
        if (Form* form = timer->form(); form && !form->is_loaded())
            continue;
        // The strict comparison lets the timer registered first win a tie.
        if (due == nullptr || timer->m_due_ms < due->m_due_ms)
            due = timer;
    }
    if (due == nullptr)
        return false;
    // The clock moves to the due time before the handler runs, so the handler sees the moment its
    // tick was due.
    if (m_clock_mode == ClockMode::Manual)
        set_manual_now(due->m_due_ms);
    fire(due);
    return true;
}

void EventLoop::fire(Timer* timer)
{
    // The next due time is set before the handler runs. The manual clock counts from the old due
    // time and so keeps every tick; the steady clock counts from now and drops missed ones: due at
    // 1000, interval 100, fired at 1350 gives 1450.
    timer->m_due_ms = (m_clock_mode == ClockMode::Manual ? timer->m_due_ms : now_ms()) + timer->m_interval;
    timer->m_is_ticking = true;
    struct TickEnd {
        EventLoop& loop;
        Timer* timer;
        ~TickEnd()
        {
            // The tick may have destroyed its own timer.
            if (std::find(loop.m_timers.begin(), loop.m_timers.end(), timer) != loop.m_timers.end())
                timer->m_is_ticking = false;
        }
    } end{*this, timer};
    // A copy, so that a tick handler may replace the timer's handler.
    Handler handler = timer->on_timer;
    if (handler)
        handler();
}

void EventLoop::register_timer(Timer* timer) { m_timers.push_back(timer); }
void EventLoop::unregister_timer(Timer* timer) { std::erase(m_timers, timer); }

}  // namespace taviform
