// Bitmap-font labels: a line or lines of text drawn glyph by glyph from a .fnt font.
//
// The content size follows the text: each line is as wide as its advances (kerning
// included) or its glyphs' right edge, whichever is further; the label is as wide as
// its widest line and lineHeight tall per line ('\n' starts a line; empty text has no
// size). Lines are left-aligned. Characters the font lacks are skipped. Each visible
// glyph draws one quad of its page with the label's colour and displayed opacity.
// The anchor is the centre. Depends on the bitmap-font cache.
#pragma once

#include "engine/node/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace zen {

class BitmapFont;
class Texture2D;

class Label : public Node {
public:
    // Null when the font is missing or refused.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text)
    {
        return zen::create<Label>(fntFile, text);
    }
    bool init(const std::string& fntFile, const std::string& text);
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_Text; }
    float getLineHeight() const;
    // The font file as the label was made with it.
    const std::string& getFontFile() const { return m_FontFile; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    void describe(NodeDescription& out) const override;

private:
    struct PlacedGlyph {
        const Texture2D* page = nullptr;
        Rect textureRect; // pixels in the page
        Vec2 origin; // lower left corner in the label, y up
    };
    void layout();

    std::shared_ptr<const BitmapFont> m_Font;
    std::string m_FontFile;
    std::string m_Text;
    std::vector<PlacedGlyph> m_Glyphs;
};

} // namespace zen
