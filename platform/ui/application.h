// Application: the one UI thread, an event loop and a desktop over the environment it was given.
#pragma once

#include <optional>

#include "common/clock.h"
#include "common/locale.h"
#include "platform/ui/desktop.h"
#include "platform/ui/environment.h"
#include "platform/ui/event_loop.h"

namespace taviform {

// The event loop (queue, timers, modal loops) and the desktop (windows, focus, boxes, menus) of
// one UI thread. Code that needs only one of them may take it as an EventLoop& or a Desktop&.
class Application : public EventLoop, public Desktop {
public:
    explicit Application(const Environment& environment = Environment::deterministic());
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application of the process: the most recently constructed one still alive, else a
    // deterministic one made on first use. Widgets must not outlive their application.
    static Application& current();
    // False once the application has been destroyed (widgets that outlive it check this).
    static bool is_alive(const Application* app);

    EventLoop& loop() { return *this; }
    Desktop& desktop() { return *this; }

    // A host's settings, which hold until the application ends: Now() fixed at a moment (on a
    // manual clock it then moves on with the timers' time) and the user locale.
    void set_now(Date moment);
    void set_locale(std::string_view name);

private:
    Application* m_previous = nullptr;
    // What the environment and the settings replaced, restored when the application ends.
    std::optional<FixedClockGuard> m_now;
    std::optional<LocaleGuard> m_locale;
};

}  // namespace taviform
