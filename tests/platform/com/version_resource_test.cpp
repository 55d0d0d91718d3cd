// The version resource: block lengths, alignment, the fixed part, the strings and the translation.
#include <gtest/gtest.h>

#include <map>

#include "common/text.h"
#include "platform/com/version_resource.h"

namespace taviform::com {
namespace {

// A block read back by walking the bytes as a reader of version resources does.
struct Block {
    Text key;
    uint16_t type = 0;
    // Holds the raw bytes; whether they are UTF-16 text or binary depends on type.
    std::vector<uint8_t> value;
    std::vector<Block> children;
};

// Reads a 16-bit value, low byte first. The checked access throws when a wrong length leads beyond
// the resource.
uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8. Offsets count from the start of the
// resource, not of the block.
size_t aligned(size_t at)
{
    return (at + 3) & ~size_t{3};
}

// A block is three words (length, value length, type), a zero-terminated UTF-16 key, the value and
// then nested blocks, with padding before the value and the children. The function calls itself
// for the children until the block's length is used up.
Block read_block(const std::vector<uint8_t>& bytes, size_t start)
{
    Block block;
    const size_t length = word_at(bytes, start);
    const size_t value_length = word_at(bytes, start + 2);
    block.type = word_at(bytes, start + 4);
    size_t at = start + 6;
    for (uint16_t unit = word_at(bytes, at); unit != 0; unit = word_at(bytes, at += 2))
        block.key.push_back(static_cast<char16_t>(unit));
    // Steps over the key's terminating zero before padding.
    at = aligned(at + 2);
    // For text the value length counts 16-bit units, for binary data bytes.
    const size_t value_bytes = block.type == 1 ? value_length * 2 : value_length;
    block.value.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + value_bytes));
    at = aligned(at + value_bytes);
    while (at < start + length) {
        block.children.push_back(read_block(bytes, at));
        // A child's length leaves out the padding after it, so the next sibling starts at the
        // rounded-up position.
        at = aligned(at + word_at(bytes, at));
    }
    // The walk may end at the stated length or at its padded end, but nowhere else.
    EXPECT_EQ(at == start + length || aligned(start + length) == at, true) << to_utf8(block.key);
    return block;
}

// Drops zero units, so a stored terminator does not count as part of the text.
Text text_value(const Block& block)
{
    Text text;
    for (size_t i = 0; i + 1 < block.value.size(); i += 2) {
        const auto unit = static_cast<char16_t>(block.value[i] | (block.value[i + 1] << 8));
        if (unit != 0)
            text.push_back(unit);
    }
    return text;
}

TEST(VersionResource, ReadsBackAsNestedBlocks)
{
    VersionInfo info;
    info.file_version = {2, 0, 0, 0};
    info.product_version = {2, 0, 0, 0};
    info.strings = {{u"FileVersion", u"2.00"}, {u"ProductVersion", u"2.00"}, {u"OLESelfRegister", u""}};
    const std::vector<uint8_t> bytes = encode_version_resource(info);
    ASSERT_EQ(word_at(bytes, 0), bytes.size()) << "the root's length covers the whole resource";

    const Block root = read_block(bytes, 0);
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    // The fixed part is VS_FIXEDFILEINFO, thirteen 32-bit fields.
    ASSERT_EQ(root.value.size(), 52u);
    auto dword = [&](size_t at) {
        // The top byte is made unsigned before the shift, because shifting it as an int could
        // reach the sign bit.
        return static_cast<uint32_t>(root.value[at] | root.value[at + 1] << 8 | root.value[at + 2] << 16 |
                                     static_cast<uint32_t>(root.value[at + 3]) << 24);
    };
    EXPECT_EQ(dword(0), VS_FFI_SIGNATURE);
    // The major number sits in the high word and the minor in the low one, so 2 and 0 give
    // 0x00020000.
    EXPECT_EQ(dword(8), 0x00020000u) << "file version 2.0";
    EXPECT_EQ(dword(16), 0x00020000u) << "product version 2.0";
    EXPECT_EQ(dword(32), VOS__WINDOWS32);
    EXPECT_EQ(dword(36), VFT_DLL);

    ASSERT_EQ(root.children.size(), 2u);
    const Block& strings = root.children[0];
    EXPECT_EQ(strings.key, u"StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    EXPECT_EQ(strings.children[0].key, u"040904B0");
    // A map makes the comparison independent of the order in which the strings were written.
    std::map<Text, Text> entries;
    for (const Block& entry : strings.children[0].children)
        entries[entry.key] = text_value(entry);
    EXPECT_EQ(entries, (std::map<Text, Text>{{u"FileVersion", u"2.00"}, {u"ProductVersion", u"2.00"},
                                             {u"OLESelfRegister", u""}}));

    const Block& translation = root.children[1];
    EXPECT_EQ(translation.key, u"VarFileInfo");
    ASSERT_EQ(translation.children.size(), 1u);
    EXPECT_EQ(translation.children[0].key, u"Translation");
    // These are the words 0x0409 and 0x04B0, low byte first: the same pair that spells the string
    // table's key, which readers build from this entry.
    EXPECT_EQ(translation.children[0].value, (std::vector<uint8_t>{0x09, 0x04, 0xB0, 0x04}));
}

}  // namespace
}  // namespace taviform::com
