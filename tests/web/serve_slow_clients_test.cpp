// The web server beside slow and greedy clients, over real sockets: a request must arrive whole
// within its deadline, one address holds only so many connections, and the page's connections
// and requests are answered beside them; the page's streams carry its answers, hold no thread
// the others need and end when the page goes or the server stops.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "host/serve_bridge.h"
#include "host/serve_http.h"
#include "host/serve_server.h"
#include "host/serve_streams.h"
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

// What the server sends until it has been quiet for `quiet` or closes; "" when it closed at once.
std::string receive(int fd, std::chrono::milliseconds quiet = 300ms)
{
    std::string got;
    pollfd polled{fd, POLLIN, 0};
    while (::poll(&polled, 1, static_cast<int>(quiet.count())) > 0) {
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

    void start(ConnectionLimits limits)
    {
        settings.token = make_token();
        settings.form_folder = std::filesystem::temp_directory_path();
        streams = std::make_unique<PageStreams>(limits.page_sockets);
        server = std::make_unique<WebServer>(
            [this](const httplib::Request& request) { return is_page_request(settings, request); }, is_stream_request,
            limits);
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

    // The page's stream, opened; its headers and first event are read.
    int open_stream()
    {
        const int fd = connect_from("127.0.0.1", settings.port);
        EXPECT_GE(fd, 0);
        sockets.push_back(fd);
        EXPECT_TRUE(send_text(fd, page_request("/api/stream")));
        const std::string opened = receive(fd);
        EXPECT_TRUE(opened.starts_with("HTTP/1.1 200")) << opened;
        EXPECT_NE(opened.find("Content-Type: text/event-stream"), std::string::npos) << opened;
        EXPECT_NE(opened.find(R"(data: {"stream":)"), std::string::npos) << opened;
        return fd;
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

// A batch that names the stream is taken at once (202, no body) and answered on the stream, after
// the lines the host wrote unasked; a batch naming no open stream runs nothing.
TEST_F(ServeClientsTest, AStreamCarriesTheAnswersOfItsBatchesAndTheLinesWrittenUnasked)
{
    start({});
    const int stream = open_stream();
    bridge.output() << R"({"event":"Timer","source":"PopUp"})" << '\n' << std::flush;
    EXPECT_NE(receive(stream).find(R"(data: {"lines":[{"event":"Timer","source":"PopUp"}]})" "\n\n"), std::string::npos);

    const auto taken = post(R"({"stream":1,"id":7,"commands":[{"cmd":"first"},{"cmd":"second"}]})");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 202);
    EXPECT_EQ(taken->body, "");
    EXPECT_NE(receive(stream).find(R"(data: {"id":7,"pending":[],"results":[[{"ok":"first"}],[{"ok":"second"}]]})"),
              std::string::npos);

    const struct {
        const char* body;
        int status;
    } refused[] = {
        {R"({"stream":2,"id":8,"commands":[{"cmd":"never"}]})", 409},
        {R"({"stream":1,"commands":[{"cmd":"never"}]})", 400},
        {R"({"stream":"1","id":8,"commands":[{"cmd":"never"}]})", 400},
    };
    for (const auto& item : refused) {
        const auto answer = post(item.body);
        ASSERT_TRUE(answer) << item.body;
        EXPECT_EQ(answer->status, item.status) << item.body;
    }
    const auto unstreamed = post(R"({"commands":[{"cmd":"after"}]})");
    ASSERT_TRUE(unstreamed);
    EXPECT_EQ(unstreamed->body, R"({"pending":[],"results":[[{"ok":"after"}]]})") << "the refused batches ran nothing";
}

// Whether the stream's connection ended with the stream's last chunk within a second.
bool ends_whole(int fd)
{
    std::string got;
    const auto until = Clock::now() + 1s;
    while (!got.ends_with("0\r\n\r\n") && Clock::now() < until)
        got += receive(fd, 100ms);
    std::this_thread::sleep_for(50ms);
    return got.ends_with("0\r\n\r\n") && is_closed_by_server(fd);
}

TEST_F(ServeClientsTest, AStreamEndsWhenThePageGoes)
{
    start({});
    const int stream = open_stream();
    ASSERT_TRUE(streams->is_open(1));
    ::shutdown(stream, SHUT_RDWR);
    const auto until = Clock::now() + 2s;
    while (streams->is_open(1) && Clock::now() < until)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(streams->is_open(1));
}

TEST_F(ServeClientsTest, AStreamEndsWholeWhenTheServerStops)
{
    start({});
    const int stream = open_stream();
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
    EXPECT_TRUE(ends_whole(stream));
}

// Each stream holds its thread for as long as it is open: the server has those threads beside the
// others, so with every other thread but one taken by slow clients the page is still answered. A
// stream beyond the cap ends the oldest one.
TEST_F(ServeClientsTest, StreamsHoldNoThreadTheOtherRequestsNeed)
{
    ConnectionLimits limits;
    limits.threads = 3;
    limits.page_slots = 0;
    limits.page_sockets = 2;
    start(limits);
    const int first = open_stream();
    open_stream();
    open_stream();
    EXPECT_TRUE(ends_whole(first));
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
