// Writing the binary version resource.
#include "platform/com/version_resource.h"

#include <cstdio>

namespace taviform::com {

namespace {

// Builds a version resource in one growing byte buffer made of nested, length-prefixed blocks.
// Opening a block writes a zero length, and closing it patches in the real one, so a block must
// stay open until its value and children are written. The encoder opens the root, has two helpers
// append the fixed part and the strings, adds the translation, and then moves the bytes out.
// Padding before a child is written while its parent is open, so it counts in the parent's length
// but not in that of the sibling before it.
class BlockWriter {
public:
    void word(uint16_t value)
    {
        // The low byte goes first whatever the host's byte order: 0x04B0 is stored as B0 04.
        m_bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    void dword(uint32_t value)
    {
        word(static_cast<uint16_t>(value & 0xFFFF));
        word(static_cast<uint16_t>(value >> 16));
    }
    void text(TextView value)
    {
        for (const char16_t unit : value)
            word(static_cast<uint16_t>(unit));
        word(0);
    }
    void align()
    {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }
    // Starts a block; its length is filled in by end().
    size_t begin(TextView key, uint16_t value_length, uint16_t type)
    {
        align();
        const size_t start = m_bytes.size();
        word(0);
        word(value_length);
        word(type);
        text(key);
        align();
        return start;
    }
    void end(size_t start)
    {
        // Measured from the block's own start to the current end, so closing an entry before the
        // next one begins keeps the next one's padding out of its length.
        const size_t length = m_bytes.size() - start;
        m_bytes[start] = static_cast<uint8_t>(length & 0xFF);
        m_bytes[start + 1] = static_cast<uint8_t>(length >> 8);
    }
    std::vector<uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

uint32_t high_low(uint16_t high, uint16_t low)
{
    return (static_cast<uint32_t>(high) << 16) | low;
}

void write_fixed_info(BlockWriter& out, const VersionInfo& info)
{
    // The 13 values written here make up the 52 bytes that the root block declares as its value
    // length; the two must change together.
    out.dword(VS_FFI_SIGNATURE);
    out.dword(0x00010000);  // structure version 1.0
    out.dword(high_low(info.file_version[0], info.file_version[1]));
    out.dword(high_low(info.file_version[2], info.file_version[3]));
    out.dword(high_low(info.product_version[0], info.product_version[1]));
    out.dword(high_low(info.product_version[2], info.product_version[3]));
    out.dword(0x3F);  // flags mask
    out.dword(0);     // flags
    out.dword(info.file_os);
    out.dword(info.file_type);
    out.dword(0);  // subtype
    out.dword(0);  // date, high
    out.dword(0);  // date, low
}

void write_strings(BlockWriter& out, const VersionInfo& info)
{
    const size_t file_info = out.begin(u"StringFileInfo", 0, 1);
    // Eight hex digits and the terminating zero.
    char name[9];
    std::snprintf(name, sizeof name, "%04X%04X", info.language, info.code_page);
    const size_t table = out.begin(to_text(name), 0, 1);
    for (const auto& [key, value] : info.strings) {
        // A text value's length counts 16-bit units with the final zero, not bytes: "1.0" gives 4
        // and an empty value gives 1.
        const size_t entry = out.begin(key, static_cast<uint16_t>(value.size() + 1), 1);
        out.text(value);
        out.end(entry);
    }
    out.end(table);
    out.end(file_info);
}

}  // namespace

std::vector<uint8_t> encode_version_resource(const VersionInfo& info)
{
    BlockWriter out;
    const size_t root = out.begin(u"VS_VERSION_INFO", 52, 0);
    write_fixed_info(out, info);
    write_strings(out, info);
    const size_t var_info = out.begin(u"VarFileInfo", 0, 1);
    // This value is binary, so its length is in bytes: two words make 4.
    const size_t translation = out.begin(u"Translation", 4, 0);
    out.word(info.language);
    out.word(info.code_page);
    out.end(translation);
    out.end(var_info);
    out.end(root);
    return out.take();
}

}  // namespace taviform::com
