// EventLoop: the UI thread's queue, nested modal loops and timers, on the environment's clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/environment.h"

namespace taviform {

class Timer;

// Thrown when a modal loop waits for an answer that nothing will give.
class ModalStalled : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class EventLoop {
public:
    explicit EventLoop(const Environment& environment);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // --- The event queue. post and wait_until_idle may be called from any thread; everything
    // else only on the UI thread (the thread that constructed the application, or that runs run()).
    void post(std::function<void()> event);
    // Blocks a non-UI thread until the queue is empty and the UI thread waits for more.
    void wait_until_idle();
    // Dispatches queued events (and what they queue) until the queue is empty.
    void run_until_idle();
    // Dispatches queued events and fires the timers due now, without waiting: for a host whose
    // UI thread waits for its own input in between and must keep the timers going meanwhile.
    void run_due_work();
    // The main loop of a live host: dispatches events and timers until quit().
    void run();
    void quit();

    // --- Modal loops.
    // Dispatches events until `is_done` holds. When idle and not done: runs the next scripted
    // action, else follows the stall policy. `what` names the window in a stall message.
    void run_modal(const std::function<bool()>& is_done, const std::string& what);
    int modal_depth() const { return m_modal_depth; }
    // Queues an action that runs when a modal loop next has nothing to do ("when the input box
    // opens, answer X"). Actions run one per idle moment, in the order given.
    void script(std::function<void()> action);
    size_t pending_script_actions() const { return m_script.size(); }
    StallPolicy stall_policy() const { return m_stall_policy; }
    void set_stall_policy(StallPolicy policy) { m_stall_policy = policy; }

    // --- Time.
    ClockMode clock_mode() const { return m_clock_mode; }
    int64_t now_ms() const;
    // Manual clock: moves time on by `ms`, firing every timer that falls due in order of due time
    // (ties in the order the timers were created) and dispatching the queue after each tick. A
    // fixed Now() moves on with it.
    void advance_time(int64_t ms);

private:
    friend class Timer;
    void register_timer(Timer* timer);
    void unregister_timer(Timer* timer);

    bool dispatch_one();
    bool fire_due_timer(int64_t up_to_ms);
    void wait_for_work();
    void stall(const std::string& what);
    void fire(Timer* timer);
    // The manual clock moves to `ms`, and a fixed Now() with it.
    void set_manual_now(int64_t ms);

    ClockMode m_clock_mode;
    StallPolicy m_stall_policy;
    std::thread::id m_ui_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
    bool m_is_waiting = false;
    bool m_quit = false;

    int m_modal_depth = 0;
    std::deque<std::function<void()>> m_script;

    int64_t m_manual_now = 0;
    int64_t m_start_ms = 0;
    std::vector<Timer*> m_timers;
};

}  // namespace taviform
