/*
 * Takes over a texture's name, size and pixels, refusing a side of zero or less before changing
 * any field.
 */
#include "engine/render/Texture2D.h"

namespace zen {

bool Texture2D::init(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    m_Name = name;
    m_Width = width;
    m_Height = height;
    m_Pixels = std::move(rgba);
    m_Drawn = {};
    return true;
}

} // namespace zen
