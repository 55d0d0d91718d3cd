// The UI thread: the application of the process, the event queue, modal loops and timers.
#include "platform/ui/application.h"

#include <algorithm>
#include <chrono>

#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "platform/ui/widget.h"

namespace taviform {
namespace {

Application* g_current = nullptr;
std::vector<const Application*> g_alive;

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

Application::Application(ClockMode clock)
    : m_previous(g_current), m_clock_mode(clock),
      m_stall_policy(clock == ClockMode::Manual ? StallPolicy::Fail : StallPolicy::Wait),
      m_ui_thread(std::this_thread::get_id()), m_start_ms(steady_ms())
{
    g_current = this;
    g_alive.push_back(this);
}

Application::~Application()
{
    std::erase(g_alive, this);
    // Applications end in any order in tests; the current one falls back to one still alive.
    if (g_current == this)
        g_current = is_alive(m_previous) ? m_previous : nullptr;
}

bool Application::is_alive(const Application* app)
{
    return app != nullptr && std::find(g_alive.begin(), g_alive.end(), app) != g_alive.end();
}

Application& Application::current()
{
    if (g_current == nullptr) {
        // Made once and kept for the life of the process: widgets created without an application
        // of their own live here.
        static Application* fallback = new Application(ClockMode::Manual);
        g_current = fallback;
    }
    return *g_current;
}

void Application::post(std::function<void()> event)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(event));
    }
    m_cv.notify_all();
}

void Application::wait_until_idle()
{
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [&] { return (m_queue.empty() && m_is_waiting) || m_quit; });
}

bool Application::dispatch_one()
{
    std::function<void()> event;
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return false;
        event = std::move(m_queue.front());
        m_queue.pop_front();
    }
    event();
    return true;
}

void Application::run_until_idle()
{
    while (dispatch_one()) {
    }
}

void Application::run_due_work()
{
    run_until_idle();
    while (m_clock_mode == ClockMode::Monotonic && fire_due_timer(now_ms()))
        run_until_idle();
}

void Application::run()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = false;
    }
    m_ui_thread = std::this_thread::get_id();
    for (;;) {
        run_until_idle();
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

void Application::quit()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_cv.notify_all();
}

void Application::wait_for_work()
{
    std::unique_lock lock(m_mutex);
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

void Application::run_modal(const std::function<bool()>& is_done, const std::string& what)
{
    DepthGuard depth(m_modal_depth);
    while (!is_done()) {
        if (dispatch_one())
            continue;
        if (m_clock_mode == ClockMode::Monotonic && fire_due_timer(now_ms()))
            continue;
        if (!m_script.empty()) {
            auto action = std::move(m_script.front());
            m_script.pop_front();
            action();
            continue;
        }
        if (m_stall_policy == StallPolicy::Fail)
            stall(what);
        {
            std::lock_guard lock(m_mutex);
            if (m_quit)
                return;
        }
        wait_for_work();
    }
}

void Application::stall(const std::string& what)
{
    throw ModalStalled(what + " is open and nothing answers it: script an answer before it opens");
}

void Application::script(std::function<void()> action) { m_script.push_back(std::move(action)); }

int64_t Application::now_ms() const
{
    return m_clock_mode == ClockMode::Manual ? m_manual_now : steady_ms() - m_start_ms;
}

void Application::advance_time(int64_t ms)
{
    if (m_clock_mode != ClockMode::Manual)
        throw std::logic_error("advance_time needs the manual clock");
    int64_t target = m_manual_now + ms;
    while (fire_due_timer(target))
        run_until_idle();
    m_manual_now = std::max(m_manual_now, target);
    run_until_idle();
}

bool Application::fire_due_timer(int64_t up_to_ms)
{
    Timer* due = nullptr;
    for (Timer* timer : m_timers) {
        if (!timer->is_running() || timer->m_is_ticking || timer->m_due_ms > up_to_ms)
            continue;
        // A timer on a form ticks only while the form is loaded.
        if (Form* form = timer->form(); form && !form->is_loaded())
            continue;
        if (due == nullptr || timer->m_due_ms < due->m_due_ms)
            due = timer;
    }
    if (due == nullptr)
        return false;
    if (m_clock_mode == ClockMode::Manual)
        m_manual_now = std::max(m_manual_now, due->m_due_ms);
    fire(due);
    return true;
}

void Application::fire(Timer* timer)
{
    timer->m_due_ms = (m_clock_mode == ClockMode::Manual ? timer->m_due_ms : now_ms()) + timer->m_interval;
    timer->m_is_ticking = true;
    struct TickEnd {
        Application& app;
        Timer* timer;
        ~TickEnd()
        {
            // The tick may have destroyed its own timer.
            if (std::find(app.m_timers.begin(), app.m_timers.end(), timer) != app.m_timers.end())
                timer->m_is_ticking = false;
        }
    } end{*this, timer};
    // A copy, so that a tick handler may replace the timer's handler.
    Handler handler = timer->on_timer;
    if (handler)
        handler();
}

void Application::register_timer(Timer* timer) { m_timers.push_back(timer); }
void Application::unregister_timer(Timer* timer) { std::erase(m_timers, timer); }

}  // namespace taviform
