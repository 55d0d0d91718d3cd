// The page socket's frames: the handshake's accept key, the frames the server writes, and the
// reading of a client's frames, whole, split, fragmented or faulty.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "host/web_socket_frames.h"

namespace taviform {
namespace {

// The four bytes differ, so a payload byte masked with the wrong one reads back wrong. In "Hello",
// 'H' (0x48) xor 0x37 gives 0x7F, and the fifth byte starts the key over: 'o' (0x6F) xor 0x37
// gives 0x58.
constexpr std::array<uint8_t, 4> Mask = {0x37, 0xFA, 0x21, 0x3D};

// Builds the string byte by byte, so zero bytes are kept; a plain literal turned into a string
// would end at the first of them.
std::string bytes_of(std::initializer_list<uint8_t> values)
{
    std::string out;
    for (const uint8_t value : values)
        out += static_cast<char>(value);
    return out;
}

// A client's frame with any first byte (FIN, reserved bits and opcode), which `frame` cannot write.
std::string client_frame(uint8_t first, std::string_view payload)
{
    // Length, mask and payload stay as `frame` wrote them and just byte 0 is replaced. So 0x01
    // starts a fragmented text (FIN clear), 0x00 continues it and 0x80 is its last piece.
    std::string out = frame(Opcode::TextFrame, payload, Mask);
    out[0] = static_cast<char>(first);
    return out;
}

// The payload of a close frame: the code in two bytes, high byte first, then the reason. 1000 is
// 0x03E8 and becomes 03 E8. Neither code nor reason is checked, so faulty payloads can be built
// too.
std::string close_payload(uint16_t code, std::string_view reason)
{
    return bytes_of({static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF)}) + std::string(reason);
}

// A text of printable characters that differ from byte to byte, so a mask applied at the wrong
// offset shows.
std::string sample_text(size_t length)
{
    std::string text(length, ' ');
    // Runs from '!' (33) to 'z' (122) and then repeats. All of it is ASCII, so it is valid UTF-8
    // wherever it is cut into fragments.
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('!' + i % 90);
    return text;
}

// Reads the variant as the kind the test expects. Another kind is recorded as a failure with its
// index, and a default T is returned, so the caller's field access stays valid and the test goes
// on.
template <typename T>
T expect_kind(const Incoming& incoming)
{
    const T* read = std::get_if<T>(&incoming);
    EXPECT_NE(read, nullptr) << "read variant " << incoming.index();
    return read ? *read : T{};
}

TEST(WebSocketFrames, AcceptKeyOfTheProtocolsExample)
{
    EXPECT_EQ(accept_key("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketFrames, HandshakeKeys)
{
    struct Case {
        std::string key;
        bool is_key;
    };
    // A key is 16 bytes in base64: 22 characters and "==", 24 in all. Several of the refused keys
    // also have 24 characters, so checking the length alone would not do. The last one is built
    // with an explicit length to keep its embedded zero byte.
    const Case cases[] = {
        {"dGhlIHNhbXBsZSBub25jZQ==", true},
        {"AAAAAAAAAAAAAAAAAAAAAA==", true},
        {"+/+/+/+/+/+/+/+/+/+/+w==", true},
        {"", false},
        {"dGhlIHNhbXBsZSBub25jZQ=", false},     // 23 characters
        {"dGhlIHNhbXBsZSBub25jZQ===", false},   // 25
        {"dGhlIHNhbXBsZSBub25jZQAA", false},    // 18 bytes, not 16
        {"dGhlIHNhbXBsZSBub25j=Q==", false},    // padding inside
        {"dGhlIHNhbXBsZSBub25j-_==", false},    // the URL alphabet
        {"dGhlIHNhbXBsZSBub25jZ ==", false},
        {"dGhlIHNhbXBsZSBub25jZQ==\r", false},
        {std::string("dGhlIHNhbXBsZSBub25jZ\0==", 24), false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.key);
        EXPECT_EQ(is_handshake_key(item.key), item.is_key);
    }
}

TEST(WebSocketFrames, LengthEncodingsOfAServerFrame)
{
    struct Case {
        size_t length;
        std::string header;
    };
    // The lengths sit on both sides of each switch of encoding. Up to 125 the second byte is the
    // length itself; 126 (0x7E) there announces two length bytes and 127 (0x7F) eight, high byte
    // first. So 65535 still ends in FF FF, while 65536 needs the eight-byte form.
    const Case cases[] = {
        {0, bytes_of({0x81, 0x00})},
        {125, bytes_of({0x81, 0x7D})},
        {126, bytes_of({0x81, 0x7E, 0x00, 0x7E})},
        {65535, bytes_of({0x81, 0x7E, 0xFF, 0xFF})},
        {65536, bytes_of({0x81, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00})},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.length);
        const std::string text = sample_text(item.length);
        const std::string written = frame(Opcode::TextFrame, text);
        // Without a mask argument the mask bit stays clear and the payload follows the header
        // unchanged, so the two comparisons cover the whole frame.
        EXPECT_EQ(written.substr(0, item.header.size()), item.header);
        EXPECT_EQ(written.substr(item.header.size()), text);
    }
    // The protocol's own examples of a masked client frame and of a close frame.
    EXPECT_EQ(frame(Opcode::TextFrame, "Hello", Mask),
              bytes_of({0x81, 0x85, 0x37, 0xFA, 0x21, 0x3D, 0x7F, 0x9F, 0x4D, 0x51, 0x58}));
    EXPECT_EQ(frame(Opcode::PongFrame, "Hello"), bytes_of({0x8A, 0x05}) + "Hello");
    // The length 5 counts the two bytes of the code, 0x03E9 for 1001, and the three of "bye".
    EXPECT_EQ(close_frame(CloseCode::GoingAway, "bye"), bytes_of({0x88, 0x05, 0x03, 0xE9}) + "bye");
}

TEST(WebSocketFrames, MaskedFramesReadBackAsTheirText)
{
    for (const size_t length : {0, 125, 126, 65535, 65536}) {
        SCOPED_TRACE(length);
        const std::string text = sample_text(length);
        std::string bytes = frame(Opcode::TextFrame, text, Mask);
        // The limit of 1 MiB is well above the longest text, so it plays no part here.
        MessageReader reader(1 << 20);
        EXPECT_EQ(expect_kind<TextMessage>(reader.take(bytes)).text, text);
        EXPECT_EQ(bytes, "");
        // An empty buffer means wait for more, which differs from the empty text message that the
        // zero-length frame gave just before.
        EXPECT_TRUE(std::holds_alternative<NeedMore>(reader.take(bytes)));
    }
}

TEST(WebSocketFrames, BytesArrivingSplitWaitForTheWholeFrame)
{
    struct Case {
        std::string name;
        std::string frame;
        Incoming expected;
    };
    const std::string long_text = sample_text(65536);
    const Case cases[] = {
        {"16-bit text", frame(Opcode::TextFrame, sample_text(300), Mask), TextMessage{sample_text(300)}},
        {"64-bit text", frame(Opcode::TextFrame, long_text, Mask), TextMessage{long_text}},
        {"ping", frame(Opcode::PingFrame, "Hello", Mask), Ping{"Hello"}},
        {"empty ping", frame(Opcode::PingFrame, "", Mask), Ping{""}},
    };
    // The start of another frame, which must stay for the next call.
    const std::string following = bytes_of({0x81, 0x85, 0x01});
    // One reader sees ever longer prefixes of the same frame, each from its first byte. That works
    // just because an incomplete frame is left whole in the buffer; a reader that also remembered
    // part of it would count those bytes twice.
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        MessageReader reader(1 << 20);
        std::string bytes;
        // Byte by byte through the header and the first of the payload, then all but the last.
        for (size_t size = 1; size < item.frame.size(); size = size < 20 ? size + 1 : item.frame.size() - 1) {
            bytes = item.frame.substr(0, size);
            ASSERT_TRUE(std::holds_alternative<NeedMore>(reader.take(bytes))) << size << " bytes";
            ASSERT_EQ(bytes.size(), size) << "bytes were taken before the frame was whole";
            // At this size the step above would choose the same size again for a frame longer than
            // 20 bytes, and the loop would not end. The 300-byte text makes a frame of 308 bytes,
            // tried at 1 to 20 and then at 307.
            if (size == item.frame.size() - 1)
                break;
        }
        bytes = item.frame + following;
        const Incoming read = reader.take(bytes);
        // Fatal on a mismatch, because the std::get calls below throw when the variants hold
        // different kinds.
        ASSERT_EQ(read.index(), item.expected.index());
        if (const auto* text = std::get_if<TextMessage>(&read))
            EXPECT_EQ(text->text, std::get<TextMessage>(item.expected).text);
        else
            EXPECT_EQ(std::get<Ping>(read).payload, std::get<Ping>(item.expected).payload);
        EXPECT_EQ(bytes, following);
    }
}

TEST(WebSocketFrames, FragmentedMessageWithControlFramesBetweenItsPieces)
{
    std::string bytes = client_frame(0x01, "Hel") + frame(Opcode::PingFrame, "are you there", Mask) +
                        client_frame(0x00, "lo, ") + frame(Opcode::PongFrame, "ignored", Mask) +
                        client_frame(0x80, "world");
    MessageReader reader(64);
    // This call takes in "Hel" without reporting it and returns at the ping. The next resumes the
    // message, passes over the pong without reporting it and returns the joined text, so a control
    // frame does not disturb the pieces gathered so far.
    EXPECT_EQ(expect_kind<Ping>(reader.take(bytes)).payload, "are you there");
    EXPECT_EQ(expect_kind<TextMessage>(reader.take(bytes)).text, "Hello, world");
    EXPECT_EQ(bytes, "");
    // The reader is out of the message again: a new one starts cleanly.
    bytes = frame(Opcode::TextFrame, "next", Mask);
    EXPECT_EQ(expect_kind<TextMessage>(reader.take(bytes)).text, "next");
}

TEST(WebSocketFrames, WhatTheReaderAccepts)
{
    struct Case {
        std::string name;
        std::string bytes;
        std::string text;
    };
    // UTF-8 is judged over the joined message, not piece by piece: C3 may end one fragment and A9
    // begin the next. The limit also applies to the sum and is inclusive, so 10 + 6 bytes just fit
    // into 16.
    const Case cases[] = {
        {"a character split across fragments", client_frame(0x01, "caf\xC3") + client_frame(0x80, "\xA9!"),
         "caf\xC3\xA9!"},
        {"a four-byte character split three ways",
         client_frame(0x01, "\xF0\x9F") + client_frame(0x00, "\x98") + client_frame(0x80, "\x80"), "\xF0\x9F\x98\x80"},
        {"empty fragments", client_frame(0x01, "") + client_frame(0x00, "") + client_frame(0x80, ""), ""},
        {"a message of the limit", frame(Opcode::TextFrame, sample_text(16), Mask), sample_text(16)},
        {"fragments up to the limit", client_frame(0x01, sample_text(10)) + client_frame(0x80, sample_text(6)),
         sample_text(10) + sample_text(6)},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        std::string bytes = item.bytes;
        MessageReader reader(16);
        EXPECT_EQ(expect_kind<TextMessage>(reader.take(bytes)).text, item.text);
        EXPECT_EQ(bytes, "");
    }
}

TEST(WebSocketFrames, FaultsAndTheirCloseCodes)
{
    struct Case {
        std::string name;
        std::string bytes;
        CloseCode code;
    };
    // Where two faults meet, the order of the checks shows. The ping of 126 bytes is also over the
    // limit of 16, yet it is a protocol error, and so is the length with its top bit set. A binary
    // frame is unsupported data by itself but a protocol error inside an unfinished text. The
    // 64-bit length over the limit is 2^32, whose low 32 bits are zero, so a length cut to 32 bits
    // would pass as 0.
    const Case cases[] = {
        {"reserved bit 1", client_frame(0xC1, "a"), CloseCode::ProtocolError},
        {"reserved bit 2", client_frame(0xA1, "a"), CloseCode::ProtocolError},
        {"reserved bit 3", client_frame(0x91, "a"), CloseCode::ProtocolError},
        {"unknown data opcode", client_frame(0x83, "a"), CloseCode::ProtocolError},
        {"unknown control opcode", client_frame(0x8B, "a"), CloseCode::ProtocolError},
        {"unmasked frame", frame(Opcode::TextFrame, "a"), CloseCode::ProtocolError},
        {"fragmented ping", client_frame(0x09, "a"), CloseCode::ProtocolError},
        {"ping of 126 bytes", frame(Opcode::PingFrame, std::string(126, 'p'), Mask), CloseCode::ProtocolError},
        {"close of 126 bytes", frame(Opcode::CloseFrame, close_payload(1000, std::string(124, 'r')), Mask),
         CloseCode::ProtocolError},
        {"length with its top bit", bytes_of({0x81, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 1}), CloseCode::ProtocolError},
        {"continuation without a message", client_frame(0x80, "a"), CloseCode::ProtocolError},
        {"text before the last ended", client_frame(0x01, "a") + client_frame(0x81, "b"), CloseCode::ProtocolError},
        {"binary frame", client_frame(0x82, "a"), CloseCode::UnsupportedData},
        {"binary piece of a text", client_frame(0x01, "a") + client_frame(0x82, "b"), CloseCode::ProtocolError},
        // Over the limit of 16: refused on the header alone, with no mask or payload yet.
        {"7-bit length over the limit", bytes_of({0x81, 0x80 | 17}), CloseCode::TooBig},
        {"16-bit length over the limit", bytes_of({0x81, 0xFE, 0x01, 0x00}), CloseCode::TooBig},
        {"64-bit length over the limit", bytes_of({0x81, 0xFF, 0, 0, 0, 1, 0, 0, 0, 0}), CloseCode::TooBig},
        {"fragments over the limit", client_frame(0x01, sample_text(10)) + bytes_of({0x80, 0x80 | 7}),
         CloseCode::TooBig},
        {"ill-formed byte", frame(Opcode::TextFrame, "a\xC3\x28", Mask), CloseCode::InvalidData},
        {"overlong encoding", frame(Opcode::TextFrame, "\xC0\xAF", Mask), CloseCode::InvalidData},
        {"surrogate", frame(Opcode::TextFrame, "\xED\xA0\x80", Mask), CloseCode::InvalidData},
        {"beyond U+10FFFF", frame(Opcode::TextFrame, "\xF4\x90\x80\x80", Mask), CloseCode::InvalidData},
        {"character cut at the end", client_frame(0x01, "ok") + client_frame(0x80, "\xE2\x82"),
         CloseCode::InvalidData},
        {"close of 1 byte", frame(Opcode::CloseFrame, "\x03", Mask), CloseCode::ProtocolError},
        {"close code 1004", frame(Opcode::CloseFrame, close_payload(1004, ""), Mask), CloseCode::ProtocolError},
        {"close code 1005", frame(Opcode::CloseFrame, close_payload(1005, ""), Mask), CloseCode::ProtocolError},
        {"close code 1006", frame(Opcode::CloseFrame, close_payload(1006, ""), Mask), CloseCode::ProtocolError},
        {"close code 1015", frame(Opcode::CloseFrame, close_payload(1015, ""), Mask), CloseCode::ProtocolError},
        {"close code 999", frame(Opcode::CloseFrame, close_payload(999, ""), Mask), CloseCode::ProtocolError},
        {"close code 2999", frame(Opcode::CloseFrame, close_payload(2999, ""), Mask), CloseCode::ProtocolError},
        {"close code 5000", frame(Opcode::CloseFrame, close_payload(5000, ""), Mask), CloseCode::ProtocolError},
        {"close reason not UTF-8", frame(Opcode::CloseFrame, close_payload(1000, "bye\xFF"), Mask),
         CloseCode::InvalidData},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        MessageReader reader(16);
        std::string bytes = item.bytes;
        // For the cases made of two frames, this one call takes in the good first fragment and
        // goes on to the faulty second.
        EXPECT_EQ(expect_kind<Fault>(reader.take(bytes)).code, item.code);
        // A broken connection reads nothing more, however good what follows.
        bytes += frame(Opcode::TextFrame, "after", Mask) + frame(Opcode::PingFrame, "", Mask);
        EXPECT_TRUE(std::holds_alternative<NeedMore>(reader.take(bytes)));
        // Two good frames were appended, so a second call shows that neither of them comes through
        // later.
        EXPECT_TRUE(std::holds_alternative<NeedMore>(reader.take(bytes)));
    }
}

TEST(WebSocketFrames, CloseRequests)
{
    struct Case {
        std::string payload;
        uint16_t code;
        std::string reason;
    };
    // An empty payload is reported as 1005, meaning that no code was given, although the same code
    // written in a frame is a fault. The last case has a payload of 2 + 123 = 125 bytes, the most
    // a control frame may carry, and is read by a reader with a limit of 16: that limit concerns
    // messages, not control frames.
    const Case cases[] = {
        {"", 1005, ""},
        {close_payload(1000, ""), 1000, ""},
        {close_payload(1001, "going"), 1001, "going"},
        {close_payload(1003, ""), 1003, ""},
        {close_payload(1007, ""), 1007, ""},
        {close_payload(1014, ""), 1014, ""},
        {close_payload(3000, "caf\xC3\xA9"), 3000, "caf\xC3\xA9"},
        {close_payload(4999, std::string(123, 'r')), 4999, std::string(123, 'r')},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.code);
        MessageReader reader(16);
        std::string bytes = frame(Opcode::CloseFrame, item.payload, Mask);
        const CloseRequest read = expect_kind<CloseRequest>(reader.take(bytes));
        EXPECT_EQ(read.code, item.code);
        EXPECT_EQ(read.reason, item.reason);
    }
}

TEST(WebSocketFrames, CloseFrameReasonIsCutToFitBetweenCharacters)
{
    struct Case {
        std::string name;
        std::string reason;
        size_t kept;
    };
    auto repeated = [](std::string_view piece, size_t times) {
        std::string out;
        for (size_t i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    // The code takes 2 of the 125 bytes, which leaves 123 for the reason. Whole characters are
    // kept up to that: 61 of two bytes make 122, 41 of three make 123 and 30 of four make 120. In
    // the last case 122 + 3 would be 125, so the whole character is dropped.
    const Case cases[] = {
        {"short", "done", 4},
        {"123 bytes", std::string(123, 'x'), 123},
        {"ASCII", std::string(200, 'x'), 123},
        {"two-byte characters", repeated("\xC3\xA9", 100), 122},
        {"three-byte characters", repeated("\xE2\x82\xAC", 50), 123},
        {"four-byte characters", repeated("\xF0\x9F\x98\x80", 40), 120},
        {"a character across the end", std::string(122, 'x') + "\xE2\x82\xAC", 122},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // Masked, unlike a server's own close frame, because the reader below takes an unmasked
        // frame as a protocol error.
        std::string bytes = close_frame(CloseCode::GoingAway, item.reason, Mask);
        // Two header bytes, four of mask and at most 125 of payload.
        EXPECT_LE(bytes.size(), 2 + 4 + 125u);
        MessageReader reader(16);
        // Also checks the cut itself: a reason ending inside a character would be read as a Fault,
        // not as a CloseRequest.
        const CloseRequest read = expect_kind<CloseRequest>(reader.take(bytes));
        EXPECT_EQ(read.code, 1001);
        EXPECT_EQ(read.reason, item.reason.substr(0, item.kept));
    }
}

}  // namespace
}  // namespace taviform
