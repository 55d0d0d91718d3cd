// The version block of a module: the binary version resource with its fixed part, its string
// table and its translation.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/text.h"

namespace taviform::com {

inline constexpr uint32_t VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr uint32_t VOS__WINDOWS32 = 0x00000004;
inline constexpr uint32_t VFT_DLL = 0x00000002;

struct VersionInfo {
    std::array<uint16_t, 4> file_version{};     // major, minor, build, revision
    std::array<uint16_t, 4> product_version{};
    uint32_t file_os = VOS__WINDOWS32;
    uint32_t file_type = VFT_DLL;
    uint16_t language = 0x0409;
    uint16_t code_page = 0x04B0;
    // The string table's entries in order ("FileVersion", "OLESelfRegister", ...); values may be empty.
    std::vector<std::pair<Text, Text>> strings;
};

// The bytes of the version resource: the "VS_VERSION_INFO" block with the fixed file information,
// a "StringFileInfo" block with one string table named by language and code page in hex
// ("040904B0"), and a "VarFileInfo" block whose "Translation" holds the language and code page.
// Every block is a 16-bit length, a 16-bit value length, a 16-bit type (1 for text), its
// zero-terminated UTF-16 key, then its value and children, each aligned to 32 bits.
std::vector<uint8_t> encode_version_resource(const VersionInfo& info);

}  // namespace taviform::com
