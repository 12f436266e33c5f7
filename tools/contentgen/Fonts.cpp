// Bitmap fonts: the printable ASCII set (digits, % + - x / : and letters) drawn
// with each font's fill, outline and shadow, packed into one page, described in
// the text .fnt format.
#include "tools/contentgen/Atlas.h"
#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/Parallel.h"
#include "tools/contentgen/Writers.h"

#include <cmath>
#include <map>

namespace zcg {

namespace {

// Renders a bitmap font for each entry of fonts() and writes a text descriptor and a texture page
// for it. Within one job the spec becomes a TextStyle, font.glyph() gives a mask per character,
// glyphPicture() colours it and packAtlas() places the pictures on the page. The character code in
// decimal serves as the frame name, which ties a mask to its rectangle when the descriptor lines
// are built. Jobs share font and out by reference and keep their other working data local.
constexpr int kFirstChar = 32, kLastChar = 126;

TextStyle styleOf(const FontSpec& f)
{
    TextStyle t;
    t.px = f.px;
    t.top = hex(f.top);
    t.bottom = hex(f.bottom);
    t.outline = hex(f.outline);
    t.outlineWidth = f.outlineWidth;
    // The shadow is black at 45 percent for each font; only its vertical offset comes from the
    // spec.
    t.shadow = withAlpha(hex(0x000000), 0.45f);
    t.shadowDy = f.shadowDy;
    return t;
}

Canvas glyphPicture(const GlyphMask& g, const TextStyle& t, const Font& font)
{
    Canvas c(g.width, g.height);
    // Mask row 0 lies at baseline + g.top, so the baseline is at -g.top.
    const float baseline = static_cast<float>(-g.top);
    // Capitals are taken to reach 0.72 of the ascent. The gradient is tied to the baseline and not
    // to the mask's height, so it sits at the same level in tall and short glyphs: with an ascent
    // of 40 and g.top -35 it runs from 6.2 to 35.
    const float capTop = baseline - font.ascent(t.px) * 0.72f;
    // The order matters: the outline has to cover the shadow, and the fill has to cover both.
    c.fillCoverage(0, 0, g.width, g.height, g.shadow, solid(t.shadow));
    c.fillCoverage(0, 0, g.width, g.height, g.outline, solid(t.outline));
    c.fillCoverage(0, 0, g.width, g.height, g.fill, vertical(t.top, t.bottom, capTop, baseline));
    return c;
}

} // namespace

void writeFonts(Output& out, const Font& font)
{
    parallelFor(fonts().size(), [&](size_t index) {
        const FontSpec& item = fonts()[index];
        const TextStyle style = styleOf(item);
        std::map<int, GlyphMask> masks;
        std::vector<AtlasFrame> frames;
        for (int cp = kFirstChar; cp <= kLastChar; ++cp) {
            masks[cp] = font.glyph(cp, style);
            // A glyph with an empty mask gets no frame, but it stays in masks because its advance
            // is still needed below.
            if (masks[cp].width > 0)
                frames.push_back({std::to_string(cp), glyphPicture(masks[cp], style, font)});
        }
        const PackedAtlas page = packAtlas(frames, item.px >= 40 ? 512 : 256);
        std::map<std::string, FrameRect> where;
        for (const FrameRect& r : page.rects)
            where[r.name] = r;

        // The outline width rounded up, so 2.5 gives 3. It is added once to base and twice to
        // lineHeight, which leaves room above and below the text.
        const int pad = static_cast<int>(std::ceil(item.outlineWidth));
        const int base = static_cast<int>(std::lround(font.ascent(item.px))) + pad;
        const int lineHeight = static_cast<int>(std::lround(font.ascent(item.px) + font.descent(item.px))) + 2 * pad;
        std::string fnt;
        fnt += "info face=\"DejaVu Sans Bold\" size=" + std::to_string(static_cast<int>(item.px)) +
            " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline=" +
            std::to_string(pad) + "\n";
        fnt += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
            " scaleW=" + std::to_string(page.texture.width()) + " scaleH=" + std::to_string(page.texture.height()) +
            " pages=1 packed=0\n";
        fnt += "page id=0 file=\"" + item.page + "\"\n";
        fnt += "chars count=" + std::to_string(kLastChar - kFirstChar + 1) + "\n";
        for (int cp = kFirstChar; cp <= kLastChar; ++cp) {
            const GlyphMask& g = masks[cp];
            // Stays all zero for a glyph without a frame, so its line describes an empty
            // rectangle.
            FrameRect r;
            if (g.width > 0)
                r = where[std::to_string(cp)];
            const int xadvance = static_cast<int>(std::lround(g.advance)) + pad;
            // g.top counts from the baseline, negative upwards, while yoffset counts down from the
            // top of the line, so a base of 43 and a g.top of -35 give 8.
            fnt += "char id=" + std::to_string(cp) + " x=" + std::to_string(r.x) + " y=" + std::to_string(r.y) +
                " width=" + std::to_string(r.w) + " height=" + std::to_string(r.h) +
                " xoffset=" + std::to_string(g.width > 0 ? g.left + pad : 0) +
                " yoffset=" + std::to_string(g.width > 0 ? base + g.top : 0) + " xadvance=" + std::to_string(xadvance) +
                " page=0 chnl=15\n";
        }
        out.write(item.name, fnt);
        out.write(item.page, encodePng(page.texture));
    });
}

} // namespace zcg
