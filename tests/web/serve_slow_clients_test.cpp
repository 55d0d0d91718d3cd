// The web server beside slow and greedy clients, over real sockets: a request must arrive whole
// within its deadline, one address holds only so many connections, and the page's connections
// and requests are answered beside them; the page's sockets are opened only by its own upgrade,
// carry its answers, take no room the others need and end when the page goes or the server
// stops.
#include "serve_clients.h"

namespace taviform::serve_test {
namespace {

TEST_F(ServeClientsTest, ThePageIsAnsweredBesideManySlowClientsOfItsAddress)
{
    start({});
    // More slow clients than one address may hold, each a few bytes into its headers.
    for (int i = 0; i < 24; ++i)
        slow_client("127.0.0.1");
    std::this_thread::sleep_for(200ms);

    const auto started = Clock::now();
    const auto answer = exchange(session_request(), 1s);
    const auto took = Clock::now() - started;
    ASSERT_TRUE(answer) << "no answer";
    EXPECT_EQ(answer->status, 200);
    EXPECT_LT(took, 1s);
}

// A client that keeps sending a byte now and then, each within the read timeout, is cut off at
// the request's deadline instead of holding its thread for as long as it likes.
TEST_F(ServeClientsTest, ARequestTrickledInByteByByteEndsAtItsDeadline)
{
    ConnectionLimits limits;
    limits.request_deadline = 1s;
    start(limits);
    const int fd = connect_from("127.0.0.1", settings.port);
    ASSERT_GE(fd, 0);
    sockets.push_back(fd);
    const std::string request = session_request();
    const auto started = Clock::now();
    size_t sent = 0;
    while (sent < request.size() && !is_closed_by_server(fd) && Clock::now() - started < 10s) {
        send_text(fd, request.substr(sent++, 1));
        std::this_thread::sleep_for(200ms);
    }
    const auto took = Clock::now() - started;
    EXPECT_LT(sent, request.size()) << "the whole request was taken";
    EXPECT_GE(took, 900ms);
    EXPECT_LT(took, 3s);
}

// One address holds at most its cap of connections: each newcomer beyond it takes the place of
// the one that has waited longest. Another address keeps its connections.
TEST_F(ServeClientsTest, AnAddressBeyondItsCapLosesItsLongestWaitingConnections)
{
    ConnectionLimits limits;
    limits.per_address = 4;
    start(limits);
    const int other = slow_client("127.0.0.3");
    std::vector<int> greedy;
    for (int i = 0; i < 6; ++i) {
        greedy.push_back(slow_client("127.0.0.2"));
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(200ms);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(is_closed_by_server(greedy[static_cast<size_t>(i)], i < 2 ? 2s : 0ms), i < 2) << "connection " << i;
    EXPECT_FALSE(is_closed_by_server(other));
}

// The page's open connection is never the one given up for a newcomer, however many come, and
// it answers its next request; without the token the same connection would have gone first.
TEST_F(ServeClientsTest, ThePageKeepsItsConnectionWhileOthersFillTheServer)
{
    ConnectionLimits limits;
    limits.connections = 4;
    start(limits);
    const int page = connect_from("127.0.0.1", settings.port);
    ASSERT_GE(page, 0);
    sockets.push_back(page);
    ASSERT_TRUE(send_text(page, session_request()));
    ASSERT_TRUE(receive(page).starts_with("HTTP/1.1 200"));

    const char* addresses[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.7"};
    for (const char* from : addresses) {
        slow_client(from);
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(is_closed_by_server(sockets[1], 2s)) << "the longest-waiting slow client makes room";
    ASSERT_TRUE(send_text(page, session_request()));
    EXPECT_TRUE(receive(page).starts_with("HTTP/1.1 200"));
}

// The upgrade is answered only for the page: its own Host and Origin, the token among the
// protocols offered, and a handshake of the protocol's version with a key.
TEST_F(ServeClientsTest, ASocketIsOpenedOnlyByThePagesOwnUpgrade)
{
    start({});
    const int opened = open_socket();
    static_cast<void>(opened);
    const struct {
        std::map<std::string, std::string> changed;
        const char* status;
    } cases[] = {
        {{{"Origin", ""}}, "HTTP/1.1 403"},
        {{{"Origin", "http://elsewhere.example"}}, "HTTP/1.1 403"},
        {{{"Host", "elsewhere.example"}}, "HTTP/1.1 403"},
        {{{"Sec-WebSocket-Protocol", "taviform, 00000000000000000000000000000000"}}, "HTTP/1.1 403"},
        {{{"Sec-WebSocket-Protocol", "taviform"}}, "HTTP/1.1 403"},
        {{{"Sec-WebSocket-Protocol", settings.token}}, "HTTP/1.1 400"},
        {{{"Sec-WebSocket-Key", "short"}}, "HTTP/1.1 400"},
        {{{"Sec-WebSocket-Version", "8"}}, "HTTP/1.1 426"},
        {{{"Upgrade", ""}}, "HTTP/1.1 426"},
        {{{"Connection", "keep-alive"}}, "HTTP/1.1 426"},
    };
    for (const auto& item : cases) {
        const int fd = connect_from("127.0.0.1", settings.port);
        sockets.push_back(fd);
        const std::string request = upgrade_request(item.changed);
        ASSERT_TRUE(send_text(fd, request));
        const std::string answer = receive(fd);
        EXPECT_TRUE(answer.starts_with(item.status)) << request << answer;
        EXPECT_EQ(answer.find("Sec-WebSocket-Accept"), std::string::npos) << request << answer;
    }

    const int fd = connect_from("127.0.0.1", settings.port);
    sockets.push_back(fd);
    ASSERT_TRUE(send_text(fd, upgrade_request()));
    const std::string answer = receive(fd);
        // The key's answer as the protocol's own example gives it.
    EXPECT_NE(answer.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos) << answer;
    EXPECT_NE(answer.find("Sec-WebSocket-Protocol: taviform\r\n"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("Content-Length"), std::string::npos) << answer;
    EXPECT_EQ(answer.find(settings.token), std::string::npos) << "the token is never sent back";
}

// Each batch is answered on the socket with its id, and the lines written unasked come as they
// are written; a message the server refuses is answered with why, and runs nothing.
TEST_F(ServeClientsTest, ASocketCarriesTheAnswersOfItsBatchesAndTheLinesWrittenUnasked)
{
    start({});
    const int socket = open_socket();
    bridge.output() << R"({"event":"Timer","source":"PopUp"})" << '\n' << std::flush;
    const auto unasked = receive_frames(socket);
    ASSERT_EQ(unasked.size(), 1u);
    EXPECT_EQ(unasked[0].second, R"({"lines":[{"event":"Timer","source":"PopUp"}]})");

    ASSERT_TRUE(send_text(socket, frame(Opcode::TextFrame, R"({"id":7,"commands":[{"cmd":"first"},{"cmd":"second"}]})", Mask)));
    const auto answered = receive_frames(socket);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].first, Opcode::TextFrame);
    EXPECT_EQ(answered[0].second, R"({"id":7,"pending":[],"results":[[{"ok":"first"}],[{"ok":"second"}]]})");

    nlohmann::json too_many{{"id", 9}, {"commands", nlohmann::json::array()}};
    for (int i = 0; i < 201; ++i)
        too_many["commands"].push_back({{"cmd", "never"}});
    const struct {
        std::string message;
        nlohmann::json id;
    } refused[] = {
        {R"({"commands":[{"cmd":"never"}]})", nullptr},
        {R"({"id":"8","commands":[{"cmd":"never"}]})", nullptr},
        {R"({"id":8,"commands":{"cmd":"never"}})", 8},
        {"not json", nullptr},
        {too_many.dump(), 9},
    };
    for (const auto& item : refused) {
        ASSERT_TRUE(send_text(socket, frame(Opcode::TextFrame, item.message, Mask)));
        const auto answer = receive_frames(socket);
        ASSERT_EQ(answer.size(), 1u) << item.message;
        const auto parsed = nlohmann::json::parse(answer[0].second);
        EXPECT_TRUE(parsed.contains("refused")) << answer[0].second;
        EXPECT_EQ(parsed.value("id", nlohmann::json()), item.id) << answer[0].second;
    }
    ASSERT_TRUE(send_text(socket, frame(Opcode::TextFrame, R"({"id":10,"commands":[{"cmd":"after"}]})", Mask)));
    const auto after = receive_frames(socket);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].second, R"({"id":10,"pending":[],"results":[[{"ok":"after"}]]})") << "the refused batches ran nothing";

    const auto posted = post(R"({"commands":[{"cmd":"posted"}]})");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    EXPECT_EQ(posted->body, R"({"pending":[],"results":[[{"ok":"posted"}]]})") << "a page without a socket is answered in the response";
}

// A message whose first character takes more than a byte: the parser's message quotes only its
// first byte, and the refusal that quotes the message must still be well-formed UTF-8. The server
// goes on answering the socket and the other requests.
TEST_F(ServeClientsTest, ASocketMessageOfCharactersBeyondASCIIIsRefusedAndTheServerGoesOn)
{
    start({});
    const int socket = open_socket();
    const std::string messages[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                    "{\"id\":1,\"commands\":[\xC3\xA9]}", "{\"id\":2,\"commands\":[\"\xC3\xA9\" \xC3\xA9]}"};
    for (const std::string& message : messages) {
        ASSERT_TRUE(send_text(socket, frame(Opcode::TextFrame, message, Mask))) << message;
        const auto answer = receive_frames(socket);
        ASSERT_EQ(answer.size(), 1u) << message;
        EXPECT_EQ(answer[0].first, Opcode::TextFrame);
        const auto parsed = nlohmann::json::parse(answer[0].second);
        EXPECT_NE(parsed.value("refused", "").find("no JSON text"), std::string::npos) << answer[0].second;
    }
    ASSERT_TRUE(send_text(socket, frame(Opcode::TextFrame, R"({"id":3,"commands":[{"cmd":"after"}]})", Mask)));
    const auto after = receive_frames(socket);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].second, R"({"id":3,"pending":[],"results":[[{"ok":"after"}]]})");
    const auto posted = post("\xC3\xA9");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 400);
}

// A handler that throws: its request is answered 500 with the reason, and the connection's thread
// goes on to answer the next request on the same connection.
TEST_F(ServeClientsTest, ARequestWhoseHandlerThrowsIsAnsweredWithAnErrorAndTheServerGoesOn)
{
    start({}, [](Routes& routes) {
        routes.answer = [answer = routes.answer](const HttpRequest& request) {
            if (request.target() == "/api/fault")
                throw std::runtime_error("a fault");
            return answer(request);
        };
    });
    const int page = connect_from("127.0.0.1", settings.port);
    sockets.push_back(page);
    ASSERT_TRUE(send_text(page, page_request("/api/fault")));
    const auto failed = read_answer(page);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(failed->body, "the server failed to answer the request: a fault\n");
    ASSERT_TRUE(send_text(page, session_request()));
    const auto next = read_answer(page);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
}

// A peer that breaks the protocol is told why, in a close frame, and its connection ends; so does
// one whose frame comes too slowly, at the request's deadline.
TEST_F(ServeClientsTest, ASocketThatBreaksTheProtocolOrTricklesIsClosedWithItsReason)
{
    ConnectionLimits limits;
    limits.request_deadline = 1s;
    start(limits);
    const int unmasked = open_socket();
    ASSERT_TRUE(send_text(unmasked, frame(Opcode::TextFrame, R"({"id":1,"commands":[]})")));
    const auto told = receive_frames(unmasked);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, Opcode::CloseFrame);
    EXPECT_EQ(told[0].second.substr(0, 2), std::string("\x03\xEA", 2)) << "1002: a protocol error";
    EXPECT_TRUE(is_closed_by_server(unmasked, 2s));

    const int slow = open_socket();
    const std::string bytes = frame(Opcode::TextFrame, R"({"id":1,"commands":[]})", Mask);
    const auto started = Clock::now();
    std::string got;
    for (size_t sent = 0; sent < bytes.size() && got.empty() && Clock::now() - started < 5s; ++sent) {
        send_text(slow, bytes.substr(sent, 1));
        got = receive(slow, 200ms, 200ms);
    }
    const auto frames = server_frames(got);
    ASSERT_EQ(frames.size(), 1u) << "the frame was taken whole, or no close came";
    EXPECT_EQ(frames[0].first, Opcode::CloseFrame);
    EXPECT_GE(Clock::now() - started, 900ms);
    EXPECT_LT(Clock::now() - started, 3s);
}

TEST_F(ServeClientsTest, ASocketEndsWhenThePageGoes)
{
    start({});
    const int socket = open_socket();
    ASSERT_TRUE(streams->is_open(1));
    ::shutdown(socket, SHUT_RDWR);
    const auto until = Clock::now() + 2s;
    while (streams->is_open(1) && Clock::now() < until)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(streams->is_open(1));
}

TEST_F(ServeClientsTest, ASocketIsClosedWithItsReasonWhenTheServerStops)
{
    start({});
    const int socket = open_socket();
    // An idle connection of the page beside it stops as promptly.
    const int idle = connect_from("127.0.0.1", settings.port);
    sockets.push_back(idle);
    ASSERT_TRUE(send_text(idle, session_request()));
    ASSERT_TRUE(receive(idle).starts_with("HTTP/1.1 200"));
    const auto started = Clock::now();
    streams->close();
    server->stop();
    serving.join();
    EXPECT_LT(Clock::now() - started, 1s);
    EXPECT_TRUE(is_closed_going_away(socket));
}

// The page's sockets take no room among the connections the others need, so with every other
// place but one taken by slow clients the page is still answered. A socket beyond the cap closes
// the oldest one, saying that a newer page replaced it.
TEST_F(ServeClientsTest, SocketsTakeNoRoomTheOtherRequestsNeed)
{
    ConnectionLimits limits;
    limits.connections = 3;
    limits.page_sockets = 2;
    start(limits);
    const int first = open_socket();
    open_socket();
    open_socket();
    EXPECT_TRUE(is_closed_with(first, ReplacedCloseCode));
    slow_client("127.0.0.2");
    slow_client("127.0.0.3");
    std::this_thread::sleep_for(100ms);
    const int page = connect_from("127.0.0.1", settings.port);
    sockets.push_back(page);
    ASSERT_TRUE(send_text(page, session_request()));
    EXPECT_TRUE(receive(page).starts_with("HTTP/1.1 200"));
}

}  // namespace
}  // namespace taviform::serve_test
