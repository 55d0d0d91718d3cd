// Small value types of the toolkit: twips, rectangles, window handles, fonts, pictures, key and mouse codes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "common/automation_error.h"
#include "common/colour.h"
#include "common/text.h"

namespace taviform {

// Places and sizes are twips (1/1440 inch), kept as doubles because anchors are computed in
// double precision from pixel positions and mouse offsets.
using Twips = double;

// A widget's place within its parent and its size, in twips.
struct Rect {
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// "{15, 615, 300 x 300}": left, top, width x height, so that a failing test names the place.
std::ostream& operator<<(std::ostream& out, const Rect& rect);

// Every window and widget has a handle, unique in the process and never reused; 0 is no window.
using WindowHandle = uint64_t;

struct Font {
    Text name = u"MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    friend bool operator==(const Font&, const Font&) = default;
};

// A picture as a small pixel buffer a display can draw; row-major, each pixel 0x00BBGGRR.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;

    bool is_empty() const { return width == 0 || height == 0; }
    Colour pixel(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }

    friend bool operator==(const Picture&, const Picture&) = default;
};

// A picture of one colour; a helper for glyph drawing and tests.
Picture solid_picture(int width, int height, Colour colour);

// Key codes of key down and key up (the virtual-key numbers).
namespace key {
inline constexpr int16_t Backspace = 8;
inline constexpr int16_t Tab = 9;
inline constexpr int16_t Enter = 13;
inline constexpr int16_t Shift = 16;
inline constexpr int16_t Escape = 27;
inline constexpr int16_t Space = 32;
inline constexpr int16_t PageUp = 33;
inline constexpr int16_t PageDown = 34;
inline constexpr int16_t End = 35;
inline constexpr int16_t Home = 36;
inline constexpr int16_t Left = 37;
inline constexpr int16_t Up = 38;
inline constexpr int16_t Right = 39;
inline constexpr int16_t Down = 40;
inline constexpr int16_t Insert = 45;
inline constexpr int16_t Delete = 46;
// Letters have their capital's code.
inline constexpr int16_t A = 'A';
inline constexpr int16_t C = 'C';
inline constexpr int16_t V = 'V';
inline constexpr int16_t X = 'X';
inline constexpr int16_t Y = 'Y';
inline constexpr int16_t Z = 'Z';
inline constexpr int16_t Apps = 93;  // the context-menu key
inline constexpr int16_t F4 = 115;
inline constexpr int16_t F9 = 120;
inline constexpr int16_t F10 = 121;
}  // namespace key

// The Shift argument of key and mouse events: a bit mask.
namespace shift_mask {
inline constexpr int16_t Shift = 1;
inline constexpr int16_t Ctrl = 2;
inline constexpr int16_t Alt = 4;
}  // namespace shift_mask

// The Button argument of mouse events.
namespace mouse_button {
inline constexpr int16_t None = 0;
inline constexpr int16_t Left = 1;
inline constexpr int16_t Right = 2;
inline constexpr int16_t Middle = 4;
}  // namespace mouse_button

// Border styles of widgets and forms.
namespace border_style {
inline constexpr int16_t None = 0;
inline constexpr int16_t FixedSingle = 1;
inline constexpr int16_t Sizable = 2;

// The style of a control's own surface, which knows no border and fixed single only; error 380
// for any other, from a property set and a saved entry alike.
inline int16_t control_style(int16_t style)
{
    if (style != None && style != FixedSingle)
        raise_error(error::InvalidPropertyValue);
    return style;
}
}  // namespace border_style

}  // namespace taviform
