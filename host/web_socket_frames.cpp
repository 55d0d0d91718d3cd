// The WebSocket handshake's key and the frames of the protocol, read and written.
#include "host/web_socket_frames.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>

#include "common/text.h"

namespace taviform {

namespace {

// The protocol's own name for the handshake, appended to the client's key before hashing.
constexpr std::string_view HandshakeGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// A control frame's payload: a close frame's code takes two of these bytes.
constexpr size_t MostControlPayload = 125;

// The padding sign is left out on purpose: is_handshake_key checks the two it expects separately.
bool is_base64_digit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The bytes 0x01 0x00 give 256. The cast keeps a byte above 0x7F from being sign-extended over the
// higher bits. At most eight bytes fit.
uint64_t big_endian(std::string_view bytes)
{
    uint64_t value = 0;
    for (const char byte : bytes)
        value = (value << 8) | static_cast<uint8_t>(byte);
    return value;
}

// Writes the highest byte first: 300 in two bytes is 0x01 0x2C. Bits above the given width are
// dropped, so the caller picks a width that fits.
void append_big_endian(std::string& out, uint64_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// Values 3 to 7 and 11 to 15 are unassigned and refused.
bool is_known_opcode(uint8_t opcode)
{
    return opcode <= 0x2 || (opcode >= 0x8 && opcode <= 0xA);
}

}  // namespace

// The gaps matter: 1004 to 1006 and 1015 may not appear in a frame, and NoStatus exists only to
// report a missing code.
bool is_sendable_close_code(uint16_t code)
{
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

// Sixteen bytes in Base64 are five full groups and one single byte: 22 digits and two padding
// signs, 24 characters in all.
bool is_handshake_key(std::string_view key)
{
    return key.size() == 24 && key.ends_with("==") && std::all_of(key.begin(), key.end() - 2, is_base64_digit);
}

// The key is hashed as the text it came in, without decoding it first.
std::string accept_key(std::string_view key)
{
    std::string keyed(key);
    keyed += HandshakeGuid;
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
    SHA1(reinterpret_cast<const unsigned char*>(keyed.data()), keyed.size(), digest.data());
    // Base64 of 20 bytes: 28 characters and the terminating NUL the encoder writes.
    std::array<unsigned char, 29> encoded{};
    // The returned length, 28, does not count the NUL, so the string leaves it out.
    const int length = EVP_EncodeBlock(encoded.data(), digest.data(), static_cast<int>(digest.size()));
    return std::string(reinterpret_cast<const char*>(encoded.data()), static_cast<size_t>(length));
}

std::string frame(Opcode opcode, std::string_view payload, std::optional<std::array<uint8_t, 4>> mask)
{
    std::string out;
    // The longest header: two bytes, eight of extended length and four of mask.
    out.reserve(payload.size() + 14);
    // The top bit marks the frame as final; messages are sent in one piece. A text frame starts
    // with 0x81.
    out += static_cast<char>(0x80 | static_cast<uint8_t>(opcode));
    const uint8_t mask_bit = mask ? 0x80 : 0x00;
    // The length takes the shortest of three forms: 125 fits in the second byte, 126 is written as
    // the marker 126 and 0x00 0x7E, and 65536 needs the marker 127 and eight bytes.
    if (payload.size() < 126) {
        out += static_cast<char>(mask_bit | payload.size());
    } else if (payload.size() <= 0xFFFF) {
        out += static_cast<char>(mask_bit | 126);
        append_big_endian(out, payload.size(), 2);
    } else {
        out += static_cast<char>(mask_bit | 127);
        append_big_endian(out, payload.size(), 8);
    }
    if (!mask)
        return out += payload;
    out.append(mask->begin(), mask->end());
    for (size_t i = 0; i < payload.size(); ++i)
        out += static_cast<char>(payload[i] ^ (*mask)[i % 4]);
    return out;
}

std::string close_frame(CloseCode code, std::string_view reason, std::optional<std::array<uint8_t, 4>> mask)
{
    // The reason is cut to what a control frame holds, never inside a character.
    size_t length = std::min(reason.size(), MostControlPayload - 2);
    // Looks at the first byte to be dropped: while it continues a character, the cut lies inside
    // one and moves back. If a two-byte character covers bytes 122 and 123, the length goes from
    // 123 to 122.
    while (length < reason.size() && length > 0 && (static_cast<uint8_t>(reason[length]) & 0xC0) == 0x80)
        --length;
    std::string payload;
    append_big_endian(payload, static_cast<uint16_t>(code), 2);
    payload += reason.substr(0, length);
    return frame(Opcode::CloseFrame, payload, mask);
}

// A fault is final: the flag makes each later take() return NeedMore, since frame borders can no
// longer be trusted.
Incoming MessageReader::fault(CloseCode code, std::string reason)
{
    m_is_broken = true;
    return Fault{code, std::move(reason)};
}

// Bytes are removed only once a frame is there whole. Until then NeedMore leaves them alone, and
// the header is parsed again on the next call. The text of unfinished messages is kept in
// m_message between calls.
Incoming MessageReader::take(std::string& bytes)
{
    for (;;) {
        if (m_is_broken || bytes.size() < 2)
            return NeedMore{};
        const auto first = static_cast<uint8_t>(bytes[0]);
        const auto second = static_cast<uint8_t>(bytes[1]);
        if ((first & 0x70) != 0)
            return fault(CloseCode::ProtocolError, "reserved bits are set, but no extension was agreed");
        const uint8_t opcode = first & 0x0F;
        if (!is_known_opcode(opcode))
            return fault(CloseCode::ProtocolError, "a frame of an unknown kind");
        if ((second & 0x80) == 0)
            return fault(CloseCode::ProtocolError, "a client's frames are masked");
        const bool is_final = (first & 0x80) != 0;
        const bool is_control = (opcode & 0x8) != 0;
        uint64_t length = second & 0x7F;
        size_t header = 2;
        // 126 and 127 are markers, not lengths: two or eight bytes with the real length follow,
        // which makes the header 4 or 10 bytes before the mask.
        if (length >= 126) {
            header = length == 126 ? 4 : 10;
            if (bytes.size() < header)
                return NeedMore{};
            length = big_endian(std::string_view(bytes).substr(2, header - 2));
            if (length >> 63 != 0)
                return fault(CloseCode::ProtocolError, "a frame's length has its top bit set");
        }
        if (is_control && (!is_final || length > MostControlPayload))
            return fault(CloseCode::ProtocolError, "a control frame is one piece of at most 125 bytes");
        if (!is_control) {
            const bool is_continuation = opcode == static_cast<uint8_t>(Opcode::Continuation);
            // Both must agree: a continuation needs an open message, and a new message needs that
            // none is open. Control frames skip this block, so they may come between the pieces of
            // a message.
            if (is_continuation != m_is_in_message)
                return fault(CloseCode::ProtocolError, is_continuation ? "a continuation frame without a message"
                                                                       : "a new message before the last one ended");
            if (opcode == static_cast<uint8_t>(Opcode::BinaryFrame))
                return fault(CloseCode::UnsupportedData, "this socket carries text messages only");
            // Checked on the announced length, before the payload has arrived, so an oversized
            // message is never collected. With a limit of 1000 and 600 bytes held, 400 more pass
            // and 401 do not. Subtracting avoids the overflow that adding a huge length could
            // cause.
            if (length > m_most - m_message.size())
                return fault(CloseCode::TooBig, "a message is at most " + std::to_string(m_most) + " bytes");
        }
        header += 4;
        // Compared by subtraction for the same reason; the first test keeps it from going below
        // zero.
        if (bytes.size() < header || bytes.size() - header < length)
            return NeedMore{};
        // A view into `bytes`, valid only until the erase below; the payload is a copy and
        // survives it.
        const std::string_view mask = std::string_view(bytes).substr(header - 4, 4);
        std::string payload = bytes.substr(header, length);
        for (size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
        bytes.erase(0, header + length);

        // A pong needs no answer, so the loop goes on with whatever follows it.
        if (opcode == static_cast<uint8_t>(Opcode::PongFrame))
            continue;
        if (opcode == static_cast<uint8_t>(Opcode::PingFrame))
            return Ping{std::move(payload)};
        if (opcode == static_cast<uint8_t>(Opcode::CloseFrame)) {
            if (payload.empty())
                return CloseRequest{static_cast<uint16_t>(CloseCode::NoStatus), ""};
            const auto code = static_cast<uint16_t>(big_endian(std::string_view(payload).substr(0, 2)));
            // A payload of one byte gives a code of at most 255, but its size is tested too, as
            // substr(2) below would throw on it.
            if (payload.size() < 2 || !is_sendable_close_code(code))
                return fault(CloseCode::ProtocolError, "a close frame's code is none a peer may send");
            std::string reason = payload.substr(2);
            if (!is_well_formed_utf8(reason))
                return fault(CloseCode::InvalidData, "a close frame's reason is not UTF-8");
            return CloseRequest{code, std::move(reason)};
        }
        m_message += payload;
        m_is_in_message = !is_final;
        if (is_final) {
            // UTF-8 is checked on the joined text, because a character may be split between two
            // frames. The clear gives m_message a definite empty state after the move, on which
            // the size check for the next message relies.
            std::string text = std::move(m_message);
            m_message.clear();
            if (!is_well_formed_utf8(text))
                return fault(CloseCode::InvalidData, "a text message is not UTF-8");
            return TextMessage{std::move(text)};
        }
    }
}

}  // namespace taviform
