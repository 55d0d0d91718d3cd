// The toolbox pictures, the version block and the module's resource table.
#include "server/resources.h"

#include <array>

#include "platform/com/module_resources.h"
#include "platform/com/typelib_binary.h"
#include "platform/com/types.h"
#include "platform/com/version_resource.h"
#include "server/type_library.h"

namespace taviform::server {

namespace {

// Builds the module's resources in memory and publishes them as one table of typed, numbered
// entries. The pictures are drawn as text, one character a pixel, and encoded to bitmap bytes when
// asked for. TaviformModuleResources encodes each block once into a static vector, and the table
// only points into those vectors. Both pictures share the size declared here, which the header
// fields and the pixel loops also use.
constexpr int picture_width = 16;
// Each picture needs 15 strings of at least 16 characters: a missing string would be a null
// pointer, and a short one would be read past its end.
constexpr int picture_height = 15;
using PictureRows = std::array<const char*, picture_height>;

// '.' the toolbox background, 'G' grey, 'K' black, 'W' white, 'R' red.
constexpr PictureRows entry_field = {
    "................",
    "GGGGGGGGGGGGGGGG",
    "GKKKKKKKKKKKKKKG",
    "GKWWWWWWWWWWWWKG",
    "GKWWWWWWWWWKWWKG",
    "GKWKKWKKKWWKWWKG",
    "GKWWWWWWWWWKWWKG",
    "GKWKKKWKKWWKWWKG",
    "GKWWWWWWWWWKWWKG",
    "GKWWWWWWWWWKWWKG",
    "GKWWWWWWWWWWWWKG",
    "GKKKKKKKKKKKKKKG",
    "GGGGGGGGGGGGGGGG",
    "................",
    "................",
};

// A black square with six weeks of seven white day cells, red marks at its top corners.
constexpr PictureRows calendar = {
    "KRRKKKKKKKKKRRG.",
    "KKKKKKKKKKKKKKG.",
    "KWKWKWKWKWKWKWG.",
    "KKKKKKKKKKKKKKG.",
    "KWKWKWKWKWKWKWG.",
    "KKKKKKKKKKKKKKG.",
    "KWKWKWKWKWKWKWG.",
    "KKKKKKKKKKKKKKG.",
    "KWKWKWKWKWKWKWG.",
    "KKKKKKKKKKKKKKG.",
    "KWKWKWKWKWKWKWG.",
    "KKKKKKKKKKKKKKG.",
    "KWKWKWKWKWKWKWG.",
    "KKKKKKKKKKKKKKG.",
    "GGGGGGGGGGGGGGG.",
};

std::array<uint8_t, 3> blue_green_red(char code)
{
    switch (code) {
    case 'G': return {0x80, 0x80, 0x80};
    case 'K': return {0x00, 0x00, 0x00};
    case 'W': return {0xFF, 0xFF, 0xFF};
    case 'R': return {0x00, 0x00, 0xFF};
    // Reached by '.' and by any character without a case, so a mistyped letter shows as background
    // instead of failing.
    default: return {0xC0, 0xC0, 0xC0};
    }
}

// Writes the low byte first whatever the machine's byte order: 720 is 0x2D0 and goes out as D0 02
// 00 00.
void put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

std::vector<uint8_t> encode_bitmap(const PictureRows& rows)
{
    // Bitmap rows must end on a four-byte boundary. 16 pixels give 48 bytes, but a width of 15
    // would give 45 and need padding that the loop below does not write.
    constexpr uint32_t row_bytes = picture_width * 3;  // already a multiple of four
    std::vector<uint8_t> out;
    put32(out, 40);
    put32(out, picture_width);
    put32(out, picture_height);
    put16(out, 1);   // planes
    put16(out, 24);  // bits per pixel
    put32(out, 0);   // no compression
    put32(out, row_bytes * picture_height);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);  // resolution and palette: none
    // The positive height in the header means the bottom row is stored first; counting upwards
    // would turn the picture upside down.
    for (int y = picture_height - 1; y >= 0; --y) {
        for (int x = 0; x < picture_width; ++x) {
            const auto pixel = blue_green_red(rows[static_cast<size_t>(y)][x]);
            out.insert(out.end(), pixel.begin(), pixel.end());
        }
    }
    return out;
}

com::VersionInfo module_version()
{
    com::VersionInfo info;
    // The numbers and the "2.00" strings below are separate data, so a version change has to touch
    // both.
    info.file_version = {2, 0, 0, 0};
    info.product_version = {2, 0, 0, 0};
    info.strings = {
        {u"Comments", u"Validating entry box and month calendar controls"},
        {u"CompanyName", u"Taviform"},
        {u"FileDescription", u"Taviform controls"},
        {u"FileVersion", u"2.00"},
        {u"InternalName", u"Taviform"},
        {u"LegalCopyright", u"Taviform developers"},
        {u"OriginalFilename", u"libtaviform.so"},
        {u"ProductName", u"Taviform"},
        {u"ProductVersion", u"2.00"},
        {u"OLESelfRegister", u""},
    };
    return info;
}

}  // namespace

// An id other than the calendar's gives the entry box picture; an unknown id is not reported.
std::vector<uint8_t> toolbox_bitmap(uint32_t id)
{
    return encode_bitmap(id == toolbox_picture_TCalXT ? calendar : entry_field);
}

}  // namespace taviform::server

using namespace taviform;

// The table is built on first use, after the module's static data is in place.
TAVIFORM_EXPORT const TaviformResourceTable* TaviformModuleResources()
{
    static const std::vector<uint8_t> typelib = com::serialize_library(server::taviform_library_desc());
    static const std::vector<uint8_t> entry_picture = server::toolbox_bitmap(server::toolbox_picture_TaviText);
    static const std::vector<uint8_t> calendar_picture = server::toolbox_bitmap(server::toolbox_picture_TCalXT);
    static const std::vector<uint8_t> version = com::encode_version_resource(server::module_version());
    // The entries hold raw pointers into the vectors above, so those must be initialised first and
    // stay unchanged.
    static const TaviformResource entries[] = {
        {"TYPELIB", 1, typelib.data(), typelib.size()},
        {"BITMAP", server::toolbox_picture_TaviText, entry_picture.data(), entry_picture.size()},
        {"BITMAP", server::toolbox_picture_TCalXT, calendar_picture.data(), calendar_picture.size()},
        {"VERSION", 1, version.data(), version.size()},
    };
    // The count is written by hand and must follow the number of entries.
    static const TaviformResourceTable table{4, entries};
    return &table;
}
