// Pixels, compositing and PNG encoding (see Canvas.h).
#include "tools/contentgen/Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace zcg {

namespace {

// Composites shapes, coverage masks and other pictures into a float pixel buffer and turns the
// result into PNG bytes. Paint colours arrive with straight alpha and are stored premultiplied;
// both fills end in blend(), which does that conversion, while draw() mixes two buffers that are
// already premultiplied. Pixels lie row by row, at y * width + x, and the callers of blend() keep
// its coordinates inside the picture. rgba8() divides the alpha back out and rounds to bytes,
// which encodePng() hands to stb_image_write.
float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Write callback for stb_image_write. context is the vector that encodePng() passes in, and each
// call appends at its end, so the output stays whole however many pieces it comes in.
void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

Canvas::Canvas(int width, int height)
    : m_Width(width)
    , m_Height(height)
    , m_Pixels(static_cast<size_t>(width) * static_cast<size_t>(height))
{
}

void Canvas::blend(int x, int y, Rgba c, float coverage)
{
    // Alpha 0.5 at coverage 0.5 gives a = 0.25. Over an opaque pixel that adds a quarter of the
    // new colour to three quarters of the old, and the alpha stays 0.25 + 0.75 = 1.
    const float a = clamp01(c.a * coverage);
    if (a <= 0.0f)
        return;
    Rgba& d = m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
    const float keep = 1.0f - a;
    d.r = c.r * a + d.r * keep;
    d.g = c.g * a + d.g * keep;
    d.b = c.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity)
{
    // The box is widened because the soft edge reaches half a pixel past the outline, then clipped
    // to the picture. The end values are exclusive: a box from 3.2 to 7.5 visits columns 2 to 9.
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.box.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.box.y0)) - 1);
    const int x1 = std::min(m_Width, static_cast<int>(std::ceil(shape.box.x1)) + 2);
    const int y1 = std::min(m_Height, static_cast<int>(std::ceil(shape.box.y1)) + 2);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // The distance is negative inside the shape. At the pixel's centre, -0.5 or less gives
            // full coverage, 0 gives a half, and 0.5 or more gives none.
            const float coverage = clamp01(0.5f - shape.sdf(px, py));
            if (coverage > 0.0f)
                blend(x, y, paint(px, py), coverage * opacity);
        }
}

// coverage must hold w * h values, row by row. Cells that fall outside the picture are skipped, so
// the mask may overhang any edge.
void Canvas::fillCoverage(int x0, int y0, int w, int h, const std::vector<float>& coverage, const Paint& paint)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = x0 + x, cy = y0 + y;
            if (cx < 0 || cy < 0 || cx >= m_Width || cy >= m_Height)
                continue;
            const float c = coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (c > 0.0f)
                blend(cx, cy, paint(static_cast<float>(cx) + 0.5f, static_cast<float>(cy) + 0.5f), c);
        }
}

void Canvas::draw(const Canvas& src, int dx, int dy, float opacity)
{
    for (int y = 0; y < src.m_Height; ++y)
        for (int x = 0; x < src.m_Width; ++x) {
            const int cx = dx + x, cy = dy + y;
            if (cx < 0 || cy < 0 || cx >= m_Width || cy >= m_Height)
                continue;
            const Rgba s =
                src.m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(src.m_Width) + static_cast<size_t>(x)];
            const float a = s.a * opacity;
            if (a <= 0.0f)
                continue;
            Rgba& d = m_Pixels[static_cast<size_t>(cy) * static_cast<size_t>(m_Width) + static_cast<size_t>(cx)];
            const float keep = 1.0f - a;
            // The source colours already contain their own alpha, so they are scaled by opacity
            // alone; multiplying by a would apply that alpha twice.
            d.r = s.r * opacity + d.r * keep;
            d.g = s.g * opacity + d.g * keep;
            d.b = s.b * opacity + d.b * keep;
            d.a = a + d.a * keep;
        }
}

Canvas Canvas::rotatedQuarter() const
{
    // Width and height swap. The pixel at (x, y) moves to column m_Height - 1 - y of row x: in a
    // picture 3 wide and 2 high, the top left pixel lands at (1, 0), the top right of the result.
    Canvas out(m_Height, m_Width);
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x)
            out.m_Pixels[static_cast<size_t>(x) * static_cast<size_t>(out.m_Width) +
                         static_cast<size_t>(m_Height - 1 - y)] =
                m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
    return out;
}

Canvas Canvas::cropped(int x0, int y0, int w, int h) const
{
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The window may reach past the picture; pixels there keep the value the new canvas
            // started with.
            const int sx = x0 + x, sy = y0 + y;
            if (sx >= 0 && sy >= 0 && sx < m_Width && sy < m_Height)
                out.m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    m_Pixels[static_cast<size_t>(sy) * static_cast<size_t>(m_Width) + static_cast<size_t>(sx)];
        }
    return out;
}

std::vector<unsigned char> Canvas::rgba8() const
{
    std::vector<unsigned char> out(m_Pixels.size() * 4);
    for (size_t i = 0; i < m_Pixels.size(); ++i) {
        const Rgba p = m_Pixels[i];
        const float a = clamp01(p.a);
        // A transparent pixel has no colour to recover, so the factor 0 avoids a division by zero.
        // Red at half alpha is stored as r 0.5, a 0.5 and comes out as 255, 0, 0, 128.
        const float inv = a > 0.0f ? 1.0f / a : 0.0f;
        out[i * 4 + 0] = static_cast<unsigned char>(std::lround(clamp01(p.r * inv) * 255.0f));
        out[i * 4 + 1] = static_cast<unsigned char>(std::lround(clamp01(p.g * inv) * 255.0f));
        out[i * 4 + 2] = static_cast<unsigned char>(std::lround(clamp01(p.b * inv) * 255.0f));
        out[i * 4 + 3] = static_cast<unsigned char>(std::lround(a * 255.0f));
    }
    return out;
}

std::vector<unsigned char> encodePng(const Canvas& canvas)
{
    const std::vector<unsigned char> pixels = canvas.rgba8();
    std::vector<unsigned char> out;
    stbi_write_png_to_func(appendBytes, &out, canvas.width(), canvas.height(), 4, pixels.data(), canvas.width() * 4);
    return out;
}

} // namespace zcg
