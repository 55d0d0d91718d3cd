// Fuzzes the reading of a client's WebSocket frames: the same bytes read whole or in chunks give
// the same results, every message is well-formed and within the limit, nothing comes after a
// fault, and every message framed again reads back the same.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/text.h"
#include "host/web_socket_frames.h"

namespace {

using namespace taviform;

constexpr size_t MostMessage = 4096;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// A result as text, so that two readings compare.
std::string describe(const Incoming& incoming)
{
    return std::visit(
        [](const auto& read) -> std::string {
            using Kind = std::decay_t<decltype(read)>;
            if constexpr (std::is_same_v<Kind, NeedMore>)
                return "more";
            else if constexpr (std::is_same_v<Kind, TextMessage>)
                return "text " + read.text;
            else if constexpr (std::is_same_v<Kind, Ping>)
                return "ping " + read.payload;
            else if constexpr (std::is_same_v<Kind, CloseRequest>)
                return "close " + std::to_string(read.code) + " " + read.reason;
            else
                return "fault " + std::to_string(static_cast<int>(read.code)) + " " + read.reason;
        },
        incoming);
}

// What a peer may be told: a message within the limit, a control frame's payload, a close code it
// may send, all in UTF-8; or a fault with a code for the peer's own mistakes.
void check_result(const Incoming& incoming)
{
    if (const auto* text = std::get_if<TextMessage>(&incoming)) {
        check(text->text.size() <= MostMessage && is_well_formed_utf8(text->text));
    } else if (const auto* ping = std::get_if<Ping>(&incoming)) {
        check(ping->payload.size() <= 125);
    } else if (const auto* close = std::get_if<CloseRequest>(&incoming)) {
        if (close->code == static_cast<uint16_t>(CloseCode::NoStatus))
            check(close->reason.empty());
        else
            check(is_sendable_close_code(close->code) && close->reason.size() <= 123 &&
                  is_well_formed_utf8(close->reason));
    } else if (const auto* fault = std::get_if<Fault>(&incoming)) {
        check(fault->code == CloseCode::ProtocolError || fault->code == CloseCode::UnsupportedData ||
              fault->code == CloseCode::InvalidData || fault->code == CloseCode::TooBig);
    }
}

// Takes all that `bytes` holds until the reader needs more; nothing may follow a fault.
void take_all(MessageReader& reader, std::string& bytes, std::vector<Incoming>& reads)
{
    for (;;) {
        const size_t before = bytes.size();
        Incoming read = reader.take(bytes);
        check(bytes.size() <= before);
        if (std::holds_alternative<NeedMore>(read))
            return;
        check(reads.empty() || !std::holds_alternative<Fault>(reads.back()));
        check_result(read);
        // A frame is at least its two header bytes and the mask. A fault may or may not have
        // taken its frame: nothing is read after it.
        if (!std::holds_alternative<Fault>(read))
            check(bytes.size() + 6 <= before);
        reads.push_back(std::move(read));
    }
}

std::vector<std::string> described(const std::vector<Incoming>& reads)
{
    std::vector<std::string> out;
    for (const Incoming& read : reads)
        out.push_back(describe(read));
    return out;
}

// The frame a client would send for what was read, and the reading of it by a fresh reader.
void check_framed_again(const Incoming& incoming, const std::array<uint8_t, 4>& mask)
{
    std::string bytes;
    if (const auto* text = std::get_if<TextMessage>(&incoming)) {
        bytes = frame(Opcode::TextFrame, text->text, mask);
        // A server's unmasked frame is never taken from a client.
        MessageReader reader(MostMessage);
        std::string unmasked = frame(Opcode::TextFrame, text->text);
        const Incoming read = reader.take(unmasked);
        const auto* fault = std::get_if<Fault>(&read);
        check(fault && fault->code == CloseCode::ProtocolError);
    } else if (const auto* ping = std::get_if<Ping>(&incoming)) {
        bytes = frame(Opcode::PingFrame, ping->payload, mask);
    } else if (const auto* close = std::get_if<CloseRequest>(&incoming)) {
        bytes = close->code == static_cast<uint16_t>(CloseCode::NoStatus)
                    ? frame(Opcode::CloseFrame, "", mask)
                    : close_frame(static_cast<CloseCode>(close->code), close->reason, mask);
    } else {
        return;
    }
    MessageReader reader(MostMessage);
    std::vector<Incoming> reads;
    take_all(reader, bytes, reads);
    check(reads.size() == 1 && describe(reads.front()) == describe(incoming) && bytes.empty());
}

}  // namespace

// The input: a byte choosing how many chunk sizes follow, those sizes, the mask for framing
// messages again, then the peer's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t chunk_count = 1 + data[0] % 8;
    if (size < 1 + chunk_count + 4)
        return 0;
    std::vector<size_t> chunks;
    for (size_t i = 0; i < chunk_count; ++i)
        chunks.push_back(1 + size_t{data[1 + i]});
    const std::array<uint8_t, 4> mask = {data[1 + chunk_count], data[2 + chunk_count], data[3 + chunk_count],
                                         data[4 + chunk_count]};
    const std::string_view stream(reinterpret_cast<const char*>(data) + 5 + chunk_count, size - 5 - chunk_count);

    MessageReader whole_reader(MostMessage);
    std::string whole(stream);
    std::vector<Incoming> whole_reads;
    take_all(whole_reader, whole, whole_reads);

    MessageReader chunked_reader(MostMessage);
    std::string chunked;
    std::vector<Incoming> chunked_reads;
    for (size_t offset = 0, i = 0; offset < stream.size(); ++i) {
        const std::string_view chunk = stream.substr(offset, chunks[i % chunks.size()]);
        chunked += chunk;
        offset += chunk.size();
        take_all(chunked_reader, chunked, chunked_reads);
    }
    check(described(chunked_reads) == described(whole_reads) && chunked == whole);

    // A broken reader stays broken, whatever good frames come after.
    if (!whole_reads.empty() && std::holds_alternative<Fault>(whole_reads.back())) {
        whole += frame(Opcode::PingFrame, "", mask);
        check(std::holds_alternative<NeedMore>(whole_reader.take(whole)));
    }
    for (const Incoming& read : whole_reads)
        check_framed_again(read, mask);
    return 0;
}
