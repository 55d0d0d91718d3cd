// The module's resources read from its file: the toolbox pictures and the version block.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/com/module_resources.h"

namespace taviform::server {
namespace {

// Reads resources out of the module file and checks their bytes against the Windows layouts.
// dword_at joins four bytes, lowest first, and throws on an offset past the end, so a resource
// that is too short fails its test. colours_of gathers the distinct colours of a picture, which
// lets the toolbox test ask for the colours a drawing needs without fixing its pixels. The version
// test reads numbers at fixed offsets and searches the block for its texts.
uint32_t dword_at(const std::vector<uint8_t>& bytes, size_t at)
{
    // The top byte is made unsigned before the shift, since a byte of 0x80 or more moved up by 24
    // does not fit a signed int. The bytes BD 04 EF FE give 0xFEEF04BD.
    return static_cast<uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
                                 static_cast<uint32_t>(bytes.at(at + 3)) << 24);
}

// The colours (0xRRGGBB) a 24-bit bottom-up picture uses.
std::set<uint32_t> colours_of(const std::vector<uint8_t>& bitmap)
{
    std::set<uint32_t> colours;
    // Pixels start after the 40-byte header and lie as blue, green, red, so 00 00 FF becomes
    // 0xFF0000. Stepping by 3 needs rows without padding: 16 pixels take 48 bytes, already a
    // multiple of 4.
    for (size_t at = 40; at + 2 < bitmap.size(); at += 3)
        colours.insert(static_cast<uint32_t>(bitmap[at + 2] << 16 | bitmap[at + 1] << 8 | bitmap[at]));
    return colours;
}

TEST(ModuleResources, ToolboxPicturesAre16By15In24BitColour)
{
    struct Case {
        uint32_t id;
        uint32_t must_hold;  // a colour the drawing needs
    };
    const Case cases[] = {{30000, 0xFFFFFF}, {30001, 0xFF0000}};
    std::vector<std::vector<uint8_t>> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto bitmap = com::read_module_resource(TAVIFORM_MODULE_PATH, "BITMAP", c.id);
        ASSERT_TRUE(bitmap.has_value());
        // 40 + 720 = 760 bytes, which leaves no room for a colour table.
        ASSERT_EQ(bitmap->size(), 40u + 16 * 15 * 3);
        EXPECT_EQ(dword_at(*bitmap, 0), 40u) << "a BITMAPINFOHEADER";
        EXPECT_EQ(dword_at(*bitmap, 4), 16u);
        EXPECT_EQ(dword_at(*bitmap, 8), 15u);
        EXPECT_EQ(bitmap->at(14), 24) << "bits per pixel";
        EXPECT_EQ(dword_at(*bitmap, 16), 0u) << "uncompressed";
        const auto colours = colours_of(*bitmap);
        EXPECT_TRUE(colours.contains(0x000000));
        EXPECT_TRUE(colours.contains(0x808080));
        EXPECT_TRUE(colours.contains(c.must_hold));
        pictures.push_back(*bitmap);
    }
    EXPECT_NE(pictures[0], pictures[1]);
    // The id after the last picture must give no value, not a neighbour's data.
    EXPECT_FALSE(com::read_module_resource(TAVIFORM_MODULE_PATH, "BITMAP", 30002).has_value());
}

TEST(ModuleResources, TheVersionBlockMarksTheModuleSelfRegistering)
{
    const auto version = com::read_module_resource(TAVIFORM_MODULE_PATH, "VERSION", 1);
    ASSERT_TRUE(version.has_value());
    // Three words (6 bytes) and the key VS_VERSION_INFO with its zero (32 bytes) end at 38;
    // alignment to 4 puts the fixed part at 40.
    EXPECT_EQ(dword_at(*version, 40), 0xFEEF04BDu) << "the fixed part follows the root's key";
    EXPECT_EQ(dword_at(*version, 48), 0x00020000u) << "file version 2.0.0.0";
    EXPECT_EQ(dword_at(*version, 52), 0u);
    EXPECT_EQ(dword_at(*version, 56), 0x00020000u) << "product version 2.0.0.0";
    // Spells the text as UTF-16 with the low byte first and looks for it at any offset.
    auto holds = [&](std::u16string_view text) {
        std::vector<uint8_t> pattern;
        for (const char16_t unit : text) {
            pattern.push_back(static_cast<uint8_t>(unit & 0xFF));
            pattern.push_back(static_cast<uint8_t>(unit >> 8));
        }
        return std::search(version->begin(), version->end(), pattern.begin(), pattern.end()) != version->end();
    };
    EXPECT_TRUE(holds(u"OLESelfRegister"));
    EXPECT_TRUE(holds(u"040904B0"));
    // The length of 5 keeps the closing zero in the pattern, so a longer text beginning with 2.00
    // does not match.
    EXPECT_TRUE(holds(std::u16string(u"2.00\0", 5)));
}

}  // namespace
}  // namespace taviform::server
