// HostBench: an in-process host session over the real module, for benchmarks that drive controls
// the way `taviform host` does.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "common/locale.h"
#include "host/protocol/line_io.h"
#include "host/session.h"
#include "platform/ui/application.h"

namespace taviform {

inline std::filesystem::path work_file(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("taviform-bench-" + std::to_string(::getpid()) + "-" + name);
}

inline void remove_registry(const std::filesystem::path& registry)
{
    std::filesystem::remove(registry);
    // The registry's writers take their lock on a file beside it.
    std::filesystem::remove(registry.string() + ".lock");
}

// A host session over the real module, with a registry of its own.
class HostBench {
public:
    HostBench() : m_registry(work_file("registry.reg"))
    {
        setenv("TAVIFORM_REGISTRY", m_registry.c_str(), 1);
        set_user_locale("en-US");
        m_session = std::make_unique<Session>(m_app, m_writer, HostOptions{TAVIFORM_MODULE_PATH});
    }
    ~HostBench()
    {
        m_session.reset();
        remove_registry(m_registry);
    }
    HostBench(const HostBench&) = delete;
    HostBench& operator=(const HostBench&) = delete;

    void run(const std::string& line)
    {
        m_session->execute(line);
        m_out.str("");
    }

    // Runs the line and returns what the session wrote for it.
    std::string answer(const std::string& line)
    {
        m_session->execute(line);
        std::string written = m_out.str();
        m_out.str("");
        return written;
    }

    // The form "Big" with that many Text boxes, in design mode.
    void make_form(int64_t controls)
    {
        run(R"({"cmd":"form","name":"Big"})");
        for (int64_t i = 0; i < controls; ++i)
            run(R"({"cmd":"create","progid":"Taviform.TaviText","name":"Text)" + std::to_string(i) +
                R"(","left":120,"top":)" + std::to_string(120 + 30 * (i % 300)) + "}");
    }

private:
    std::filesystem::path m_registry;
    Application m_app;
    std::ostringstream m_out;
    LineWriter m_writer{m_out};
    std::unique_ptr<Session> m_session;
};

}  // namespace taviform
