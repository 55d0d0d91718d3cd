// The binary form of a type library: what a module stores as its resource "TYPELIB" 1.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/com/type_library.h"

namespace taviform::com {

// Every binary type library starts with these four bytes and a 16-bit format version.
inline constexpr std::string_view typelib_magic = "TFTL";
inline constexpr uint16_t typelib_format_version = 1;

std::vector<uint8_t> serialize_library(const LibraryDesc& library);
// The tables of a binary type library; nullopt for bytes that are truncated, carry unknown codes,
// trailing bytes, or tables that do not hang together (check_library).
std::optional<LibraryDesc> parse_library(std::span<const uint8_t> bytes);

}  // namespace taviform::com
