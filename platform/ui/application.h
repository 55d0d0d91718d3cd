// Application: the one UI thread: event queue, nested modal loops, timers, windows, focus, boxes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/types.h"

namespace taviform {

class Form;
class Timer;
class Widget;

// Manual: time moves only by advance_time (tests); Monotonic: the system's steady clock (program).
enum class ClockMode { Manual, Monotonic };

// What a modal loop does when it has nothing left to dispatch and its window is still open.
// Fail: throw ModalStalled (tests: an unanswered box fails the test instead of hanging).
// Wait: block until an event is posted or a timer falls due (a live host).
enum class StallPolicy { Fail, Wait };

// Thrown when a modal loop waits for an answer that nothing will give.
class ModalStalled : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The screen: size in twips, twips per pixel, the cursor in pixels; set by the display or tests.
struct Screen {
    Twips width = 15360;   // 1024 pixels
    Twips height = 11520;  // 768 pixels
    Twips twips_per_pixel_x = 15;
    Twips twips_per_pixel_y = 15;
    int32_t cursor_x = 0;  // pixels
    int32_t cursor_y = 0;
};

enum class DialogKind { MessageBox, InputBox };

// An open message box (OK only) or input box.
struct Dialog {
    DialogKind kind = DialogKind::MessageBox;
    WindowHandle handle = 0;
    Text text;    // the message or the prompt
    Text title;   // as shown: the application's title when none was given
    Text answer;  // input box: starts as the default answer
    bool is_closed = false;
    bool is_cancelled = false;
};

class Application {
public:
    explicit Application(ClockMode clock = ClockMode::Manual);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application of the process: the most recently constructed one still alive, else a
    // default one (manual clock) made on first use. Widgets must not outlive their application.
    static Application& current();
    // False once the application has been destroyed (widgets that outlive it check this).
    static bool is_alive(const Application* app);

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
    // (ties in the order the timers were created) and dispatching the queue after each tick.
    void advance_time(int64_t ms);

    // --- Screen and windows.
    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }
    // The application's title: the title of a box shown without one of its own.
    Text title = u"Taviform";
    // Every form alive, in the order created.
    const std::vector<Form*>& forms() const { return m_forms; }
    // The shown forms, bottom to top.
    std::vector<Form*> shown_forms() const;
    Form* active_form() const { return m_active_form; }
    // The active window: an open box, else the active form; 0 when none.
    WindowHandle active_window() const;
    Widget* find_widget(WindowHandle handle) const;

    // --- Focus.
    Widget* focused_widget() const { return m_focus; }
    // Moves the focus (nullptr: no widget). Raises, in order: the old widget's LostFocus; exits of
    // the focus scopes (user controls) left, innermost first; entries of those entered, outermost
    // first; the new widget's GotFocus. Moving inside one scope raises neither exit nor entry.
    void set_focus(Widget* widget);
    // Activates a shown form: the old one's Deactivate, the new one's Activate, and the focus
    // moves to the widget it last held (or its first in tab order).
    void activate(Form& form);

    // --- Boxes. Both are modal and return when answered.
    // Returns 1 (OK).
    int16_t message_box(TextView text, TextView title = {});
    // The answer, or "" when cancelled.
    Text input_box(TextView prompt, TextView title = {}, TextView default_answer = {});
    // The open boxes, bottom to top.
    const std::vector<std::unique_ptr<Dialog>>& dialogs() const { return m_dialogs; }
    Dialog* top_dialog() const { return m_dialogs.empty() ? nullptr : m_dialogs.back().get(); }
    // Answers the top box: OK on a message box, the answer on an input box. logic_error when the
    // top box is not of that kind or none is open.
    void answer_message_box();
    void answer_input_box(TextView answer);
    void cancel_input_box();

    // --- Menus.
    const OpenMenu* open_menu() const { return m_open_menu; }
    // Closes the open menu choosing the named item (enabled, visible, not a separator), or none.
    void choose_menu_item(std::string_view name);
    void dismiss_menu();

    // Internal registrations made by widgets, forms and timers.
    void register_form(Form* form);
    void unregister_form(Form* form);
    void register_timer(Timer* timer);
    void unregister_timer(Timer* timer);
    void forget_widget(Widget* widget);
    void form_hidden(Form& form);
    void run_menu(OpenMenu& menu);
    void register_widget(Widget* widget);
    void form_shown(Form& form);
    std::vector<Widget*> all_widgets() const;

private:
    bool dispatch_one();
    bool fire_due_timer(int64_t up_to_ms);
    void wait_for_work();
    void stall(const std::string& what);
    void fire(Timer* timer);
    Form* topmost_other_form(const Form* except) const;
    // Runs the box until it closes and removes it; returns its answer ("" when cancelled).
    Text run_dialog(Dialog& dialog, const std::string& what);
    void activate_with_focus(Form& form, Widget* focus);
    Dialog& top_dialog_of_kind(DialogKind kind, const char* action);

    Application* m_previous = nullptr;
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

    Screen m_screen;
    std::vector<Form*> m_forms;
    std::vector<Form*> m_z_order;  // shown forms, bottom to top
    Form* m_active_form = nullptr;
    Widget* m_focus = nullptr;
    std::vector<std::unique_ptr<Dialog>> m_dialogs;
    OpenMenu* m_open_menu = nullptr;
    // Every widget alive by its handle; handles only grow, so this is also the order created.
    std::map<WindowHandle, Widget*> m_widgets;
};

}  // namespace taviform
