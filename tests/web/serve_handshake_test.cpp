// The heads the HTTP and WebSocket rules forbid, over real sockets: a request names one Host
// (RFC 7230 §5.4), an upgrade carries one key and one Origin and is an HTTP/1.1 GET (RFC 6455
// §4.2.1), and an upgrade late on a kept-alive connection is answered as the first would be.
#include "serve_clients.h"

namespace taviform::serve_test {
namespace {

// The request with a header line added right after its request line.
std::string with_line(std::string request, const std::string& line)
{
    request.insert(request.find("\r\n") + 2, line + "\r\n");
    return request;
}

std::string replaced(std::string request, const std::string& from, const std::string& to)
{
    request.replace(request.find(from), from.size(), to);
    return request;
}

TEST_F(ServeClientsTest, HeadsTheRulesForbidAreRefused)
{
    start({});
    const std::string own_origin = "Origin: http://127.0.0.1:" + std::to_string(settings.port);
    const struct {
        const char* name;
        std::string request;
        int status;
    } cases[] = {
        {"two Host headers", with_line(session_request(), "Host: elsewhere.example"), 400},
        {"two Host headers of the server's own", with_line(session_request(), "Host: 127.0.0.1:" + std::to_string(settings.port)), 400},
        {"an HTTP/1.1 request without a Host", "GET /api/session HTTP/1.1\r\nX-Taviform-Token: " + settings.token + "\r\n\r\n", 400},
        {"two Origin headers", with_line(upgrade_request(), "Origin: http://elsewhere.example"), 400},
        {"two Origin headers of the page's own", with_line(upgrade_request(), own_origin), 400},
        {"two keys", with_line(upgrade_request(), "Sec-WebSocket-Key: AQIDBAUGBwgJCgsMDQ4PEA=="), 400},
        {"a HEAD upgrade", replaced(upgrade_request(), "GET ", "HEAD "), 400},
        {"an HTTP/1.0 upgrade", replaced(upgrade_request(), "HTTP/1.1\r\n", "HTTP/1.0\r\n"), 400},
        {"a POST upgrade", replaced(upgrade_request(), "GET ", "POST "), 400},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const auto answer = exchange(item.request);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, item.status) << answer->head;
        EXPECT_EQ(answer->head.find("Sec-WebSocket-Accept"), std::string::npos) << answer->head;
    }
}

// However many requests the connection carried before, its upgrade is answered 101 with
// "Connection: upgrade" alone, and the socket then carries the page's batches.
TEST_F(ServeClientsTest, AnUpgradeLateOnAKeptAliveConnectionIsAnsweredAsTheFirstWouldBe)
{
    start({});
    const int fd = connect_from("127.0.0.1", settings.port);
    sockets.push_back(fd);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(send_text(fd, session_request()));
        const auto answer = read_answer(fd);
        ASSERT_TRUE(answer) << "request " << i;
        ASSERT_EQ(answer->status, 200);
    }
    ASSERT_TRUE(send_text(fd, upgrade_request()));
    const std::string opened = receive(fd);
    ASSERT_TRUE(opened.starts_with("HTTP/1.1 101")) << opened;
    std::string head = opened.substr(0, opened.find("\r\n\r\n"));
    std::ranges::transform(head, head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_NE(head.find("\r\nconnection: upgrade"), std::string::npos) << opened;
    EXPECT_EQ(head.find("close"), std::string::npos) << opened;
    EXPECT_EQ(head.find("keep-alive"), std::string::npos) << opened;
    ASSERT_TRUE(send_text(fd, frame(Opcode::TextFrame, R"({"id":5,"commands":[{"cmd":"fifth"}]})", Mask)));
    const auto answered = receive_frames(fd);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].second, R"({"id":5,"pending":[],"results":[[{"ok":"fifth"}]]})");
}

}  // namespace
}  // namespace taviform::serve_test
