// TrueType glyphs as distance fields (see Text.h).
#include "tools/contentgen/Text.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zcg {

// Loads a TrueType font through stb_truetype and paints text with a fill, an outline and a shadow.
// draw splits the text into lines, measures each to place it, and passes it to drawLine, which has
// glyph turn a distance field into coverage masks and paints those on the canvas. load must have
// succeeded before any metric or drawing call; after that the font is just read. info points into
// data, so the bytes must stay in place as long as info is used. Text is taken byte by byte, each
// byte being one code point from 0 to 255.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// A blank line in the middle is kept, while a newline at the very end adds none. The result has at
// least one line, so draw can subtract 1 from its size without wrapping.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

} // namespace

Font::Font()
    : m_Impl(std::make_unique<Impl>())
{
}
// Defined here, where Impl is complete, because destroying the unique_ptr needs its full type.
Font::~Font() = default;

bool Font::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    m_Impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty case is tested first because stbtt_InitFont gets no length and reads the header
    // straight from the pointer.
    if (m_Impl->data.empty() || !stbtt_InitFont(&m_Impl->info, m_Impl->data.data(), 0))
        return false;
    stbtt_GetFontVMetrics(&m_Impl->info, &m_Impl->ascent, &m_Impl->descent, &m_Impl->lineGap);
    return true;
}

// px is the em size, not the height from ascent to descent; the other metrics use the same scale,
// so their results can be added.
float Font::ascent(float px) const
{
    return static_cast<float>(m_Impl->ascent) * stbtt_ScaleForMappingEmToPixels(&m_Impl->info, px);
}

// The font stores descent as a negative number; the sign is turned so callers get a distance below
// the baseline.
float Font::descent(float px) const
{
    return -static_cast<float>(m_Impl->descent) * stbtt_ScaleForMappingEmToPixels(&m_Impl->info, px);
}

float Font::lineGap(float px) const
{
    return static_cast<float>(m_Impl->lineGap) * stbtt_ScaleForMappingEmToPixels(&m_Impl->info, px);
}

float Font::advance(int codepoint, float px) const
{
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&m_Impl->info, codepoint, &adv, &lsb);
    return static_cast<float>(adv) * stbtt_ScaleForMappingEmToPixels(&m_Impl->info, px);
}

float Font::kerning(int first, int second, float px) const
{
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&m_Impl->info, first, second)) *
        stbtt_ScaleForMappingEmToPixels(&m_Impl->info, px);
}

GlyphMask Font::glyph(int codepoint, const TextStyle& style) const
{
    GlyphMask g;
    g.advance = advance(codepoint, style.px);
    const float scale = stbtt_ScaleForMappingEmToPixels(&m_Impl->info, style.px);
    const bool hasOutline = style.outline.a > 0.0f && style.outlineWidth > 0.0f;
    const float spread = (hasOutline ? style.outlineWidth : 0.0f) + 2.0f;
    // The field must reach past the outline and its soft edge: an outline of 3 gives a spread of 5
    // and a padding of 6.
    const int padding = static_cast<int>(std::ceil(spread)) + 1;
    // Spreads the padding over the values below the edge value of 128, so with a padding of 6 a
    // point 6 pixels outside is stored as 1, still within a byte.
    const float perPixel = 127.0f / static_cast<float>(padding);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&m_Impl->info, scale, codepoint, padding, 128, perPixel, &w, &h, &xoff, &yoff);
    // The advance is already set, so a space still moves the pen although its mask is empty.
    if (!sdf)
        return g; // a blank glyph such as the space
    const bool hasShadow = style.shadow.a > 0.0f && style.shadowDy > 0.0f;
    // The shadow moves by whole rows, and the mask grows downwards by that many to hold it.
    const int shadowRows = hasShadow ? static_cast<int>(std::ceil(style.shadowDy)) : 0;
    g.width = w;
    g.height = h + shadowRows;
    g.left = xoff;
    g.top = yoff;
    const size_t n = static_cast<size_t>(g.width) * static_cast<size_t>(g.height);
    g.fill.assign(n, 0.0f);
    g.outline.assign(n, 0.0f);
    g.shadow.assign(n, 0.0f);
    auto distanceAt = [&](int x, int y) {
        // Rows added for the shadow lie beyond the field and count as far outside the shape.
        if (x < 0 || y < 0 || x >= w || y >= h)
            return -static_cast<float>(padding);
        return (static_cast<float>(sdf[y * w + x]) - 128.0f) / perPixel; // positive inside
    };
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x);
            const float d = distanceAt(x, y);
            // Turns distance into a one-pixel soft edge: a pixel on the contour gets 0.5, one half
            // a pixel inside gets 1.
            g.fill[i] = clamp01(d + 0.5f);
            if (hasOutline)
                g.outline[i] = clamp01(d + style.outlineWidth + 0.5f);
            if (hasShadow) {
                // Looking up shadowRows higher moves the shape down by that much; the outline is
                // included so that the shadow matches the outlined letter.
                const float ds = distanceAt(x, y - shadowRows);
                g.shadow[i] = clamp01(ds + (hasOutline ? style.outlineWidth : 0.0f) + 0.5f);
            }
        }
    stbtt_FreeSDF(sdf, nullptr);
    return g;
}

Box Font::measure(const std::string& text, const TextStyle& style) const
{
    const float scale = stbtt_ScaleForMappingEmToPixels(&m_Impl->info, style.px);
    const float pad = (style.outline.a > 0.0f ? style.outlineWidth : 0.0f);
    // Starts inside out, so the first visible glyph sets all four sides; if none does, the test at
    // the end returns an empty box.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    float pen = 0;
    int previous = 0;
    for (unsigned char ch : text) {
        const int cp = ch;
        if (previous)
            pen += kerning(previous, cp, style.px);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&m_Impl->info, cp, scale, scale, &x0, &y0, &x1, &y1);
        // A glyph without ink moves the pen but does not widen the box, so spaces at either end
        // are not counted.
        if (x1 > x0) {
            box.x0 = std::min(box.x0, pen + static_cast<float>(x0) - pad);
            box.x1 = std::max(box.x1, pen + static_cast<float>(x1) + pad);
            box.y0 = std::min(box.y0, static_cast<float>(y0) - pad);
            box.y1 = std::max(box.y1, static_cast<float>(y1) + pad + (style.shadow.a > 0.0f ? style.shadowDy : 0.0f));
        }
        pen += advance(cp, style.px);
        previous = cp;
    }
    if (box.x1 < box.x0)
        box = {0, 0, 0, 0};
    return box;
}

float Font::fit(const std::string& text, const TextStyle& style, float maxWidth) const
{
    TextStyle s = style;
    float widest = 0;
    for (const std::string& line : splitLines(text)) {
        const Box b = measure(line, s);
        widest = std::max(widest, b.x1 - b.x0);
    }
    if (widest <= maxWidth || widest <= 0)
        return style.px;
    // Scales by the widest line and rounds down to a whole size: 40 px measuring 300 for a limit
    // of 200 gives 26.
    return std::floor(style.px * maxWidth / widest);
}

void Font::drawLine(Canvas& canvas, const std::string& text, float penX, float baseline, const TextStyle& style) const
{
    std::vector<GlyphMask> glyphs;
    std::vector<int> xs;
    float pen = penX;
    int previous = 0;
    for (unsigned char ch : text) {
        const int cp = ch;
        if (previous)
            pen += kerning(previous, cp, style.px);
        glyphs.push_back(glyph(cp, style));
        // The position is rounded per glyph while pen keeps its fraction, so rounding errors do
        // not add up along the line.
        xs.push_back(static_cast<int>(std::lround(pen)));
        pen += glyphs.back().advance;
        previous = cp;
    }
    const int base = static_cast<int>(std::lround(baseline));
    // Capitals are taken as 0.72 of the ascent; the gradient runs from there to the baseline, the
    // same for every glyph in the line.
    const float capTop = baseline - ascent(style.px) * 0.72f;
    const Paint fillPaint = vertical(style.top, style.bottom, capTop, baseline);
    // Shadows and outlines of all glyphs go under every fill, so that neighbouring
    // glyphs' outlines never cut into a letter.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphMask& g = glyphs[i];
        if (g.width > 0 && style.shadow.a > 0.0f)
            canvas.fillCoverage(xs[i] + g.left, base + g.top, g.width, g.height, g.shadow, solid(style.shadow));
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphMask& g = glyphs[i];
        if (g.width > 0 && style.outline.a > 0.0f && style.outlineWidth > 0.0f)
            canvas.fillCoverage(xs[i] + g.left, base + g.top, g.width, g.height, g.outline, solid(style.outline));
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphMask& g = glyphs[i];
        if (g.width > 0)
            canvas.fillCoverage(xs[i] + g.left, base + g.top, g.width, g.height, g.fill, fillPaint);
    }
}

void Font::draw(Canvas& canvas, const std::string& text, float cx, float cy, const TextStyle& style) const
{
    const std::vector<std::string> lines = splitLines(text);
    const float lineHeight = (ascent(style.px) + descent(style.px)) * 0.95f;
    const float firstCentre = cy - lineHeight * static_cast<float>(lines.size() - 1) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Box b = measure(lines[i], style);
        const float lineCy = firstCentre + lineHeight * static_cast<float>(i);
        // Centre on the capitals' height so lines with and without descenders match.
        const float capHeight = ascent(style.px) * 0.72f;
        // Centres the visible ink, not the advances: a box from -1 to 61 around cx = 100 puts the
        // pen at 70.
        drawLine(canvas, lines[i], cx - (b.x0 + b.x1) * 0.5f, lineCy + capHeight * 0.5f, style);
    }
}

void Font::drawLeft(Canvas& canvas, const std::string& text, float x, float cy, const TextStyle& style) const
{
    const Box b = measure(text, style);
    const float capHeight = ascent(style.px) * 0.72f;
    // Subtracting b.x0 makes the ink, outline included, begin at x rather than the pen.
    drawLine(canvas, text, x - b.x0, cy + capHeight * 0.5f, style);
}

} // namespace zcg
