// Helpers of the toolkit's small value types.
#include "platform/ui/types.h"

#include <ostream>

namespace taviform {

// Prints rectangles as readable text and builds one-colour pictures, whose buffer holds one entry
// per pixel: 3 by 2 gives 6.
std::ostream& operator<<(std::ostream& out, const Rect& rect)
{
    return out << '{' << rect.left << ", " << rect.top << ", " << rect.width << " x " << rect.height << '}';
}

Picture solid_picture(int width, int height, Colour colour)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width * height), colour);
    return picture;
}

}  // namespace taviform
