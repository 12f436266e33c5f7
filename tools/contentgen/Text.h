// Text for the placeholder art: one TrueType font (DejaVu Sans Bold) rasterised as
// signed distance glyphs, so a glyph can be filled, outlined and shadowed cleanly at
// any size. Used for captions drawn into pictures and for the bitmap-font pages.
// Depends on Canvas and stb_truetype.
#pragma once

#include "tools/contentgen/Canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace zcg {

struct TextStyle {
    float px = 24; // font size (em height) in pixels
    Rgba top{1, 1, 1, 1}; // fill colour at the top of the capitals ...
    Rgba bottom{1, 1, 1, 1}; // ... and at the baseline
    Rgba outline{0, 0, 0, 0}; // outline colour; alpha 0 for none
    float outlineWidth = 0; // pixels
    Rgba shadow{0, 0, 0, 0}; // drop shadow colour; alpha 0 for none
    float shadowDy = 0; // pixels down
};

// One glyph's coverage layers, positioned relative to the pen on the baseline.
struct GlyphMask {
    int width = 0, height = 0;
    int left = 0, top = 0; // offset of the mask's top left from the pen (y down)
    float advance = 0;
    std::vector<float> fill, outline, shadow; // coverage 0..1, row-major
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool load(const std::string& path);

    float ascent(float px) const; // above the baseline, positive
    float descent(float px) const; // below the baseline, positive
    float lineGap(float px) const;
    float advance(int codepoint, float px) const;
    float kerning(int first, int second, float px) const;

    GlyphMask glyph(int codepoint, const TextStyle& style) const;

    // Ink box of a text set on a baseline at y = 0 from pen x = 0.
    Box measure(const std::string& text, const TextStyle& style) const;
    // The size at which the text fits into maxWidth (never above style.px).
    float fit(const std::string& text, const TextStyle& style, float maxWidth) const;

    // Text centred on (cx, cy) by its ink box; '\n' starts a new line.
    void draw(Canvas& canvas, const std::string& text, float cx, float cy, const TextStyle& style) const;
    // Text with its left ink edge at x, vertically centred on cy.
    void drawLeft(Canvas& canvas, const std::string& text, float x, float cy, const TextStyle& style) const;

private:
    void drawLine(Canvas& canvas, const std::string& text, float penX, float baseline, const TextStyle& style) const;

    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace zcg
