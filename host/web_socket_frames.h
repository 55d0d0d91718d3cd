// The WebSocket protocol's pure parts: the handshake's accept key, the frames this server writes,
// and the reading of a peer's frames into its messages, with every fault the protocol names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace taviform {

enum class Opcode : uint8_t {
    Continuation = 0x0,
    TextFrame = 0x1,
    BinaryFrame = 0x2,
    CloseFrame = 0x8,
    PingFrame = 0x9,
    PongFrame = 0xA,
};

// The close codes this server sends.
enum class CloseCode : uint16_t {
    Normal = 1000,
    GoingAway = 1001,
    ProtocolError = 1002,
    UnsupportedData = 1003,
    NoStatus = 1005,  // received only: a close frame without a code
    InvalidData = 1007,
    TooBig = 1009,
    ReplacedByNewerPage = 4000,  // the page tells its person, and does not reconnect by itself
};

// The codes a peer may send in a close frame: those the protocol defines for the wire, and those
// it leaves to libraries and applications.
bool is_sendable_close_code(uint16_t code);

// Whether a Sec-WebSocket-Key is what a client sends: 16 random bytes in base64.
bool is_handshake_key(std::string_view key);
// The Sec-WebSocket-Accept that answers the key.
std::string accept_key(std::string_view key);

// A frame of one piece. A client's frames carry a mask; the server's carry none.
std::string frame(Opcode opcode, std::string_view payload, std::optional<std::array<uint8_t, 4>> mask = std::nullopt);
std::string close_frame(CloseCode code, std::string_view reason, std::optional<std::array<uint8_t, 4>> mask = std::nullopt);

// What the front of a peer's bytes held.
struct NeedMore {};
struct TextMessage {
    std::string text;
};
struct Ping {
    std::string payload;
};
struct CloseRequest {
    uint16_t code;  // NoStatus when the frame had none
    std::string reason;
};
// The peer broke the protocol: the connection ends with this code.
struct Fault {
    CloseCode code;
    std::string reason;
};
using Incoming = std::variant<NeedMore, TextMessage, Ping, CloseRequest, Fault>;

// Reads a client's frames: whole text messages, fragmented or not, with the control frames that
// may come between their pieces. Pongs are skipped. A message longer than the limit is a fault as
// soon as its length is read, so it is never buffered.
class MessageReader {
public:
    explicit MessageReader(size_t most_message_bytes) : m_most(most_message_bytes) {}

    // Takes what the front of `bytes` holds, removing the bytes taken; after a fault the reader
    // reads nothing more.
    Incoming take(std::string& bytes);

private:
    Incoming fault(CloseCode code, std::string reason);

    const size_t m_most;
    std::string m_message;
    bool m_is_in_message = false;
    bool m_is_broken = false;
};

}  // namespace taviform
