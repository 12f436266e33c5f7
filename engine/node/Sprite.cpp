/*
 * Keeps what a sprite shows (texture, rectangle, rotation, offset and the source's name) and draws
 * it as one quad. Creation and frame changes all end in the three-argument setTexture, which
 * resets the picture's state, so whatever is special to a file or a frame is set after that call.
 * Flips are kept apart and survive a change of picture.
 */
#include "engine/node/Sprite.h"

#include "engine/node/NodeDescription.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace zen {

bool Sprite::init()
{
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& imageFile)
{
    if (!init(TextureCache::instance().addImage(imageFile))) {
        return false;
    }
    // Set last, because setTexture clears the name while the texture is being put in place.
    m_ImageFile = imageFile;
    return true;
}

bool Sprite::init(Texture2D* texture)
{
    if (!texture || !init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::init(SpriteFrame* frame)
{
    if (!frame || !init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(frameName));
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        return;
    }
    RefPtr<SpriteFrame> keep(frame); // the frame may be the one shown now
    // setTexture drops m_Frame, so `keep` must outlive this call. It also sets the content size to
    // the trimmed rectangle and the offset to zero: a 40x30 picture cut from 64x64 is 40x30 here
    // and 64x64 after the next line.
    setTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    setContentSize(frame->getOriginalSize());
    m_ImageOffset = frame->getTrimmedOrigin();
    m_Frame = keep;
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(frameName));
}

Sprite::~Sprite() = default; // where the texture is a complete type

void Sprite::setTexture(Texture2D* texture, const Rect& textureRect, bool rotated)
{
    m_Texture = texture;
    m_Frame.reset();
    m_ImageFile.clear();
    m_TextureRect = textureRect;
    m_Rotated = rotated;
    m_ImageOffset = {};
    setContentSize(textureRect.size);
}

void Sprite::setTexture(Texture2D* texture)
{
    // A null texture gets an empty rectangle, and so a content size of zero.
    Rect whole = texture ? Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())) : Rect();
    setTexture(texture, whole, false);
}

std::string Sprite::getImageName() const
{
    if (m_Frame && !m_Frame->getName().empty()) {
        return m_Frame->getName();
    }
    if (!m_ImageFile.empty()) {
        return m_ImageFile;
    }
    if (!m_Texture) {
        return {};
    }
    // The cache names textures by full path, which differs from machine to machine.
    const std::string& path = m_Texture->getName();
    const auto slash = path.find_last_of('/');
    // "ui/hero.png" gives "hero.png"; a name without a slash is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Sprite::describe(NodeDescription& out) const
{
    Node::describe(out);
    out.setText("image", getImageName());
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity)
{
    if (!m_Texture) {
        return;
    }
    Quad quad;
    quad.texture = m_Texture.get();
    quad.textureRect = m_TextureRect;
    quad.textureRotated = m_Rotated;
    // The quad has the picture's size, not the content size, so setContentSize alone does not
    // stretch the image.
    quad.size = m_TextureRect.size;
    // Flips mirror the quad inside the content rectangle, trimmed margins included.
    const Size& content = getContentSize();
    // With content width 100, offset 10 and picture width 60, x runs from 10 to 70; flipped, it
    // maps to 90 - x and covers 30 to 90, so the margins swap sides.
    AffineTransform local{m_FlippedX ? -1.0f : 1.0f,
                          0,
                          0,
                          m_FlippedY ? -1.0f : 1.0f,
                          m_FlippedX ? content.width - m_ImageOffset.x : m_ImageOffset.x,
                          m_FlippedY ? content.height - m_ImageOffset.y : m_ImageOffset.y};
    quad.transform = nodeToWorld.concat(local);
    quad.color = {getColor().r, getColor().g, getColor().b, displayedOpacity};
    renderer.drawQuad(quad);
}

} // namespace zen
