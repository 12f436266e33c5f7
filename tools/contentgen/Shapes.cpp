// Signed distance shapes and paints (see Shapes.h).
#include "tools/contentgen/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zcg {

namespace {

// Builds shapes as closures that return a distance, each paired with a box, and paints as closures
// that return a colour. Primitives compute their distance directly, while the outline helpers
// return only points, which polygon can turn into a shape. Combinations capture copies of their
// operands' functions, so a result stays valid after the operands are gone, and they derive the
// new box from the old ones. Each combination adds another layer of calls for every sampled point.
constexpr float kPi = 3.14159265358979f;
constexpr float kHuge = 1.0e6f;

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

bool isEmpty(const Box& b)
{
    return b.x1 <= b.x0 && b.y1 <= b.y0;
}

Box unionBox(const Box& a, const Box& b)
{
    // An empty box must not take part: the zero box of nothing() would stretch a union with a
    // shape at 40..60 to 0..60.
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box intersectBox(const Box& a, const Box& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box expand(const Box& b, float d)
{
    return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d};
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float len2 = bx * bx + by * by;
    // h is the place of the nearest point along the segment, 0 at a and 1 at b; clamping makes
    // points beyond an end measure to that end. A segment of zero length takes h = 0 instead of
    // dividing by zero, which gives polyline its starting disc.
    const float h = len2 > 0 ? clamp01((px * bx + py * by) / len2) : 0.0f;
    const float dx = px - bx * h, dy = py - by * h;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

Rgba hex(uint32_t rgb, float alpha)
{
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Rgba mix(Rgba a, Rgba b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba lighten(Rgba c, float t)
{
    // White takes the alpha of c, so the mix changes the colour but not the opacity.
    return mix(c, {1, 1, 1, c.a}, t);
}
Rgba darken(Rgba c, float t)
{
    return mix(c, {0, 0, 0, c.a}, t);
}
Rgba withAlpha(Rgba c, float alpha)
{
    return {c.r, c.g, c.b, alpha};
}

Shape nothing()
{
    // The huge positive distance loses every min in unite, so the other operand decides the
    // result.
    return {[](float, float) { return kHuge; }, {0, 0, 0, 0}};
}

Shape circle(float cx, float cy, float r)
{
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, {cx - r, cy - r, cx + r, cy + r}};
}

Shape ellipse(float cx, float cy, float rx, float ry)
{
    if (std::fabs(rx - ry) < 1e-3f)
        return circle(cx, cy, rx);
    // A close approximation of the true distance; exact on the edge, which is what
    // the antialiasing needs.
    return {[=](float x, float y) {
                const float px = (x - cx) / rx, py = (y - cy) / ry;
                const float k0 = std::sqrt(px * px + py * py);
                const float qx = (x - cx) / (rx * rx), qy = (y - cy) / (ry * ry);
                const float k1 = std::sqrt(qx * qx + qy * qy);
                // At the centre both k0 and k1 vanish and the formula would be 0 / 0; the nearest
                // edge there is one shorter radius away.
                if (k1 < 1e-6f)
                    return -std::min(rx, ry);
                // k0 is 1 on the edge, and dividing by k1 turns the excess into pixels. With rx =
                // 20 and ry = 10, a point 30 to the right has k0 = 1.5 and k1 = 0.075, giving 1.5
                // * 0.5 / 0.075 = 10.
                return k0 * (k0 - 1.0f) / k1;
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape roundRect(float x0, float y0, float x1, float y1, float radius)
{
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    // The radius is held to half the shorter side: a 100 by 40 box asked for 30 gets 20 and
    // becomes a pill.
    const float r = std::min(radius, std::min(hx, hy));
    return {[=](float x, float y) {
                // q is measured from the inner rectangle left after taking r off each side. Its
                // positive parts give the distance around a corner, and the min term gives the
                // depth inside.
                const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
                const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            },
            {x0, y0, x1, y1}};
}

Shape rect(float x0, float y0, float x1, float y1)
{
    return roundRect(x0, y0, x1, y1, 0.0f);
}

Shape polygon(std::vector<Vec2> pts)
{
    Box box{kHuge, kHuge, -kHuge, -kHuge};
    for (const Vec2& p : pts)
        box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    return {[pts = std::move(pts)](float x, float y) {
                float best = std::numeric_limits<float>::max();
                bool inside = false;
                const size_t n = pts.size();
                // j trails i and starts at the last point, so the closing edge is included and
                // callers need not repeat the first point.
                for (size_t i = 0, j = n - 1; i < n; j = i++) {
                    const Vec2 a = pts[j], b = pts[i];
                    best = std::min(best, segmentDistance({x, y}, a, b));
                    // Each edge crossed by a ray going right flips inside. The uneven comparison
                    // counts a shared corner once and skips level edges, so the divisor is never
                    // zero.
                    if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x)
                        inside = !inside;
                }
                return inside ? -best : best;
            },
            box};
}

Shape capsule(Vec2 a, Vec2 b, float radius)
{
    return {[=](float x, float y) {
                return segmentDistance({x, y}, a, b) - radius;
            },
            {std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
             std::max(a.y, b.y) + radius}};
}

Shape polyline(const std::vector<Vec2>& points, float radius)
{
    // A capsule with equal ends is a disc, so a single point also works; the list must hold at
    // least one.
    Shape out = capsule(points.front(), points.front(), radius);
    for (size_t i = 1; i < points.size(); ++i)
        out = unite(out, capsule(points[i - 1], points[i], radius));
    return out;
}

Shape halfPlane(Vec2 p, Vec2 n)
{
    // The normal may have any length but zero; scaling it to 1 keeps the result in pixels.
    const float len = std::hypot(n.x, n.y);
    const float nx = n.x / len, ny = n.y / len;
    return {[=](float x, float y) { return (x - p.x) * nx + (y - p.y) * ny; }, {-kHuge, -kHuge, kHuge, kHuge}};
}

std::vector<Vec2> polarOutline(float cx, float cy, const std::function<float(float)>& radius, int steps)
{
    std::vector<Vec2> pts;
    pts.reserve(static_cast<size_t>(steps));
    // The loop stops short of the full turn, where the first point would come again.
    for (int i = 0; i < steps; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        const float r = radius(t);
        pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return pts;
}

std::vector<Vec2> profileOutline(float cx, float top, float height, const std::function<float(float)>& halfWidth,
                                 int steps)
{
    std::vector<Vec2> right, left;
    for (int i = 0; i <= steps; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(steps);
        const float hw = halfWidth(v);
        right.push_back({cx + hw, top + v * height});
        left.push_back({cx - hw, top + v * height});
    }
    // Down the right side and back up the left, so the points run around the body in order.
    std::vector<Vec2> pts = right;
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        pts.push_back(*it);
    return pts;
}

std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points, float rotationDeg)
{
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        // With y down, -90 degrees puts the first outer tip at the top. Five points give a step of
        // 36 degrees, so tips lie 72 apart.
        const float t = (rotationDeg - 90.0f) * kPi / 180.0f + kPi * static_cast<float>(i) / static_cast<float>(points);
        pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return pts;
}

Shape unite(const Shape& a, const Shape& b)
{
    return {[a = a.sdf, b = b.sdf](float x, float y) { return std::min(a(x, y), b(x, y)); }, unionBox(a.box, b.box)};
}

Shape intersect(const Shape& a, const Shape& b)
{
    return {[a = a.sdf, b = b.sdf](float x, float y) { return std::max(a(x, y), b(x, y)); },
            intersectBox(a.box, b.box)};
}

Shape subtract(const Shape& a, const Shape& b)
{
    // Negating b swaps its inside and outside, so max keeps what is in a but not in b. Cutting
    // cannot enlarge a, so its box still holds.
    return {[a = a.sdf, b = b.sdf](float x, float y) { return std::max(a(x, y), -b(x, y)); }, a.box};
}

Shape grow(const Shape& s, float amount)
{
    // An inset keeps the old box, which still covers the smaller shape.
    return {[f = s.sdf, amount](float x, float y) { return f(x, y) - amount; }, expand(s.box, std::max(0.0f, amount))};
}

Shape shell(const Shape& s, float halfWidth)
{
    // The absolute value folds the inside onto the outside: a half width of 2 gives a band 4 wide,
    // reaching 2 beyond the old edge.
    return {[f = s.sdf, halfWidth](float x, float y) { return std::fabs(f(x, y)) - halfWidth; },
            expand(s.box, halfWidth)};
}

Shape rotated(const Shape& s, float cx, float cy, float degrees)
{
    const float t = degrees * kPi / 180.0f;
    const float c = std::cos(t), sn = std::sin(t);
    // The box of the rotated box's corners.
    Box b{kHuge, kHuge, -kHuge, -kHuge};
    const float xs[2] = {s.box.x0, s.box.x1}, ys[2] = {s.box.y0, s.box.y1};
    for (float x : xs)
        for (float y : ys) {
            // With y down, a positive angle turns clockwise: at 90 degrees a corner 10 to the
            // right of the centre lands 10 below it.
            const float rx = cx + (x - cx) * c - (y - cy) * sn;
            const float ry = cy + (x - cx) * sn + (y - cy) * c;
            b = {std::min(b.x0, rx), std::min(b.y0, ry), std::max(b.x1, rx), std::max(b.y1, ry)};
        }
    // Sample the original shape at the point turned back.
    return {[f = s.sdf, cx, cy, c, sn](float x, float y) {
                const float dx = x - cx, dy = y - cy;
                return f(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
            },
            b};
}

Shape translated(const Shape& s, float dx, float dy)
{
    return {[f = s.sdf, dx, dy](float x, float y) { return f(x - dx, y - dy); },
            {s.box.x0 + dx, s.box.y0 + dy, s.box.x1 + dx, s.box.y1 + dy}};
}

Paint solid(Rgba c)
{
    return [c](float, float) { return c; };
}

Paint vertical(Rgba top, Rgba bottom, float y0, float y1)
{
    // Beyond y0 and y1 the end colours continue; the two must differ, as their difference is the
    // divisor.
    return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

Paint horizontal(Rgba left, Rgba right, float x0, float x1)
{
    return [=](float x, float) { return mix(left, right, clamp01((x - x0) / (x1 - x0))); };
}

Paint radial(float cx, float cy, float radius, Rgba inner, Rgba outer)
{
    return [=](float x, float y) { return mix(inner, outer, clamp01(std::hypot(x - cx, y - cy) / radius)); };
}

Paint radial3(float cx, float cy, float radius, Rgba inner, Rgba middle, Rgba outer, float middleAt)
{
    return [=](float x, float y) {
        const float t = clamp01(std::hypot(x - cx, y - cy) / radius);
        // With middleAt = 0.6, t = 0.3 is halfway from inner to middle and t = 0.8 halfway from
        // middle to outer. middleAt must stay below 1, or the second divisor becomes zero at the
        // rim.
        return t < middleAt ? mix(inner, middle, t / middleAt) : mix(middle, outer, (t - middleAt) / (1.0f - middleAt));
    };
}

} // namespace zcg
