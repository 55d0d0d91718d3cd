// Colour: the OLE colour, 0x00BBGGRR, or with the top bit set a system colour by index.
#pragma once

#include <cstdint>
#include <optional>

namespace taviform {

using Colour = uint32_t;

namespace system_colour {
inline constexpr Colour ButtonFace = 0x8000000F;
inline constexpr Colour ButtonText = 0x80000012;
inline constexpr Colour WindowBackground = 0x80000005;
inline constexpr Colour WindowText = 0x80000008;
inline constexpr Colour Highlight = 0x8000000D;
inline constexpr Colour HighlightText = 0x8000000E;
inline constexpr Colour GrayText = 0x80000011;
}  // namespace system_colour

constexpr Colour rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
           (static_cast<Colour>(blue) << 16);
}
constexpr bool is_system_colour(Colour colour) { return (colour & 0x80000000u) != 0; }
constexpr uint8_t red_of(Colour c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t green_of(Colour c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t blue_of(Colour c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// The colour a number stands for: a whole number from -2^31 (a negative 32-bit value, as a system
// colour arrives through a signed Long) to 2^32 - 1. nullopt for fractions, NaN and beyond.
std::optional<Colour> colour_from_number(double number);

// The RGB (0x00BBGGRR) a colour shows as: system colours 0 to 24 through the default table,
// unknown system indices as black.
Colour resolve_colour(Colour colour);

}  // namespace taviform
