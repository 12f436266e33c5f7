// A sprite frame: one picture inside a texture (an atlas entry), with what trimming
// took away. Also the mapping from a quad's corners to texture pixels that every
// renderer of textured quads follows.
//
// The rectangle is in texture pixels, origin top left, with the picture's own
// (unrotated) width and height; a rotated frame is stored turned 90 degrees
// clockwise, so it covers a height x width block at the same origin. The original
// size is the picture before trimming, the sprite's content size; the offset moves
// the trimmed rectangle's centre from the original's centre (y up).
// Depends on Texture2D.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <array>
#include <string>

namespace zen {

class SpriteFrame : public Ref {
public:
    // A zero original size means untrimmed: the rectangle's size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {})
    {
        return zen::create<SpriteFrame>(texture, rect, rotated, offset, originalSize);
    }
    bool init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    Texture2D* getTexture() const { return m_Texture.get(); }
    const Rect& getRect() const { return m_Rect; }
    bool isRotated() const { return m_Rotated; }
    Vec2 getOffset() const { return m_Offset; }
    const Size& getOriginalSize() const { return m_OriginalSize; }
    // The name the atlas gives the frame ("" for a frame made in code); the frame
    // cache sets it when it takes the frame in.
    const std::string& getName() const { return m_Name; }
    void setName(std::string name) { m_Name = std::move(name); }
    // Lower left corner of the trimmed picture inside the original rectangle (y up).
    Vec2 getTrimmedOrigin() const
    {
        return {(m_OriginalSize.width - m_Rect.size.width) * 0.5f + m_Offset.x,
                (m_OriginalSize.height - m_Rect.size.height) * 0.5f + m_Offset.y};
    }

private:
    RefPtr<Texture2D> m_Texture;
    Rect m_Rect;
    bool m_Rotated = false;
    Vec2 m_Offset;
    Size m_OriginalSize;
    std::string m_Name;
};

// The texture pixel (origin top left) that each corner of a quad shows, for a quad
// with this texture rectangle: lower left, lower right, upper right, upper left of
// the quad's local (0,0)-(size) rectangle. A rotated rectangle (stored turned 90
// degrees clockwise) takes its lower left from the block's top left corner.
std::array<Vec2, 4> quadTextureCorners(const Rect& textureRect, bool rotated);

} // namespace zen
