// Label layout and drawing.
#include "engine/node/Label.h"

#include "engine/node/NodeDescription.h"
#include "engine/render/Renderer.h"
#include "engine/resources/BitmapFont.h"

#include <algorithm>

namespace zen {

bool Label::init(const std::string& fntFile, const std::string& text)
{
    // The font has to be in place before layout runs, which uses m_Font unchecked for any text
    // that isn't empty.
    m_Font = BitmapFontCache::instance().fontForFile(fntFile);
    if (!m_Font) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    m_FontFile = fntFile;
    m_Text = text;
    layout();
    return true;
}

void Label::describe(NodeDescription& out) const
{
    Node::describe(out);
    out.setText("text", m_Text);
    out.setText("font", m_FontFile);
}

float Label::getLineHeight() const
{
    return m_Font ? float(m_Font->getLineHeight()) : 0.0f;
}

void Label::setString(const std::string& text)
{
    // The HUD sets its counters far more often than their text changes.
    if (text == m_Text) {
        return;
    }
    m_Text = text;
    layout();
}

// Works in two passes: the first walks the text, placing glyphs and measuring lines, and the
// second turns the positions into y-up quads. It rebuilds m_Glyphs from scratch, and draw only
// reads the result.
void Label::layout()
{
    m_Glyphs.clear();
    if (m_Text.empty()) {
        setContentSize({0, 0});
        return;
    }
    // Pen positions are worked out from the top line down (y down, as the font
    // gives them), then turned over once the height is known.
    struct Pending {
        const BitmapGlyph* glyph;
        float x;
        int line;
    };
    std::vector<Pending> pending;
    float widest = 0.0f;
    float pen = 0.0f;
    float lineExtent = 0.0f;
    int line = 0;
    char32_t previous = 0;
    // The loop has no step of its own: nextUtf8 moves pos past each character it decodes.
    for (std::size_t pos = 0; pos < m_Text.size();) {
        char32_t code = nextUtf8(m_Text, pos);
        if (code == U'\n') {
            widest = std::max(widest, std::max(pen, lineExtent));
            pen = lineExtent = 0.0f;
            ++line;
            // Stops the last glyph of one line from kerning with the first of the next.
            previous = 0;
            continue;
        }
        const BitmapGlyph* glyph = m_Font->glyph(code);
        if (!glyph) {
            // previous is left alone, so the glyphs on either side of a skipped character still
            // kern with each other.
            continue;
        }
        if (previous) {
            pen += float(m_Font->kerning(previous, code));
        }
        pending.push_back({glyph, pen, line});
        // A glyph may reach past its advance: at pen 20 with xoffset 2, width 12 and xadvance 10
        // the ink ends at 34 while the pen moves to 30, so the line counts as 34 wide.
        lineExtent = std::max(lineExtent, pen + float(glyph->xoffset + glyph->width));
        pen += float(glyph->xadvance);
        previous = code;
    }
    // The last line has no newline to close it, so it is measured here.
    widest = std::max(widest, std::max(pen, lineExtent));
    const float lineHeight = float(m_Font->getLineHeight());
    // line counts the newlines, so there is one more line than that; a trailing newline adds an
    // empty line to the height.
    const float height = lineHeight * float(line + 1);
    setContentSize({widest, height});
    m_Glyphs.reserve(pending.size());
    for (const Pending& p : pending) {
        const BitmapGlyph& g = *p.glyph;
        if (g.width == 0 || g.height == 0) {
            continue; // a space: it advances the pen and draws nothing
        }
        float top = height - lineHeight * float(p.line) - float(g.yoffset);
        m_Glyphs.push_back({m_Font->getPageTexture(g.page),
                            Rect(float(g.x), float(g.y), float(g.width), float(g.height)),
                            Vec2{p.x + float(g.xoffset), top - float(g.height)}});
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity)
{
    Quad quad;
    quad.color = {getColor().r, getColor().g, getColor().b, displayedOpacity};
    for (const PlacedGlyph& glyph : m_Glyphs) {
        quad.texture = glyph.page;
        quad.textureRect = glyph.textureRect;
        quad.size = glyph.textureRect.size;
        quad.transform = nodeToWorld.concat(AffineTransform{1, 0, 0, 1, glyph.origin.x, glyph.origin.y});
        renderer.drawQuad(quad);
    }
}

} // namespace zen
