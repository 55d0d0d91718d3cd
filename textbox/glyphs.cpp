// Drawing of the drop arrow, the calendar page and the calculator glyphs.
#include "textbox/glyphs.h"

#include <array>

namespace taviform {

namespace {

// Paints three small button pictures pixel by pixel in memory. Each picture function starts from a
// solid_picture of fixed size and draws over it with fill, frame and draw_figure, which all end in
// set_pixel. A later call overwrites an earlier one, so the order of the calls decides what shows.
constexpr Colour black = rgb(0, 0, 0);
constexpr Colour white = rgb(255, 255, 255);
constexpr Colour red = rgb(255, 0, 0);
constexpr Colour dark_cyan = rgb(0, 128, 128);
constexpr Colour grey = rgb(192, 192, 192);

void set_pixel(Picture& picture, int x, int y, Colour colour)
{
    // Pixels lie row after row, so (3, 2) in a picture 16 wide is index 35. Nothing is clipped: an
    // x past the right edge would land in the next row, so callers must stay inside the picture.
    picture.pixels[static_cast<size_t>(y * picture.width + x)] = colour;
}

void fill(Picture& picture, int left, int top, int width, int height, Colour colour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            set_pixel(picture, x, y, colour);
}

void frame(Picture& picture, Colour colour)
{
    fill(picture, 0, 0, picture.width, 1, colour);
    fill(picture, 0, picture.height - 1, picture.width, 1, colour);
    fill(picture, 0, 0, 1, picture.height, colour);
    fill(picture, picture.width - 1, 0, 1, picture.height, colour);
}

// A figure of 3 x 5 pixels, one row a string, '#' for a set pixel.
using Figure = std::array<const char*, 5>;
constexpr Figure figure_one = {".#.", "##.", ".#.", ".#.", "###"};
constexpr Figure figure_two = {"##.", "..#", ".#.", "#..", "###"};

void draw_figure(Picture& picture, const Figure& figure, int left, int top, Colour colour)
{
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            if (figure[static_cast<size_t>(row)][column] == '#')
                set_pixel(picture, left + column, top + row, colour);
}

}  // namespace

Picture drop_arrow_picture()
{
    Picture picture = solid_picture(8, 6, button_mask_colour);
    // Row 0 covers x 0 to 6 at y 1, and row 3 the single pixel x 3 at y 4. Column 7 and the top
    // and bottom rows keep the mask colour.
    for (int row = 0; row < 4; ++row)
        fill(picture, row, 1 + row, 7 - 2 * row, 1, black);
    return picture;
}

Picture calendar_picture()
{
    Picture picture = solid_picture(16, 15, white);
    frame(picture, black);
    draw_figure(picture, figure_one, 4, 3, red);
    draw_figure(picture, figure_two, 9, 3, red);
    for (int y : {10, 12})
        for (int x = 3; x <= 12; x += 3)
            fill(picture, x, y, 2, 1, black);
    return picture;
}

Picture calculator_picture()
{
    Picture picture = solid_picture(16, 15, dark_cyan);
    frame(picture, black);
    fill(picture, 2, 2, 12, 3, grey);
    fill(picture, 3, 3, 10, 1, white);
    // Three columns of keys, three rows each: a white top over a black bottom.
    for (int top : {6, 9, 12}) {
        // The lowest keys end at row 13, just above the frame's bottom edge in row 14.
        for (int left : {3, 7, 11}) {
            fill(picture, left, top, 2, 1, white);
            fill(picture, left, top + 1, 2, 1, black);
        }
    }
    return picture;
}

}  // namespace taviform
