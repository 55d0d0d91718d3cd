// Helpers of the toolkit's small value types.
#include "platform/ui/types.h"

namespace taviform {

Picture solid_picture(int width, int height, Colour colour)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width * height), colour);
    return picture;
}

}  // namespace taviform
