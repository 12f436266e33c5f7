// The rendering interface. Visiting the tree emits one quad per textured or coloured
// rectangle, in draw order, with its world transform, size and colour; back ends turn
// them into pixels (the desktop) or just count them (headless).
#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>

namespace zen {

class Texture2D;

struct Quad {
    const Texture2D* texture = nullptr; // null: a solid colour rectangle
    Rect textureRect; // pixels in the texture, origin top left
    bool textureRotated = false; // the rectangle is stored turned 90 degrees clockwise
    AffineTransform transform; // local (0,0)-(size) to world (design points)
    Size size; // local size of the quad
    Color4B color; // tint and displayed opacity
    bool additive = false; // added to what lies below (flames, sparks), not blended over it
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() { }
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void endFrame() { }
};

// Draws nothing; counts what it was asked to draw.
class NullRenderer final : public Renderer {
public:
    void beginFrame() override { m_FrameQuads = 0; }
    void drawQuad(const Quad& quad) override
    {
        ++m_FrameQuads;
        ++m_TotalQuads;
        m_LastQuad = quad;
    }
    std::size_t frameQuadCount() const { return m_FrameQuads; }
    std::size_t totalQuadCount() const { return m_TotalQuads; }
    const Quad& lastQuad() const { return m_LastQuad; }

private:
    std::size_t m_FrameQuads = 0;
    std::size_t m_TotalQuads = 0;
    Quad m_LastQuad;
};

} // namespace zen
