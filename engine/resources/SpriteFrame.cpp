// Sprite frames and the quad-corner mapping of textured quads.
#include "engine/resources/SpriteFrame.h"

namespace zen {

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
{
    if (!texture || rect.size.width < 0 || rect.size.height < 0) {
        return false;
    }
    m_Texture = texture;
    m_Rect = rect;
    m_Rotated = rotated;
    m_Offset = offset;
    m_OriginalSize = (originalSize.width > 0 || originalSize.height > 0) ? originalSize : rect.size;
    return true;
}

std::array<Vec2, 4> quadTextureCorners(const Rect& r, bool rotated)
{
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (!rotated) {
        return {Vec2{x, y + h}, Vec2{x + w, y + h}, Vec2{x + w, y}, Vec2{x, y}};
    }
    // Turning the picture 90 degrees clockwise put its bottom edge on the block's left
    // side (read downwards) and its top edge on the block's right side.
    return {Vec2{x, y}, Vec2{x, y + w}, Vec2{x + h, y + w}, Vec2{x + h, y}};
}

} // namespace zen
