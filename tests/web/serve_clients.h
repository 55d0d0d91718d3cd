// The web server over real sockets, as its clients see it: connections from loopback addresses
// of a client's choosing, requests and their answers, WebSocket frames as a browser sends them,
// and a server over a stand-in session that answers each command {"ok": its "cmd"} ("slow" takes
// 10 ms, "big" answers a megabyte).
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/serve_bridge.h"
#include "host/serve_http.h"
#include "host/serve_server.h"
#include "host/serve_socket.h"
#include "host/serve_streams.h"
#include "platform/ui/application.h"

namespace taviform::serve_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A connection to the server from a loopback address of the client's choosing (127.0.0.x).
inline int connect_from(const char* from, int port)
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

inline bool send_text(int fd, const std::string& text)
{
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// What the server sends: its first bytes within `first` (a loaded machine may take a while), then
// until it has been quiet for `quiet` or closes; "" when nothing came or it closed at once.
inline std::string receive(int fd, std::chrono::milliseconds quiet = 300ms, std::chrono::milliseconds first = 2s)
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

// Whether the server has closed the connection, waiting up to `wait` for it: a machine under load
// may take a while to get round to it.
inline bool is_closed_by_server(int fd, std::chrono::milliseconds wait = std::chrono::milliseconds(0))
{
    pollfd polled{fd, POLLIN, 0};
    if (::poll(&polled, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    char next = 0;
    return ::recv(fd, &next, 1, MSG_DONTWAIT) <= 0;
}

enum class Opcode : uint8_t { TextFrame = 0x1, BinaryFrame = 0x2, CloseFrame = 0x8, PingFrame = 0x9, PongFrame = 0xA };

// A frame of one piece as a client sends it, masked unless the mask is left out.
inline std::string frame(Opcode opcode, std::string_view payload, std::optional<std::array<uint8_t, 4>> mask = std::nullopt)
{
    std::string bytes(1, static_cast<char>(0x80 | static_cast<uint8_t>(opcode)));
    const uint8_t masked = mask ? 0x80 : 0;
    if (payload.size() < 126) {
        bytes += static_cast<char>(masked | payload.size());
    } else {
        const bool is_short = payload.size() < 65536;
        bytes += static_cast<char>(masked | (is_short ? 126 : 127));
        for (int shift = is_short ? 8 : 56; shift >= 0; shift -= 8)
            bytes += static_cast<char>((payload.size() >> shift) & 0xFF);
    }
    if (mask)
        bytes.append(mask->begin(), mask->end());
    for (size_t i = 0; i < payload.size(); ++i)
        bytes += static_cast<char>(payload[i] ^ (mask ? (*mask)[i % 4] : 0));
    return bytes;
}

// What a server answered on the connection: a whole response, read within the time.
struct Answer {
    int status = 0;
    std::string head;
    std::string body;
};

// Appends what the peer sends next to bytes, waiting until the time at most; false when nothing
// came by then or the connection ended.
inline bool receive_more(int fd, std::string& bytes, Clock::time_point until)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    pollfd polled{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&polled, 1, static_cast<int>(left.count())) <= 0)
        return false;
    char buffer[65536];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return false;
    bytes.append(buffer, static_cast<size_t>(n));
    return true;
}

inline std::optional<Answer> read_answer(int fd, std::chrono::milliseconds wait = 2s)
{
    std::string bytes;
    const auto until = Clock::now() + wait;
    for (;;) {
        const size_t head_end = bytes.find("\r\n\r\n");
        if (head_end != std::string::npos) {
            Answer answer{std::stoi(bytes.substr(9, 3)), bytes.substr(0, head_end + 2), {}};
            const size_t length_at = answer.head.find("Content-Length: ");
            const size_t length = length_at == std::string::npos ? 0 : std::stoul(answer.head.substr(length_at + 16));
            if (bytes.size() >= head_end + 4 + length) {
                answer.body = bytes.substr(head_end + 4, length);
                return answer;
            }
        }
        if (!receive_more(fd, bytes, until))
            return std::nullopt;
    }
}

// The frames a server sent, as (opcode, payload), read from the front of the bytes; a frame
// broken off stays in them.
inline std::vector<std::pair<Opcode, std::string>> server_frames(std::string& bytes)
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

inline constexpr std::array<uint8_t, 4> Mask{0x37, 0xFA, 0x21, 0x3D};

class ServeClientsTest : public ::testing::Test {
protected:
    // A stand-in session: each command is answered {"ok": its "cmd"}; "slow" takes 10 ms and "big"
    // is answered with a megabyte of text.
    ServeClientsTest()
        : session([this] {
              while (const auto input = bridge.next_command()) {
                  const auto& command = std::get<nlohmann::ordered_json>(*input);
                  const nlohmann::ordered_json cmd = command.value("cmd", nlohmann::ordered_json());
                  if (cmd == "slow")
                      std::this_thread::sleep_for(10ms);
                  const std::string ok = cmd == "big" ? '"' + std::string(1 << 20, 'x') + '"' : cmd.dump();
                  bridge.output() << R"({"ok":)" << ok << "}\n" << std::flush;
              }
          })
    {
    }

    // `change_routes` may put routes of the test's own ahead of the server's.
    void start(ConnectionLimits limits, const std::function<void(Routes&)>& change_routes = {})
    {
        settings.token = make_token();
        settings.form_folder = std::filesystem::temp_directory_path();
        streams = std::make_unique<PageStreams>(limits.page_sockets);
        Routes routes = web_routes(settings, bridge, *streams);
        if (change_routes)
            change_routes(routes);
        server = std::make_unique<WebServer>(std::move(routes), limits);
        settings.port = server->bind(0);
        ASSERT_GT(settings.port, 0);
        serving = std::thread([this] { server->listen(); });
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

    std::string post_request(const std::string& body) const
    {
        return "POST /api/command HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(settings.port) +
               "\r\nX-Taviform-Token: " + settings.token + "\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    // A request on a connection of its own, and its answer.
    std::optional<Answer> exchange(const std::string& request, std::chrono::milliseconds wait = 2s)
    {
        const int fd = connect_from("127.0.0.1", settings.port);
        sockets.push_back(fd);
        if (fd < 0 || !send_text(fd, request))
            return std::nullopt;
        return read_answer(fd, wait);
    }

    std::optional<Answer> post(const std::string& body) { return exchange(post_request(body)); }

    Application app{Environment::live()};
    SessionBridge bridge{app};
    WebSettings settings;
    std::unique_ptr<PageStreams> streams;
    std::unique_ptr<WebServer> server;
    std::thread serving;
    std::vector<int> sockets;
    std::thread session;
};

// Whether the socket was closed with the code and its connection then ended, within a second.
inline bool is_closed_with(int fd, uint16_t code)
{
    std::string got;
    const auto until = Clock::now() + 1s;
    std::vector<std::pair<Opcode, std::string>> frames;
    while (frames.empty() && Clock::now() < until) {
        got += receive(fd, 100ms);
        frames = server_frames(got);
    }
    const std::string code_bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return frames.size() == 1 && frames[0].first == Opcode::CloseFrame && frames[0].second.starts_with(code_bytes) &&
           is_closed_by_server(fd, 1s);
}

// "Going away": the server stops.
inline bool is_closed_going_away(int fd)
{
    return is_closed_with(fd, 1001);
}

}  // namespace taviform::serve_test
