// The bridge between the web threads and the session: a batch that times out keeps its late
// answers to itself, and its commands that had not started never run.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/protocol/line_io.h"
#include "host/serve_bridge.h"
#include "platform/ui/application.h"

namespace taviform {
namespace {

using namespace std::chrono_literals;

// Plays the session on its own thread: {"sleep": ms, "v": x} waits, then answers {"ok": x}.
class BridgeTest : public ::testing::Test {
protected:
    BridgeTest()
        : session([this] {
              LineWriter writer(bridge.output());
              while (const auto input = bridge.next_command()) {
                  const auto& command = std::get<nlohmann::ordered_json>(*input);
                  ++commands_run;
                  std::this_thread::sleep_for(std::chrono::milliseconds(command.value("sleep", 0)));
                  writer.write(json_text({{"said", command.at("v")}}));
                  writer.write(json_text({{"ok", command.at("v")}}));
              }
          })
    {
    }
    ~BridgeTest() override
    {
        bridge.close();
        session.join();
    }

    static nlohmann::ordered_json command(const std::string& v, int sleep_ms = 0)
    {
        return {{"v", v}, {"sleep", sleep_ms}};
    }

    Application app{Environment::live()};
    SessionBridge bridge{app};
    std::atomic<int> commands_run = 0;
    // Declared last because members are initialised in declaration order: the thread uses the
    // bridge and the counter as soon as it starts.
    std::thread session;
};

TEST_F(BridgeTest, LateAnswersOfATimedOutBatchReachNoOtherBatch)
{
    // The second command sleeps 400 ms, past the 150 ms limit, with the third still queued behind
    // it, so just the first has a full result.
    const BatchAnswer slow = bridge.run({command("first"), command("slow", 400), command("never")}, 150ms);
    EXPECT_FALSE(slow.is_complete);
    ASSERT_EQ(slow.results.size(), 1u);
    EXPECT_EQ(slow.results[0], (std::vector<std::string>{R"({"said":"first"})", R"({"ok":"first"})"}));

    // The session may still be asleep in "slow" here; 5 s leaves ample room for the remaining 250
    // ms or so.
    const BatchAnswer next = bridge.run({command("Name")}, 5s);
    EXPECT_TRUE(next.is_complete);
    EXPECT_TRUE(next.pending.empty());
    ASSERT_EQ(next.results.size(), 1u);
    EXPECT_EQ(next.results[0], (std::vector<std::string>{R"({"said":"Name"})", R"({"ok":"Name"})"}));
    // The three are "first", "slow" and "Name".
    EXPECT_EQ(commands_run, 3) << "the timed-out batch's command that had not started never ran";
}

TEST_F(BridgeTest, BatchesInTimeGetEveryAnswerInOrder)
{
    for (int round = 0; round < 3; ++round) {
        const BatchAnswer answer = bridge.run({command("a"), command("b", 5), command("c")}, 5s);
        EXPECT_TRUE(answer.is_complete);
        ASSERT_EQ(answer.results.size(), 3u);
        // Each command writes two lines, "said" and then "ok", so back() is the closing answer.
        EXPECT_EQ(answer.results[1].back(), R"({"ok":"b"})");
        EXPECT_EQ(answer.results[2].back(), R"({"ok":"c"})");
    }
}

// A batch whose lines pass what an answer may hold keeps only where its commands end: every command
// still has its result, the lines past the bound are empty, and the next batch is whole again.
TEST_F(BridgeTest, ABatchPastTheBoundKeepsItsCommandsEndsButNotTheirLines)
{
    const std::string large(MostAnswerBytes / 3, 'x');
    const BatchAnswer answer = bridge.run({command(large), command(large), command("last")}, 5s);
    EXPECT_TRUE(answer.is_complete);
    EXPECT_TRUE(answer.is_too_large);
    ASSERT_EQ(answer.results.size(), 3u);
    EXPECT_EQ(answer.results[0].back(), R"({"ok":")" + large + R"("})");
    EXPECT_EQ(answer.results[2], (std::vector<std::string>{"", ""}));

    const BatchAnswer next = bridge.run({command("small")}, 5s);
    EXPECT_FALSE(next.is_too_large);
    ASSERT_EQ(next.results.size(), 1u);
    EXPECT_EQ(next.results[0].back(), R"({"ok":"small"})");
}

}  // namespace
}  // namespace taviform
