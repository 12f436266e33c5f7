// A textured rectangle. Its content size is its image's (or frame's) size; an empty
// sprite has no size and serves as a transform for its children.
#pragma once

#include "engine/node/Node.h"

namespace zen {

class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create() { return zen::create<Sprite>(); }
    bool init();
    ~Sprite() override;
    const char* typeName() const override { return "Sprite"; }

    // Shows the given part of a texture (pixels, origin top left); null empties it.
    void setTexture(Texture2D* texture, const Rect& textureRect, bool rotated = false);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_Texture; }
    const Rect& getTextureRect() const { return m_TextureRect; }
    bool isTextureRectRotated() const { return m_Rotated; }
    // Where the (trimmed) image lies inside the content rectangle.
    void setImageOffset(Vec2 offset) { m_ImageOffset = offset; }

    void setFlippedX(bool flipped) { m_FlippedX = flipped; }
    void setFlippedY(bool flipped) { m_FlippedY = flipped; }
    bool isFlippedX() const { return m_FlippedX; }
    bool isFlippedY() const { return m_FlippedY; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;

private:
    Texture2D* m_Texture = nullptr;
    Rect m_TextureRect;
    bool m_Rotated = false;
    Vec2 m_ImageOffset;
    bool m_FlippedX = false;
    bool m_FlippedY = false;
};

} // namespace zen
