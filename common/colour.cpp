// Colour: the default RGB values of the system colours.
#include "common/colour.h"

#include <array>
#include <cmath>

namespace taviform {

namespace {

// The classic grey scheme, by system colour index.
constexpr std::array<Colour, 25> default_system_colours = {
    rgb(192, 192, 192),  //  0 scroll bar
    rgb(0, 128, 128),    //  1 desktop
    rgb(0, 0, 128),      //  2 active title bar
    rgb(128, 128, 128),  //  3 inactive title bar
    rgb(192, 192, 192),  //  4 menu bar
    rgb(255, 255, 255),  //  5 window background
    rgb(0, 0, 0),        //  6 window frame
    rgb(0, 0, 0),        //  7 menu text
    rgb(0, 0, 0),        //  8 window text
    rgb(255, 255, 255),  //  9 active title bar text
    rgb(192, 192, 192),  // 10 active border
    rgb(192, 192, 192),  // 11 inactive border
    rgb(128, 128, 128),  // 12 application workspace
    rgb(0, 0, 128),      // 13 highlight
    rgb(255, 255, 255),  // 14 highlight text
    rgb(192, 192, 192),  // 15 button face
    rgb(128, 128, 128),  // 16 button shadow
    rgb(128, 128, 128),  // 17 disabled text
    rgb(0, 0, 0),        // 18 button text
    rgb(192, 192, 192),  // 19 inactive title bar text
    rgb(255, 255, 255),  // 20 button highlight
    rgb(0, 0, 0),        // 21 button dark shadow
    rgb(223, 223, 223),  // 22 button light
    rgb(0, 0, 0),        // 23 tool tip text
    rgb(255, 255, 225),  // 24 tool tip background
};

}  // namespace

Colour resolve_colour(Colour colour)
{
    if (!is_system_colour(colour))
        return colour & 0x00FFFFFFu;
    const Colour index = colour & 0x7FFFFFFFu;
    return index < default_system_colours.size() ? default_system_colours[index] : rgb(0, 0, 0);
}

std::optional<Colour> colour_from_number(double number)
{
    // Written so that NaN fails too.
    if (!(std::nearbyint(number) == number && number >= -2147483648.0 && number <= 4294967295.0))
        return std::nullopt;
    return number < 0 ? static_cast<Colour>(static_cast<int32_t>(number)) : static_cast<Colour>(number);
}

}  // namespace taviform
