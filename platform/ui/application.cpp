// The application of the process, and the environment's settings it holds while it lives.
#include "platform/ui/application.h"

#include <algorithm>
#include <vector>

namespace taviform {
namespace {

Application* g_current = nullptr;
std::vector<const Application*> g_alive;

}  // namespace

Application::Application(const Environment& environment)
    : EventLoop(environment), Desktop(*this, environment), m_previous(g_current)
{
    if (environment.now)
        set_now(*environment.now);
    if (!environment.locale.empty())
        set_locale(environment.locale);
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
        static Application* fallback = new Application();
        g_current = fallback;
    }
    return *g_current;
}

void Application::set_now(Date moment)
{
    if (m_now)
        set_fixed_now(moment);
    else
        m_now.emplace(moment);
}

void Application::set_locale(std::string_view name)
{
    if (m_locale)
        set_user_locale(name);
    else
        m_locale.emplace(name);
}

}  // namespace taviform
