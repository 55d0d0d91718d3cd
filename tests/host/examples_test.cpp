// The scenario files of examples/: each script, run in a fresh session, writes exactly the lines
// of its expected-output file.
#include <fstream>

#include "host_fixture.h"

namespace taviform::testing {
namespace {

std::vector<std::string> lines_of(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::vector<std::filesystem::path> scenarios()
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR))
        if (entry.path().extension() == ".jsonl" && entry.path().stem().extension() != ".expected")
            found.push_back(entry.path());
    std::ranges::sort(found);
    return found;
}

class Example : public HostSessionTest {
protected:
    // Runs, each in a fresh session on the module, every scenario whose file name does (or does
    // not) start with "sample-".
    void run_scenarios(const std::string& module_path, bool on_sample_module)
    {
        const auto found = scenarios();
        ASSERT_FALSE(found.empty());
        for (const auto& script : found) {
            if (script.filename().string().starts_with("sample-") != on_sample_module)
                continue;
            SCOPED_TRACE(script.filename().string());
            restart_with_module(module_path);
            check(script);
        }
    }
    void check(const std::filesystem::path& script);
};

TEST_F(Example, SampleScenariosWriteTheirExpectedLines) { run_scenarios(SAMPLE_MODULE_PATH, true); }

// The other scenarios drive the controls of the Taviform module itself.
TEST_F(Example, ModuleScenariosWriteTheirExpectedLines) { run_scenarios(TAVIFORM_MODULE_PATH, false); }

void Example::check(const std::filesystem::path& script)
{
    auto expected_path = script;
    expected_path.replace_extension(".expected.jsonl");
    const auto expected = lines_of(expected_path);
    ASSERT_FALSE(expected.empty()) << "no expected output " << expected_path;
    const auto written = run(lines_of(script));
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(written[i], Json::parse(expected[i])) << "line " << i + 1;
}

}  // namespace
}  // namespace taviform::testing
