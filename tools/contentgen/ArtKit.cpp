// Shared drawing helpers (see ArtKit.h).
#include "tools/contentgen/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace zcg {

// Feeds the twelve bytes of a, b and seed, low byte first, through an FNV-1a loop, then mixes the
// bits again so that neighbouring integers give unrelated results. The argument order matters:
// swapping a and b gives another number.
float hash01(int a, int b, int seed)
{
    uint32_t h = 2166136261u;
    const int parts[3] = {a, b, seed};
    for (int p : parts) {
        uint32_t v = static_cast<uint32_t>(p);
        for (int i = 0; i < 4; ++i) {
            h ^= (v & 0xFFu);
            h *= 16777619u;
            v >>= 8;
        }
    }
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeping 24 bits lets the float hold the value exactly, so the largest result is
    // 16777215/16777216; dividing the full 32 bits could round up to 1.0.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

Shape smoothUnite(const Shape& a, const Shape& b, float k)
{
    Box box{std::min(a.box.x0, b.box.x0), std::min(a.box.y0, b.box.y0), std::max(a.box.x1, b.box.x1),
            std::max(a.box.y1, b.box.y1)};
    return {[fa = a.sdf, fb = b.sdf, k](float x, float y) {
                const float da = fa(x, y), db = fb(x, y);
                // h is 1 where both distances are equal and falls to 0 once they differ by k, so
                // the blend only touches the seam. With k = 8 and both distances 3, the result is
                // 3 - 2 = 1. k must be above zero because it divides.
                const float h = std::max(k - std::fabs(da - db), 0.0f) / k;
                return std::min(da, db) - h * h * k * 0.25f;
            },
            box};
}

Shape leaf(Vec2 base, Vec2 tip, float width)
{
    const float dx = tip.x - base.x, dy = tip.y - base.y;
    const float len = std::hypot(dx, dy);
    const float half = len * 0.5f, w = width * 0.5f;
    // Two circles through both ends whose overlap is the leaf.
    const float r = (half * half + w * w) / (2.0f * w);
    // For a length of 8 and a width of 4, half = 4 and w = 2 give r = 5 and off = 3; each centre
    // sits 3 to one side of the middle, and 3-4-5 puts both ends on the circles. Base and tip must
    // differ and width must not be zero.
    const float off = r - w;
    const float mx = (base.x + tip.x) * 0.5f, my = (base.y + tip.y) * 0.5f;
    const float nx = -dy / len, ny = dx / len;
    return intersect(circle(mx + nx * off, my + ny * off, r), circle(mx - nx * off, my - ny * off, r));
}

Shape flame(Vec2 base, Vec2 tip, float width)
{
    const float dx = tip.x - base.x, dy = tip.y - base.y;
    const float len = std::hypot(dx, dy);
    const float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    // A tongue that swells from the tip to the base, rounded off by a circle there.
    std::vector<Vec2> right, left;
    const int steps = 20;
    for (int i = 0; i <= steps; ++i) {
        const float v = static_cast<float>(i) / steps; // 0 at the tip, 1 at the base
        // The half width is 0 at the tip and width / 2 at the base, matching the circle's radius,
        // so the sides run into it without a step.
        const float hw = width * 0.5f * std::pow(std::sin(v * kPi * 0.5f), 1.5f);
        const float along = len * (1.0f - v);
        right.push_back({base.x + ux * along + nx * hw, base.y + uy * along + ny * hw});
        left.push_back({base.x + ux * along - nx * hw, base.y + uy * along - ny * hw});
    }
    std::vector<Vec2> pts = right;
    // The left side is added backwards, base to tip, so the outline goes round once instead of
    // crossing itself.
    pts.insert(pts.end(), left.rbegin(), left.rend());
    return unite(polygon(pts), circle(base.x, base.y, width * 0.5f));
}

// The length is measured from c, not from the rim, so the point shows only when length is greater
// than r. The triangle's short side is the circle's diameter across the direction of the point.
Shape teardrop(Vec2 c, float r, float length, float angleDeg)
{
    const float t = angleDeg * kPi / 180.0f;
    const Vec2 tip{c.x + std::cos(t) * length, c.y + std::sin(t) * length};
    const float nx = -std::sin(t), ny = std::cos(t);
    return unite(circle(c.x, c.y, r), polygon({{c.x + nx * r, c.y + ny * r}, tip, {c.x - nx * r, c.y - ny * r}}));
}

Shape heartShape(float cx, float cy, float size)
{
    // The classic heart curve, size across.
    std::vector<Vec2> pts;
    const float u = size / 34.0f;
    for (int i = 0; i < 96; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / 96.0f;
        const float s = std::sin(t);
        const float x = 16.0f * s * s * s;
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // The curve runs from about 12 above its origin to 17 below, so adding 2.5 centres it on
        // cy; y is subtracted because the canvas counts downwards. It is 32 units wide, so size 34
        // draws a heart 32 across.
        pts.push_back({cx + x * u, cy - (y + 2.5f) * u});
    }
    return polygon(pts);
}

Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg)
{
    return polygon(starPoints(cx, cy, outer, inner, points, rotationDeg));
}

} // namespace zcg
