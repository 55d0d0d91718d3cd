// A host session over the sample module, with a registry of its own, fed lines and read back.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/clock.h"
#include "common/locale.h"
#include "host/protocol/line_io.h"
#include "host/session.h"
#include "platform/ui/application.h"

namespace taviform::testing {

using Json = nlohmann::ordered_json;

class HostSessionTest : public ::testing::Test {
protected:
    HostSessionTest()
        : m_registry(std::filesystem::temp_directory_path() /
                     ("taviform-host-test-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".reg"))
    {
        std::filesystem::remove(m_registry);
        setenv("TAVIFORM_REGISTRY", m_registry.c_str(), 1);
        set_user_locale("en-US");
        m_session = std::make_unique<Session>(m_app, m_writer, HostOptions{SAMPLE_MODULE_PATH});
    }
    ~HostSessionTest() override
    {
        m_session.reset();
        set_fixed_now(std::nullopt);
        std::filesystem::remove(m_registry);
    }

    // Starts again with a fresh session that registers this module when a ProgID does not resolve.
    void restart_with_module(const std::string& module_path)
    {
        m_session.reset();
        m_session = std::make_unique<Session>(m_app, m_writer, HostOptions{module_path});
        take_output();
    }

    // Runs the lines as a script and returns every line written since the last call.
    std::vector<Json> run(const std::vector<std::string>& lines)
    {
        std::string script;
        for (const std::string& line : lines)
            script += line + "\n";
        std::istringstream in(script);
        LineReader reader(in);
        EXPECT_EQ(m_session->run(reader), 0);
        return take_output();
    }

    std::vector<Json> take_output()
    {
        std::vector<Json> lines;
        std::istringstream written(m_out.str().substr(m_taken));
        m_taken = m_out.str().size();
        for (std::string line; std::getline(written, line);)
            lines.push_back(Json::parse(line));
        return lines;
    }

    // A form with one sample control on it, the output of setting it up discarded.
    void start_with_sample(const std::string& extra_create_fields = "")
    {
        run({R"({"cmd":"form","name":"Form1"})",
             R"({"cmd":"create","progid":"Sample.Control","name":"Sample1","left":120,"top":240)" +
                 extra_create_fields + "}",
             R"({"cmd":"mode","run":true})"});
    }

    const std::filesystem::path& registry() const { return m_registry; }
    Session& session() { return *m_session; }
    Application& app() { return m_app; }

private:
    std::filesystem::path m_registry;
    Application m_app;
    std::ostringstream m_out;
    size_t m_taken = 0;
    LineWriter m_writer{m_out};
    std::unique_ptr<Session> m_session;
};

inline Json ok_null() { return Json{{"ok", nullptr}}; }
inline Json bstr(const std::string& text) { return Json{{"vt", "BSTR"}, {"v", text}}; }
inline Json event(const std::string& name, const std::string& source, Json args = Json::array())
{
    return Json{{"event", name}, {"source", source}, {"args", std::move(args)}};
}

}  // namespace taviform::testing
