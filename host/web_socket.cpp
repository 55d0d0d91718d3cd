// The web server's sockets: waiting on the peer and on a wakeup at once, and whole writes.
#include "host/web_socket.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace taviform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a quiet socket looks whether the server stops.
constexpr milliseconds StopLook{100};

// A negative timeout would make poll wait without end, so it is raised to 0. An interrupting
// signal counts as a timeout: the caller's loop goes round again, and the revents, zero from the
// start, report nothing.
int poll_until(std::array<pollfd, 2>& polled, milliseconds wait)
{
    const int ready = ::poll(polled.data(), polled.size(), static_cast<int>(std::max<milliseconds::rep>(wait.count(), 0)));
    return ready < 0 && errno == EINTR ? 0 : ready;
}

}  // namespace

// Nonblocking, so that clear() returns at once when no signal is pending. A constructed Wakeup has
// a valid descriptor, since a failure throws.
Wakeup::Wakeup() : m_descriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

Wakeup::~Wakeup()
{
    ::close(m_descriptor);
}

void Wakeup::signal() const
{
    const uint64_t one = 1;
    // Signals add up in the eventfd's counter, so several before one clear() wake the thread once.
    // A write can be refused when the counter is full, but then the descriptor is readable
    // already.
    static_cast<void>(::write(m_descriptor, &one, sizeof one));
}

void Wakeup::clear() const
{
    uint64_t count = 0;
    // One read takes the whole count and sets it back to zero, which makes the descriptor quiet
    // for the next poll.
    static_cast<void>(::read(m_descriptor, &count, sizeof count));
}

// `limits` is kept by reference and must outlive the socket object. The bytes already read become
// the start of m_bytes, so a frame sent right behind the upgrade request is parsed before the
// first wait.
WebSocket::WebSocket(int socket, std::string already_read, const ConnectionLimits& limits, size_t most_message_bytes,
                     std::function<bool()> is_stopping)
    : m_socket(socket),
      m_bytes(std::move(already_read)),
      m_limits(limits),
      m_reader(most_message_bytes),
      m_is_stopping(std::move(is_stopping))
{
}

bool WebSocket::receive()
{
    // Takes at most 16 KiB a call; what is left stays in the kernel, and the next poll reports it
    // again.
    std::array<char, 16 * 1024> buffer{};
    const ssize_t received = ::recv(m_socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
    // Having nothing to read, or being interrupted, is no loss of the peer; other errors are.
    if (received < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (received == 0)
        return false;
    m_bytes.append(buffer.data(), static_cast<size_t>(received));
    return true;
}

WebSocket::Next WebSocket::next(std::string& message, const Wakeup& wakeup)
{
    // A frame's first bytes start its deadline; a quiet socket may wait as long as the page stays.
    std::optional<Clock::time_point> deadline;
    for (;;) {
        if (m_is_closed)
            return Next::Ended;
        // Parsing comes before waiting: one read can bring several messages, and poll would not
        // report bytes that are already in m_bytes.
        Incoming incoming = m_reader.take(m_bytes);
        if (auto* text = std::get_if<TextMessage>(&incoming)) {
            message = std::move(text->text);
            return Next::Message;
        }
        if (auto* ping = std::get_if<Ping>(&incoming)) {
            if (!send_frame(frame(Opcode::PongFrame, ping->payload)))
                return Next::Ended;
            // Bytes behind the ping belong to another frame, which gets a deadline of its own on
            // the next pass.
            deadline.reset();
            continue;
        }
        if (auto* request = std::get_if<CloseRequest>(&incoming)) {
            // NoStatus only says that the peer's frame had no code and cannot itself be sent, so
            // Normal is the answer. A given code, such as 3001, is sent back.
            const bool has_code = request->code != static_cast<uint16_t>(CloseCode::NoStatus);
            close(has_code ? static_cast<CloseCode>(request->code) : CloseCode::Normal, "");
            return Next::Ended;
        }
        if (auto* fault = std::get_if<Fault>(&incoming)) {
            close(fault->code, fault->reason);
            return Next::Ended;
        }
        // The deadline is set once and more bytes do not move it, so a peer sending a byte at a
        // time gains nothing.
        if (m_bytes.empty())
            deadline.reset();
        else if (!deadline)
            deadline = Clock::now() + m_limits.request_deadline;
        milliseconds wait = StopLook;
        if (deadline) {
            // Rounded up, so that 0.4 ms left waits 1 ms and does not count as expired.
            const auto left = std::chrono::ceil<milliseconds>(*deadline - Clock::now());
            if (left <= milliseconds(0)) {
                close(CloseCode::ProtocolError, "a frame did not arrive whole in time");
                return Next::Ended;
            }
            wait = std::min(wait, left);
        }
        std::array<pollfd, 2> polled{pollfd{m_socket, POLLIN, 0}, pollfd{wakeup.descriptor(), POLLIN, 0}};
        const int ready = poll_until(polled, wait);
        if (ready < 0)
            return Next::Ended;
        // The wakeup goes first. Data on the socket is not lost by that, as it stays unread until
        // the next call.
        if ((polled[1].revents & POLLIN) != 0) {
            wakeup.clear();
            return Next::Woken;
        }
        if ((polled[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !receive())
            return Next::Ended;
        if (ready == 0 && m_is_stopping()) {
            close(CloseCode::GoingAway, "the server stops");
            return Next::Ended;
        }
    }
}

// One time budget covers the whole frame and is not renewed when a part goes out. False may mean
// that part of the frame was sent.
bool WebSocket::send_frame(const std::string& bytes)
{
    std::string_view left = bytes;
    const auto until = Clock::now() + m_limits.write_timeout;
    while (!left.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end
        // the process by default.
        const ssize_t sent = ::send(m_socket, left.data(), left.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            left.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const auto wait = std::chrono::ceil<milliseconds>(until - Clock::now());
        pollfd polled{m_socket, POLLOUT, 0};
        if (wait <= milliseconds(0) || ::poll(&polled, 1, static_cast<int>(wait.count())) == 0)
            return false;
    }
    return true;
}

bool WebSocket::send(std::string_view text)
{
    if (m_is_closed)
        return false;
    if (send_frame(frame(Opcode::TextFrame, text)))
        return true;
    // After a failure the stream may stop inside a frame, and the peer would read any later frame
    // as the rest of it, so nothing more may be sent.
    m_is_closed = true;
    return false;
}

void WebSocket::close(CloseCode code, std::string_view reason)
{
    if (m_is_closed)
        return;
    // Set before the attempt, so that the close frame goes out at most once, even if sending
    // fails. It goes through send_frame because send() refuses once the flag is set. The
    // descriptor itself stays open.
    m_is_closed = true;
    static_cast<void>(send_frame(close_frame(code, reason)));
}

}  // namespace taviform
