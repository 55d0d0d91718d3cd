// The web server beside slow clients: connections that send a header byte now and then do not
// keep the page's requests from being answered at once.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "host/serve_bridge.h"
#include "host/serve_http.h"
#include "platform/ui/application.h"

namespace taviform {
namespace {

using namespace std::chrono_literals;

int connect_to(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(ServeSlowClients, ThePageIsAnsweredBesideThem)
{
    Application app(Environment::live());
    SessionBridge bridge(app);
    WebSettings settings;
    settings.token = make_token();
    settings.form_folder = std::filesystem::temp_directory_path();
    httplib::Server server;
    install_routes(server, settings, bridge);
    settings.port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(settings.port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(1ms);

    // More slow clients than a small pool has threads, each a few bytes into its headers.
    std::vector<int> slow;
    for (int i = 0; i < 24; ++i) {
        const int fd = connect_to(settings.port);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "GET / HTTP/1.1\r\nHo", 18), 18);
        slow.push_back(fd);
    }
    std::this_thread::sleep_for(200ms);

    httplib::Client page("127.0.0.1", settings.port);
    page.set_connection_timeout(1s);
    page.set_read_timeout(1s);
    const httplib::Headers headers{{"X-Taviform-Token", settings.token}};
    const auto started = std::chrono::steady_clock::now();
    const auto answer = page.Get("/api/session", headers);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(answer) << "no answer: " << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_LT(took, 1s);

    for (const int fd : slow)
        ::close(fd);
    server.stop();
    serving.join();
    bridge.close();
}

}  // namespace
}  // namespace taviform
