// The pictures of TaviText's buttons, drawn as pixel buffers.
#pragma once

#include "common/colour.h"
#include "platform/ui/types.h"

namespace taviform {

// The mask colour of both buttons: its pixels show as the button face.
inline constexpr Colour button_mask_colour = 0x00FF0000;

// The drop button's picture: a black triangle pointing down, rows of 7, 5, 3 and 1 pixels, in an
// 8 x 6 field of the mask colour.
Picture drop_arrow_picture();

// Image1, the special button's picture in a Date box: a 16 x 15 calendar page, white framed in
// black, with the red figures 1 and 2 side by side and black day marks under them.
Picture calendar_picture();

// Image2, the special button's picture in every other box: a 16 x 15 calculator, a dark cyan
// body framed in black, a grey display with a white line and three columns of keys.
Picture calculator_picture();

}  // namespace taviform
