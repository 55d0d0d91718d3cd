// The module's resources: the type library "TYPELIB" 1, the toolbox pictures 30000 and 30001 and
// the version block, published through TaviformModuleResources.
#pragma once

#include <cstdint>
#include <vector>

namespace taviform::server {

inline constexpr uint32_t toolbox_picture_TaviText = 30000;
inline constexpr uint32_t toolbox_picture_TCalXT = 30001;

// A toolbox picture as a bitmap resource: a 40-byte BITMAPINFOHEADER (16 x 15, 24 bits per pixel,
// uncompressed) followed by the rows bottom-up, three bytes a pixel in blue, green, red order.
std::vector<uint8_t> toolbox_bitmap(uint32_t id);

}  // namespace taviform::server
