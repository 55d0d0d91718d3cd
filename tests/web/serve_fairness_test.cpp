// What other holders of the token can cost the page, over real sockets: a flood of their batches
// delays the page's socket by at most the batch that is running, one batch's answer is bounded,
// and a client that does not read is dropped before what waits for it grows past a bound.
#include "serve_clients.h"

#include <atomic>

namespace taviform::serve_test {
namespace {

// The next text message on the socket, its bytes kept between calls.
std::optional<std::string> next_message(int fd, std::string& bytes, std::chrono::milliseconds wait)
{
    const auto until = Clock::now() + wait;
    for (;;) {
        const auto frames = server_frames(bytes);
        if (!frames.empty())
            return frames.front().second;
        if (!receive_more(fd, bytes, until))
            return std::nullopt;
    }
}

std::string batch_of(const char* cmd, int count, std::optional<int> id = std::nullopt)
{
    nlohmann::json batch{{"commands", nlohmann::json::array()}};
    if (id)
        batch["id"] = *id;
    for (int i = 0; i < count; ++i)
        batch["commands"].push_back({{"cmd", cmd}});
    return batch.dump();
}

// A client whose socket takes in little at a time, so that what it does not read stays with the
// server.
int reluctant_client(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 16 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
}

// Eight clients post batches of twenty 10 ms commands back to back; the page's socket, asking
// every 20 ms, waits at most for the batch that runs (200 ms), never for the queue behind it
// (1.6 s). The bound is generous for a loaded machine; bench/web_flood.mjs gives the figures.
TEST_F(ServeClientsTest, ThePagesSocketGoesBeforeAFloodOfOtherClientsBatches)
{
    start({});
    const int socket = open_socket();
    std::atomic<bool> is_flooding = true;
    std::atomic<int> flooded = 0;
    std::vector<std::thread> flood;
    for (int i = 0; i < 8; ++i) {
        sockets.push_back(connect_from("127.0.0.1", settings.port));
        flood.emplace_back([&, fd = sockets.back()] {
            while (is_flooding && send_text(fd, post_request(batch_of("slow", 20))) && read_answer(fd, 10s))
                ++flooded;
        });
    }
    std::this_thread::sleep_for(300ms);
    std::vector<double> waits;
    std::string bytes;
    for (int id = 1; id <= 20; ++id) {
        const auto sent = Clock::now();
        const bool is_sent = send_text(socket, frame(Opcode::TextFrame, batch_of("quick", 1, id), Mask));
        const auto answer = is_sent ? next_message(socket, bytes, 5s) : std::nullopt;
        if (!answer) {
            ADD_FAILURE() << "batch " << id << " was not answered within 5 s";
            break;
        }
        EXPECT_TRUE(answer->starts_with(R"({"id":)" + std::to_string(id) + ",")) << *answer;
        waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        std::this_thread::sleep_for(20ms);
    }
    is_flooding = false;
    for (auto& client : flood)
        client.join();
    ASSERT_FALSE(waits.empty());
    std::ranges::sort(waits);
    EXPECT_GE(flooded, 8) << "the flood ran";
    EXPECT_LT(waits[waits.size() / 2], 500) << "median, ms; the largest " << waits.back();
}

// A batch whose answer passes 16 MiB is refused with why, on the socket with its id and in a
// response; the next batch is answered as usual.
TEST_F(ServeClientsTest, ABatchWhoseAnswerPassesItsBoundIsRefused)
{
    start({});
    const int socket = open_socket();
    std::string bytes;
    ASSERT_TRUE(send_text(socket, frame(Opcode::TextFrame, batch_of("big", 17, 1), Mask)));
    const auto refused = next_message(socket, bytes, 10s);
    ASSERT_TRUE(refused);
    const auto parsed = nlohmann::json::parse(*refused);
    EXPECT_EQ(parsed.value("id", 0), 1);
    EXPECT_NE(parsed.value("refused", "").find("16 MiB"), std::string::npos) << *refused;
    ASSERT_TRUE(send_text(socket, frame(Opcode::TextFrame, batch_of("after", 1, 2), Mask)));
    EXPECT_EQ(next_message(socket, bytes, 5s), R"({"id":2,"pending":[],"results":[[{"ok":"after"}]]})");

    const auto posted = exchange(post_request(batch_of("big", 17)), 10s);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 507);
    EXPECT_NE(posted->body.find("16 MiB"), std::string::npos) << posted->body;
    // Below the bound, a large answer goes whole.
    const auto whole = exchange(post_request(batch_of("big", 3)), 10s);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_GT(whole->body.size(), 3u << 20);
}

// A client that does not read its answer is dropped at the write time: what waits for it is the
// one answer, itself bounded.
TEST_F(ServeClientsTest, AClientThatDoesNotReadItsAnswerIsDroppedAtTheWriteTime)
{
    ConnectionLimits limits;
    limits.write_timeout = 1s;
    start(limits);
    const int posting = reluctant_client(settings.port);
    sockets.push_back(posting);
    ASSERT_TRUE(send_text(posting, post_request(batch_of("big", 15))));
    std::this_thread::sleep_for(2500ms);
    const std::string got = receive(posting, 300ms);
    EXPECT_LT(got.size(), 15u << 20) << "the answer was sent whole";
    EXPECT_TRUE(is_closed_by_server(posting, 1s));
}

// A socket whose peer does not read ends as soon as what waits for it passes its bound, long
// before its write time.
TEST_F(ServeClientsTest, ASocketWhosePeerDoesNotReadEndsPastItsBound)
{
    ConnectionLimits limits;
    limits.write_timeout = 20s;
    limits.socket_backlog = 4 << 20;
    start(limits);
    const int socket = reluctant_client(settings.port);
    sockets.push_back(socket);
    ASSERT_TRUE(send_text(socket, upgrade_request()));
    const auto until = Clock::now() + 2s;
    while (!streams->is_open(1) && Clock::now() < until)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(streams->is_open(1));
    const std::string line = R"({"event":"Change","source":")" + std::string(1 << 20, 'x') + R"("})";
    for (int i = 0; i < 12; ++i)
        bridge.output() << line << '\n' << std::flush;
    const auto ended_by = Clock::now() + 3s;
    while (streams->is_open(1) && Clock::now() < ended_by)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(streams->is_open(1)) << "the socket is still open";
}

}  // namespace
}  // namespace taviform::serve_test
