/*
 * Paints the host's notices over the game through an SDL renderer: full-screen ones dim the whole
 * output and centre their text, the others are boxes stacked from the top. Both take their words
 * from a texture cache keyed by text and pixel height, so a new output height makes new letters
 * and does not stretch old ones. A miss rasterises the string from a TrueType font and uploads it;
 * the end of each paint destroys what that paint did not ask for. Without the font, the dimming
 * and the boxes are still drawn.
 */
#include "desktop/HostOverlay.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
constexpr Uint8 kDimAlpha = 215;
constexpr Uint8 kNoticeAlpha = 190;

// `info` keeps a pointer into the bytes of `data`, so the two must live together and `data` must
// not change once the font is initialised.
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
        // A missing or unreadable file leaves `data` empty, which must be caught before
        // stb_truetype reads from it.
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
        const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // Plain ASCII and stray continuation bytes have no extra bytes, and a sequence cut off by
        // the end of the text fails the bound; all go in as single bytes, and reading resumes at
        // the next one.
        bool whole = extra > 0 && i + extra < text.size();
        for (std::size_t k = 1; whole && k <= extra; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            points.push_back(lead);
            ++i;
            continue;
        }
        // The mask strips the length bits of the lead byte. For C3 A9, `extra` is 1: C3 & 1F gives
        // 3, then 3 << 6 | 29 gives E9, the code point of é.
        int point = lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += extra + 1;
    }
    return points;
}

// White text with its coverage as alpha, `pixels` high; null without the font.
SDL_Surface* RasteriseText(const std::string& text, int pixels)
{
    const OverlayFont& font = Font();
    if (!font.loaded || pixels <= 0)
        return nullptr;
    const float scale = stbtt_ScaleForPixelHeight(&font.info, float(pixels));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    const int baseline = int(std::lround(float(ascent) * scale));
    const std::vector<int> points = CodePoints(text);
    float width = 0.0f;
    for (int point : points) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, point, &advance, &bearing);
        width += float(advance) * scale;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, int(std::ceil(width)) + 2), pixels, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    float pen = 1.0f;
    for (int point : points) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&font.info, point, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        std::vector<unsigned char> coverage(std::size_t(std::max(0, w * h)));
        // A space has an empty box: nothing is rasterised, but its advance below still moves the
        // pen.
        if (w > 0 && h > 0)
            stbtt_MakeCodepointBitmap(&font.info, coverage.data(), w, h, w, scale, scale, point);
        auto* rows = static_cast<std::uint8_t*>(surface->pixels);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int px = int(pen) + x0 + x, py = baseline + y0 + y;
                // A glyph can reach beyond its advance or the line's height, so what falls outside
                // the surface is skipped.
                if (px < 0 || py < 0 || px >= surface->w || py >= surface->h)
                    continue;
                std::uint8_t& alpha = rows[py * surface->pitch + px * 4 + 3];
                // Boxes of neighbouring glyphs may overlap; taking the larger value keeps the
                // empty part of one from erasing the ink of the other.
                alpha = std::max(alpha, coverage[std::size_t(y * w + x)]);
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, point, &advance, &bearing);
        pen += float(advance) * scale;
    }
    return surface;
}

} // namespace

HostOverlay::HostOverlay(SDL_Renderer* renderer)
    : m_Renderer(renderer)
{
}

// SDL frees a renderer's textures along with it, so the overlay has to go before its renderer.
HostOverlay::~HostOverlay()
{
    for (auto& [key, made] : m_Texts) {
        if (made.texture)
            SDL_DestroyTexture(made.texture);
    }
}

const HostOverlay::Text& HostOverlay::text(const std::string& utf8, int pixels)
{
    const TextKey key{utf8, pixels};
    // Marked on a hit and on a miss alike, or dropUnused would throw the text away at the end of
    // this paint.
    m_UsedThisFrame.insert(key);
    auto found = m_Texts.find(key);
    if (found != m_Texts.end())
        return found->second;
    Text made;
    if (SDL_Surface* surface = RasteriseText(utf8, pixels)) {
        made.texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
        made.width = surface->w;
        made.height = surface->h;
        SDL_FreeSurface(surface);
        if (made.texture)
            SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    }
    // A text that could not be made is kept too, with a null texture, so it is not tried again
    // each frame while it shows.
    return m_Texts.emplace(key, made).first->second;
}

void HostOverlay::paint(const std::vector<HostNotice>& notices)
{
    int width = 0, height = 0;
    if (notices.empty() || SDL_GetRendererOutputSize(m_Renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        // With nothing to show, this still frees the texts of the last notices.
        dropUnused();
        return;
    }
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    // The full-screen ones first, so that a notice that comes meanwhile is seen on top.
    int row = 0;
    for (const HostNotice& notice : notices) {
        if (notice.fullScreen)
            paintFullScreen(notice, width, height);
    }
    for (const HostNotice& notice : notices) {
        if (!notice.fullScreen)
            paintNotice(notice, width, height, row++);
    }
    dropUnused();
}

void HostOverlay::paintFullScreen(const HostNotice& notice, int width, int height)
{
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, kDimAlpha);
    SDL_RenderFillRect(m_Renderer, nullptr);
    const Text& made = text(notice.text, int(std::lround(float(height) * kFullScreenText)));
    if (!made.texture)
        return;
    const SDL_Rect at{(width - made.width) / 2, (height - made.height) / 2, made.width, made.height};
    SDL_RenderCopy(m_Renderer, made.texture, nullptr, &at);
}

void HostOverlay::paintNotice(const HostNotice& notice, int width, int height, int row)
{
    const int pixels = int(std::lround(float(height) * kNoticeText));
    const Text& made = text(notice.text, pixels);
    const int pad = pixels / 2;
    const int boxWidth = std::min(width, (made.texture ? made.width : width / 3) + 2 * pad);
    const int boxHeight = pixels + pad;
    // At an output height of 1080, `pixels` is 45, `pad` 22 and `boxHeight` 67, so row 0 starts at
    // y 22 and row 1 at 22 + 78 = 100.
    const SDL_Rect box{(width - boxWidth) / 2, pad + row * (boxHeight + pad / 2), boxWidth, boxHeight};
    SDL_SetRenderDrawColor(m_Renderer, 20, 24, 32, kNoticeAlpha);
    SDL_RenderFillRect(m_Renderer, &box);
    if (!made.texture)
        return;
    const SDL_Rect at{box.x + pad, box.y + pad / 2, made.width, made.height};
    SDL_RenderCopy(m_Renderer, made.texture, nullptr, &at);
}

// A countdown makes a new text every second: the ones no longer shown go.
void HostOverlay::dropUnused()
{
    for (auto it = m_Texts.begin(); it != m_Texts.end();) {
        if (m_UsedThisFrame.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second.texture)
            SDL_DestroyTexture(it->second.texture);
        it = m_Texts.erase(it);
    }
    m_UsedThisFrame.clear();
}

} // namespace desktop
