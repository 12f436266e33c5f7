#include "engine/node/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace zen {

bool Sprite::init()
{
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Sprite::~Sprite()
{
    if (m_Texture) {
        m_Texture->release();
    }
}

void Sprite::setTexture(Texture2D* texture, const Rect& textureRect, bool rotated)
{
    if (texture) {
        texture->retain();
    }
    if (m_Texture) {
        m_Texture->release();
    }
    m_Texture = texture;
    m_TextureRect = textureRect;
    m_Rotated = rotated;
    m_ImageOffset = {};
    setContentSize(textureRect.size);
}

void Sprite::setTexture(Texture2D* texture)
{
    Rect whole = texture ? Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())) : Rect();
    setTexture(texture, whole, false);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity)
{
    if (!m_Texture) {
        return;
    }
    Quad quad;
    quad.texture = m_Texture;
    quad.textureRect = m_TextureRect;
    quad.textureRotated = m_Rotated;
    quad.size = m_TextureRect.size;
    // Flips mirror the quad inside the content rectangle.
    AffineTransform local{m_FlippedX ? -1.0f : 1.0f, 0, 0, m_FlippedY ? -1.0f : 1.0f,
                          m_ImageOffset.x + (m_FlippedX ? quad.size.width : 0.0f),
                          m_ImageOffset.y + (m_FlippedY ? quad.size.height : 0.0f)};
    quad.transform = nodeToWorld.concat(local);
    quad.color = {getColor().r, getColor().g, getColor().b, displayedOpacity};
    renderer.drawQuad(quad);
}

} // namespace zen
