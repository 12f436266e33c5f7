/*
 * Lays the host's notices over a frame of the game. drawScene gives the director a wrapper whose
 * endFrame calls paint just before the real frame ends, so the notices share the scene's frame and
 * lie on top of it. paint sets the target and size that its helpers work with, and every box and
 * text goes out through fill. Text comes from a cache of textures; each paint ends by dropping
 * those it did not use.
 */
#include "desktop/HostOverlay.h"

#include "engine/director/Director.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>

#ifndef ZESTORA_OVERLAY_FONT
#define ZESTORA_OVERLAY_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace desktop {

namespace {

// Sizes as parts of the output's height, so the overlay scales with the window.
constexpr float kFullScreenText = 0.075f;
constexpr float kNoticeText = 0.042f;
constexpr std::uint8_t kDimAlpha = 215;
constexpr std::uint8_t kNoticeAlpha = 190;

struct OverlayFont {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool loaded = false;
};

// Loaded once for the process: the same file serves every window and picture.
const OverlayFont& Font()
{
    static const OverlayFont font = [] {
        OverlayFont f;
        std::ifstream in(ZESTORA_OVERLAY_FONT, std::ios::binary);
        f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // stbtt_InitFont keeps a pointer to these bytes, not a copy. Returning f keeps the
        // vector's heap buffer, so the pointer stays good; a copied OverlayFont would still point
        // into the first one's data.
        f.loaded = !f.data.empty() && stbtt_InitFont(&f.info, f.data.data(), 0) != 0;
        return f;
    }();
    return font;
}

// Code points of UTF-8 text; a byte that does not start a whole sequence stands for itself.
std::vector<int> CodePoints(const std::string& text)
{
    std::vector<int> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A stray continuation byte (0x80 to 0xBF) counts as 0 extra, so it takes the same
        // single-byte path as ASCII.
        const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        bool whole = extra > 0 && i + extra < text.size();
        for (std::size_t k = 1; whole && k <= extra; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            points.push_back(lead);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F: 0xC3 gives
        // 3, then 3 << 6 | 0x29 is 233, the code point of é.
        int point = lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += extra + 1;
    }
    return points;
}

// White text with its coverage as alpha, `pixels` high; null without the font.
zen::Texture2D* RasteriseText(const std::string& text, int pixels)
{
    const OverlayFont& font = Font();
    if (!font.loaded || pixels <= 0)
        return nullptr;
    const float scale = stbtt_ScaleForPixelHeight(&font.info, float(pixels));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    // Glyph boxes are measured from the baseline with y growing downwards, so y0 is negative above
    // it and this row turns it into a row of the bitmap.
    const int baseline = int(std::lround(float(ascent) * scale));
    const std::vector<int> points = CodePoints(text);
    float width = 0.0f;
    for (int point : points) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, point, &advance, &bearing);
        width += float(advance) * scale;
    }
    // The two extra columns are a margin; the pen starts at 1 to leave one of them on the left.
    const int w = std::max(1, int(std::ceil(width)) + 2);
    const int h = pixels;
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    float pen = 1.0f;
    for (int point : points) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&font.info, point, scale, scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        std::vector<unsigned char> coverage(std::size_t(std::max(0, gw * gh)));
        if (gw > 0 && gh > 0)
            stbtt_MakeCodepointBitmap(&font.info, coverage.data(), gw, gh, gw, scale, scale, point);
        for (int y = 0; y < gh; ++y) {
            for (int x = 0; x < gw; ++x) {
                const int px = int(pen) + x0 + x, py = baseline + y0 + y;
                if (px < 0 || py < 0 || px >= w || py >= h)
                    continue;
                std::uint8_t& alpha = rgba[(std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4 + 3];
                // Boxes of neighbouring glyphs can overlap. Taking the larger value keeps the
                // empty corner of one from wiping out the edge of the other.
                alpha = std::max(alpha, coverage[std::size_t(y * gw + x)]);
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, point, &advance, &bearing);
        pen += float(advance) * scale;
    }
    return zen::Texture2D::create("host-overlay:" + text, w, h, std::move(rgba));
}

// Forwards a frame to `inner` and lays the overlay over it before the frame ends.
class Overlaid final : public zen::Renderer {
public:
    Overlaid(zen::Renderer& inner, std::function<void(zen::Renderer&)> over)
        : m_Inner(inner)
        , m_Over(std::move(over))
    {
    }
    void beginFrame() override { m_Inner.beginFrame(); }
    void drawQuad(const zen::Quad& quad) override { m_Inner.drawQuad(quad); }
    void endFrame() override
    {
        // Gets the inner renderer, whose frame is still open here; after the next line it would be
        // too late to add quads.
        m_Over(m_Inner);
        m_Inner.endFrame();
    }

private:
    zen::Renderer& m_Inner;
    std::function<void(zen::Renderer&)> m_Over;
};

} // namespace

// Marks the text as used before looking it up, so dropUnused spares it. A null texture is cached
// as well, so a missing font is not tried again on each frame. The reference stays valid while
// other texts are added, as map nodes do not move, but not past dropUnused.
const HostOverlay::Text& HostOverlay::text(const std::string& utf8, int pixels)
{
    const TextKey key{utf8, pixels};
    m_UsedThisFrame.insert(key);
    auto found = m_Texts.find(key);
    if (found != m_Texts.end())
        return found->second;
    Text made;
    made.texture = RasteriseText(utf8, pixels);
    return m_Texts.emplace(key, std::move(made)).first->second;
}

void HostOverlay::drawScene(zen::Renderer& renderer, const std::vector<HostNotice>& notices, int width, int height)
{
    Overlaid overlaid(renderer, [&](zen::Renderer& inner) { paint(inner, notices, width, height); });
    zen::Director::instance().drawScene(overlaid);
}

void HostOverlay::paint(zen::Renderer& renderer, const std::vector<HostNotice>& notices, int width, int height)
{
    if (notices.empty() || width <= 0 || height <= 0) {
        // Nothing is marked as used here, so this empties the cache once the last notice has gone.
        dropUnused();
        return;
    }
    m_Target = &renderer;
    m_Width = width;
    m_Height = height;
    // The full-screen ones first, so that a notice that comes meanwhile is seen on top.
    int row = 0;
    for (const HostNotice& notice : notices) {
        if (notice.fullScreen)
            paintFullScreen(notice);
    }
    for (const HostNotice& notice : notices) {
        if (!notice.fullScreen)
            paintNotice(notice, row++);
    }
    m_Target = nullptr;
    dropUnused();
}

// A rectangle in output pixels (origin top left) as a quad of the design area the
// renderer stretches over the output, so that it lands on exactly those pixels.
void HostOverlay::fill(const PixelRect& at, zen::Color4B colour, const zen::Texture2D* texture)
{
    const zen::Size design = zen::Director::instance().getWinSize();
    const float sx = design.width / float(m_Width);
    const float sy = design.height / float(m_Height);
    zen::Quad quad;
    quad.texture = texture;
    if (texture)
        quad.textureRect = {0.0f, 0.0f, float(texture->getPixelsWide()), float(texture->getPixelsHigh())};
    quad.size = {float(at.w) * sx, float(at.h) * sy};
    quad.transform.tx = float(at.x) * sx;
    // Design space counts y from the bottom. With a 960 pixel output over a 480 unit design, a box
    // at y 40 and 60 high gets ty (960 - 40 - 60) * 0.5 = 430 and height 30.
    quad.transform.ty = float(m_Height - at.y - at.h) * sy;
    quad.color = colour;
    m_Target->drawQuad(quad);
}

void HostOverlay::paintFullScreen(const HostNotice& notice)
{
    fill({0, 0, m_Width, m_Height}, {0, 0, 0, kDimAlpha}, nullptr);
    const Text& made = text(notice.text, int(std::lround(float(m_Height) * kFullScreenText)));
    if (!made.texture)
        return;
    const int w = made.texture->getPixelsWide(), h = made.texture->getPixelsHigh();
    fill({(m_Width - w) / 2, (m_Height - h) / 2, w, h}, {255, 255, 255, 255}, made.texture.get());
}

void HostOverlay::paintNotice(const HostNotice& notice, int row)
{
    // At a height of 960 the text is 40 pixels, the pad 20 and the box 60, so the rows start at
    // 20, 90 and 160.
    const int pixels = int(std::lround(float(m_Height) * kNoticeText));
    const Text& made = text(notice.text, pixels);
    const int pad = pixels / 2;
    // Without a texture a third of the window stands in for the text's width, so the strip still
    // shows.
    const int textWidth = made.texture ? made.texture->getPixelsWide() : m_Width / 3;
    const int boxWidth = std::min(m_Width, textWidth + 2 * pad);
    const int boxHeight = pixels + pad;
    const PixelRect box{(m_Width - boxWidth) / 2, pad + row * (boxHeight + pad / 2), boxWidth, boxHeight};
    fill(box, {20, 24, 32, kNoticeAlpha}, nullptr);
    if (!made.texture)
        return;
    fill({box.x + pad, box.y + pad / 2, made.texture->getPixelsWide(), made.texture->getPixelsHigh()},
         {255, 255, 255, 255}, made.texture.get());
}

// A countdown makes a new text every second: the ones no longer shown go.
void HostOverlay::dropUnused()
{
    for (auto it = m_Texts.begin(); it != m_Texts.end();) {
        if (m_UsedThisFrame.contains(it->first)) {
            ++it;
            continue;
        }
        // erase returns the next entry, which is why the loop header does not advance.
        it = m_Texts.erase(it);
    }
    m_UsedThisFrame.clear();
}

} // namespace desktop
