// A textured rectangle. Its content size is its image's (or frame's) size; an empty
// sprite has no size and serves as a transform for its children.
//
// Made from an image file (through the texture cache), from a sprite frame (a frame
// of a loaded atlas, by name or by pointer) or empty. A frame's content size is its
// original (untrimmed) size, with the trimmed picture placed by the frame's offset.
// Creation from a file or frame that does not exist gives null.
#pragma once

#include "engine/base/Ref.h"
#include "engine/node/Node.h"
#include "engine/resources/SpriteFrame.h"

#include <string>

namespace zen {

class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create() { return zen::create<Sprite>(); }
    static Sprite* create(const std::string& imageFile) { return zen::create<Sprite>(imageFile); }
    static Sprite* createWithTexture(Texture2D* texture) { return zen::create<Sprite>(texture); }
    static Sprite* createWithSpriteFrame(SpriteFrame* frame) { return zen::create<Sprite>(frame); }
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    bool init();
    bool init(const std::string& imageFile);
    bool init(Texture2D* texture);
    bool init(SpriteFrame* frame);
    ~Sprite() override;
    const char* typeName() const override { return "Sprite"; }

    // Shows the given part of a texture (pixels, origin top left); null empties it.
    void setTexture(Texture2D* texture, const Rect& textureRect, bool rotated = false);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_Texture.get(); }
    const Rect& getTextureRect() const { return m_TextureRect; }
    bool isTextureRectRotated() const { return m_Rotated; }
    // Where the (trimmed) image lies inside the content rectangle.
    void setImageOffset(Vec2 offset) { m_ImageOffset = offset; }

    // Shows the frame: its texture rectangle, content size and trimming. Null, or a
    // name no loaded atlas has, leaves the sprite as it is.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame shown, null when the picture was set otherwise.
    SpriteFrame* getSpriteFrame() const { return m_Frame.get(); }

    void setFlippedX(bool flipped) { m_FlippedX = flipped; }
    void setFlippedY(bool flipped) { m_FlippedY = flipped; }
    bool isFlippedX() const { return m_FlippedX; }
    bool isFlippedY() const { return m_FlippedY; }

    // What the sprite shows, as the game names it: the sprite frame's name, else the
    // image file it was made from, else the file name of its texture ("" when empty).
    std::string getImageName() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    void describe(NodeDescription& out) const override;

private:
    RefPtr<Texture2D> m_Texture;
    std::string m_ImageFile; // as given to init; cleared when the picture changes
    RefPtr<SpriteFrame> m_Frame;
    Rect m_TextureRect;
    bool m_Rotated = false;
    Vec2 m_ImageOffset;
    bool m_FlippedX = false;
    bool m_FlippedY = false;
};

} // namespace zen
