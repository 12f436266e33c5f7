/*
 * Reads one pixel of an RGBA picture as 0xRRGGBBAA, with 0 for any coordinate outside the picture.
 */
#include "desktop/Screenshot.h"

namespace desktop {

std::uint32_t Picture::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return std::uint32_t(rgba[i]) << 24 | std::uint32_t(rgba[i + 1]) << 16 | std::uint32_t(rgba[i + 2]) << 8 |
        rgba[i + 3];
}

} // namespace desktop
