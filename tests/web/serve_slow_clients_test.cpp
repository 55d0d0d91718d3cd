// The web server beside slow and greedy clients, over real sockets: a request must arrive whole
// within its deadline, one address holds only so many connections, and the page's connections
// and requests are answered beside them; the page's sockets are opened only by its own upgrade,
// carry its answers, hold no thread the others need and end when the page goes or the server
// stops.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/serve_bridge.h"
#include "host/serve_http.h"
#include "host/serve_server.h"
#include "host/serve_streams.h"
#include "host/web_socket_frames.h"
#include "platform/ui/application.h"

namespace taviform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A connection to the server from a loopback address of the client's choosing (127.0.0.x).
int connect_from(const char* from, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool send_text(int fd, const std::string& text)
{
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// What the server sends: its first bytes within `first` (a loaded machine may take a while), then
// until it has been quiet for `quiet` or closes; "" when nothing came or it closed at once.
std::string receive(int fd, std::chrono::milliseconds quiet = 300ms, std::chrono::milliseconds first = 2s)
{
    std::string got;
    pollfd polled{fd, POLLIN, 0};
    while (::poll(&polled, 1, static_cast<int>((got.empty() ? first : quiet).count())) > 0) {
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

// Whether the server has closed this connection: it reads as ended (or reset) at once.
// Whether the server has closed the connection, waiting up to `wait` for it: a machine under load
// may take a while to get round to it.
bool is_closed_by_server(int fd, std::chrono::milliseconds wait = std::chrono::milliseconds(0))
{
    pollfd polled{fd, POLLIN, 0};
    if (::poll(&polled, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    char next = 0;
    return ::recv(fd, &next, 1, MSG_DONTWAIT) <= 0;
}

// The frames a server sent, as (opcode, payload), read from the front of the bytes; a frame
// broken off stays in them.
std::vector<std::pair<Opcode, std::string>> server_frames(std::string& bytes)
{
    std::vector<std::pair<Opcode, std::string>> frames;
    for (;;) {
        if (bytes.size() < 2)
            return frames;
        size_t length = static_cast<uint8_t>(bytes[1]) & 0x7F;
        size_t header = 2;
        if (length >= 126) {
            header = length == 126 ? 4 : 10;
            if (bytes.size() < header)
                return frames;
            length = 0;
            for (size_t i = 2; i < header; ++i)
                length = (length << 8) | static_cast<uint8_t>(bytes[i]);
        }
        if (bytes.size() < header + length)
            return frames;
        frames.emplace_back(static_cast<Opcode>(bytes[0] & 0x0F), bytes.substr(header, length));
        bytes.erase(0, header + length);
    }
}

constexpr std::array<uint8_t, 4> Mask{0x37, 0xFA, 0x21, 0x3D};

class ServeClientsTest : public ::testing::Test {
protected:
    // A stand-in session: each command is answered {"ok": its "cmd"}.
    ServeClientsTest()
        : session([this] {
              std::string line;
              while (std::getline(bridge.input(), line))
                  bridge.output() << R"({"ok":)" << nlohmann::json::parse(line).value("cmd", nlohmann::json()).dump()
                                  << "}\n" << std::flush;
          })
    {
    }

    // `before_routes` may add routes of the test's own ahead of the server's.
    void start(ConnectionLimits limits, const std::function<void(WebServer&)>& before_routes = {})
    {
        settings.token = make_token();
        settings.form_folder = std::filesystem::temp_directory_path();
        streams = std::make_unique<PageStreams>(limits.page_sockets);
        server = std::make_unique<WebServer>(
            [this](const httplib::Request& request) { return is_page_request(settings, request); },
            page_socket(settings, bridge, *streams), limits);
        if (before_routes)
            before_routes(*server);
        install_routes(*server, settings, bridge, *streams);
        settings.port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(settings.port, 0);
        serving = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running())
            std::this_thread::sleep_for(1ms);
    }

    ~ServeClientsTest() override
    {
        for (const int fd : sockets)
            ::close(fd);
        if (server)
            server->stop();
        if (serving.joinable())
            serving.join();
        bridge.close();
        session.join();
    }

    // A client `from` that opened a request and sent only a part of its headers.
    int slow_client(const char* from)
    {
        const int fd = connect_from(from, settings.port);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(send_text(fd, "GET / HTTP/1.1\r\nHo"));
        sockets.push_back(fd);
        return fd;
    }

    std::string session_request() const { return page_request("/api/session"); }

    std::string page_request(const std::string& path) const
    {
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(settings.port) +
               "\r\nX-Taviform-Token: " + settings.token + "\r\n\r\n";
    }

    // A WebSocket upgrade as the page's browser sends it, with the headers given replacing its own
    // (an empty value leaves the header out).
    std::string upgrade_request(const std::map<std::string, std::string>& changed = {}) const
    {
        std::map<std::string, std::string> headers{
            {"Host", "127.0.0.1:" + std::to_string(settings.port)},
            {"Origin", "http://127.0.0.1:" + std::to_string(settings.port)},
            {"Upgrade", "websocket"},
            {"Connection", "keep-alive, Upgrade"},
            {"Sec-WebSocket-Version", "13"},
            {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
            {"Sec-WebSocket-Protocol", "taviform, " + settings.token},
        };
        for (const auto& [name, value] : changed)
            headers[name] = value;
        std::string request = "GET /api/socket HTTP/1.1\r\n";
        for (const auto& [name, value] : headers)
            if (!value.empty())
                request += name + ": " + value + "\r\n";
        return request + "\r\n";
    }

    // The page's socket, opened; the upgrade's answer is read.
    int open_socket()
    {
        const int fd = connect_from("127.0.0.1", settings.port);
        EXPECT_GE(fd, 0);
        sockets.push_back(fd);
        EXPECT_TRUE(send_text(fd, upgrade_request()));
        const std::string opened = receive(fd);
        EXPECT_TRUE(opened.starts_with("HTTP/1.1 101")) << opened;
        return fd;
    }

    // The frames the server sends until it has been quiet a while.
    static std::vector<std::pair<Opcode, std::string>> receive_frames(int fd, std::chrono::milliseconds quiet = 300ms)
    {
        std::string bytes = receive(fd, quiet);
        return server_frames(bytes);
    }

    httplib::Result post(const std::string& body) const
    {
        httplib::Client page("127.0.0.1", settings.port);
        page.set_read_timeout(2s);
        return page.Post("/api/command", httplib::Headers{{"X-Taviform-Token", settings.token}}, body, "application/json");
    }

    Application app{Environment::live()};
    SessionBridge bridge{app};
    WebSettings settings;
    std::unique_ptr<PageStreams> streams;
    std::unique_ptr<WebServer> server;
    std::thread serving;
    std::vector<int> sockets;
    std::thread session;
};

TEST_F(ServeClientsTest, ThePageIsAnsweredBesideManySlowClientsOfItsAddress)
{
    start({});
    // More slow clients than one address may hold, each a few bytes into its headers.
    for (int i = 0; i < 24; ++i)
        slow_client("127.0.0.1");
    std::this_thread::sleep_for(200ms);

    httplib::Client page("127.0.0.1", settings.port);
    page.set_connection_timeout(1s);
    page.set_read_timeout(1s);
    const auto started = Clock::now();
    const auto answer = page.Get("/api/session", httplib::Headers{{"X-Taviform-Token", settings.token}});
    const auto took = Clock::now() - started;
    ASSERT_TRUE(answer) << "no answer: " << httplib::to_string(answer.error());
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
    limits.threads = 6;
    limits.page_slots = 2;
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
    EXPECT_NE(answer.find("Sec-WebSocket-Accept: " + accept_key("dGhlIHNhbXBsZSBub25jZQ==") + "\r\n"), std::string::npos) << answer;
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
    start({}, [](WebServer& web) {
        web.Get("/api/fault", [](const httplib::Request&, httplib::Response&) { throw std::runtime_error("a fault"); });
    });
    httplib::Client page("127.0.0.1", settings.port);
    page.set_read_timeout(2s);
    page.set_keep_alive(true);
    const httplib::Headers token{{"X-Taviform-Token", settings.token}};
    const auto failed = page.Get("/api/fault", token);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    EXPECT_EQ(failed->body, "the server failed to answer the request: a fault\n");
    const auto next = page.Get("/api/session", token);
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

// Whether the socket was closed with the code and its connection then ended, within a second.
bool is_closed_with(int fd, CloseCode code)
{
    std::string got;
    const auto until = Clock::now() + 1s;
    std::vector<std::pair<Opcode, std::string>> frames;
    while (frames.empty() && Clock::now() < until) {
        got += receive(fd, 100ms);
        frames = server_frames(got);
    }
    const auto number = static_cast<uint16_t>(code);
    const std::string code_bytes{static_cast<char>(number >> 8), static_cast<char>(number & 0xFF)};
    return frames.size() == 1 && frames[0].first == Opcode::CloseFrame && frames[0].second.starts_with(code_bytes) &&
           is_closed_by_server(fd, 1s);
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
    EXPECT_TRUE(is_closed_with(socket, CloseCode::GoingAway));
}

// Each socket holds its thread for as long as it is open: the server has those threads beside the
// others, so with every other thread but one taken by slow clients the page is still answered. A
// socket beyond the cap closes the oldest one, as replaced by a newer page (which the page tells
// from a drop, and does not come back from by itself).
TEST_F(ServeClientsTest, SocketsHoldNoThreadTheOtherRequestsNeed)
{
    ConnectionLimits limits;
    limits.threads = 3;
    limits.page_slots = 0;
    limits.page_sockets = 2;
    start(limits);
    const int first = open_socket();
    open_socket();
    open_socket();
    EXPECT_TRUE(is_closed_with(first, CloseCode::ReplacedByNewerPage));
    slow_client("127.0.0.2");
    slow_client("127.0.0.3");
    std::this_thread::sleep_for(100ms);
    const int page = connect_from("127.0.0.1", settings.port);
    sockets.push_back(page);
    ASSERT_TRUE(send_text(page, session_request()));
    EXPECT_TRUE(receive(page).starts_with("HTTP/1.1 200"));
}

}  // namespace
}  // namespace taviform
