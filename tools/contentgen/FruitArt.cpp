// Fruit pictures (see FruitArt.h).
#include "tools/contentgen/FruitArt.h"

#include "tools/contentgen/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace zcg {

namespace {

// Draws a fruit, whole or as one half of a cut one, from its FruitSpec. geometry() fits the body
// into the picture below the space its top needs, and the drawing functions place their details by
// the resulting centre and half extents, with y growing downwards. Layers go on from back to
// front: a crown, the skin, then markings or flesh, the outline, and the other tops last. Whole
// fruit and halves use the same geometry, so their outlines agree. Scattered details are hashed
// from the fruit's number, which makes them repeatable.
struct Geometry {
    float w = 0, h = 0; // picture size
    float cx = 0, cy = 0; // body centre
    float rx = 0, ry = 0; // body half extents
    float top = 0; // top of the body
    float margin = 2.5f;
    Shape body;
};

// Share of the picture's height kept free above the body. Star needs none because drawTopFront()
// paints it on the body itself.
float topSpace(Top t)
{
    switch (t) {
    case Top::StemLeaf: return 0.16f;
    case Top::Leaf: return 0.10f;
    case Top::Crown: return 0.36f;
    case Top::Calyx: return 0.05f;
    case Top::Fuse: return 0.22f;
    case Top::Flame: return 0.20f;
    case Top::Star:
    case Top::None: return 0.0f;
    }
    return 0.0f;
}

// Distance from the centre of an ellipse to its edge in direction t, in radians. With rx 30 and ry
// 20 it gives 30 at t = 0 and 20 at a quarter turn.
float ellipseRadius(float rx, float ry, float t)
{
    const float c = std::cos(t), s = std::sin(t);
    return rx * ry / std::sqrt((ry * c) * (ry * c) + (rx * s) * (rx * s));
}

// Reads the centre, the half extents and top from g, so geometry() must set those first; g.body is
// not filled in yet.
Shape bodyShape(const FruitSpec& f, const Geometry& g)
{
    const float cx = g.cx, cy = g.cy, rx = g.rx, ry = g.ry;
    switch (f.body) {
    case Body::Round:
    case Body::Oval: return ellipse(cx, cy, rx, ry);
    case Body::Lemon: {
        // The ends bulge by 12 percent, so the ellipse is narrowed beforehand: rx 28 gives bx 25,
        // and 25 * 1.12 is 28 again at the tip. The 18th power confines the bulge to the tips; at
        // 45 degrees the cosine term has dropped to about 0.002.
        const float bx = rx / 1.12f;
        return polygon(polarOutline(cx, cy, [=](float t) {
            return ellipseRadius(bx, ry, t) * (1.0f + 0.12f * std::pow(std::fabs(std::cos(t)), 18.0f));
        }));
    }
    case Body::Pear: {
        // The large circle touches the bottom of the body's box and the small one its top, and
        // smoothUnite() blends the waist between them.
        const float rb = rx * 0.97f, rt = rb * 0.58f;
        return smoothUnite(circle(cx, g.top + 2.0f * ry - rb, rb), circle(cx, g.top + rt, rt), rx * 0.55f);
    }
    case Body::Berry: {
        // The corners are set in by rr and the triangle is then grown by rr, which rounds them
        // while the shape still reaches the edges of the box.
        const float rr = rx * 0.40f;
        return grow(polygon({{cx - rx + rr, g.top + rr}, {cx + rx - rr, g.top + rr}, {cx, g.top + 2.0f * ry - rr}}),
                    rr);
    }
    // The ellipse is shrunk first because tilting changes its extent: a wide one gets taller and
    // could otherwise leave the box.
    case Body::Bean: return rotated(ellipse(cx, cy, rx * 0.93f, ry * 0.84f), cx, cy, -16.0f);
    case Body::Peach: {
        // -sin(t) is positive in the upper half, so the point forms at the top. With r 25 the tip
        // is 27.5 above a centre lowered by 1, which makes 26.5, or 1.06 * r, the figure divided
        // out here.
        const float r = std::min(rx, ry) / 1.06f;
        return polygon(polarOutline(cx, cy + r * 0.04f, [=](float t) {
            return r * (1.0f + 0.10f * std::pow(std::max(0.0f, -std::sin(t)), 12.0f));
        }));
    }
    case Body::Cloud: {
        // The absolute sine peaks nine times in a full turn, giving nine lobes, with the radius
        // moving between 0.9 r and r.
        const float r = std::min(rx, ry) / 1.02f;
        return polygon(polarOutline(
            cx, cy, [=](float t) { return r * (0.9f + 0.1f * std::fabs(std::sin(4.5f * t))); }, 144));
    }
    case Body::Egg:
        // v runs from 0 at the top to 1 at the bottom. The square root alone would give an
        // ellipse; the last factor narrows the upper part, so v = 0.5 yields 0.92 * rx. The max()
        // keeps a rounding error at the ends from reaching the root as a negative number.
        return polygon(profileOutline(cx, g.top, ry * 2.0f, [=](float v) {
            return rx * 2.0f * std::sqrt(std::max(0.0f, v * (1.0f - v))) * (0.84f + 0.16f * v);
        }));
    }
    return ellipse(cx, cy, rx, ry);
}

// A 70 by 70 fruit with Top::Leaf has its body top at 2.5 + 7 = 9.5, so ry is (70 - 2.5 - 9.5) / 2
// = 29 and cy is 38.5. The body shape comes last because it is built from the other fields.
Geometry geometry(const FruitSpec& f)
{
    Geometry g;
    g.w = static_cast<float>(f.w);
    g.h = static_cast<float>(f.h);
    g.top = g.margin + g.h * topSpace(f.top);
    g.cx = g.w * 0.5f;
    g.rx = (g.w - 2.0f * g.margin) * 0.5f;
    g.ry = (g.h - g.margin - g.top) * 0.5f;
    g.cy = g.top + g.ry;
    g.body = bodyShape(f, g);
    return g;
}

Paint skinPaint(const FruitSpec& f, const Geometry& g)
{
    const Rgba skin = hex(f.skin), dark = hex(f.skinDark);
    if (f.body == Body::Bean) {
        // A mango ripens from green at the stem to red; a yellow band between.
        const Rgba yellow = hex(0xFFC107);
        const float x0 = g.cx - g.rx, y0 = g.cy - g.ry;
        const float span = g.rx * 2.0f + g.ry * 2.0f;
        // The paint is used after this function has returned, so it captures copies, including one
        // of g.
        return [=](float x, float y) {
            // t is 0 at the top left corner of the body's box and 1 at the bottom right. Both
            // colour ramps meet in yellow at 0.45, which avoids a seam; 0.725 is halfway from
            // yellow to skin.
            const float t = std::min(1.0f, std::max(0.0f, ((x - x0) + (y - y0)) / span));
            const Rgba c =
                t < 0.45f ? mix(lighten(dark, 0.15f), yellow, t / 0.45f) : mix(yellow, skin, (t - 0.45f) / 0.55f);
            // Replaces the radial shading the other bodies get: the colour darkens with distance
            // from a point up and left of the centre, by 35 percent at most.
            const float shade =
                std::min(1.0f, std::hypot(x - (g.cx - g.rx * 0.35f), y - (g.cy - g.ry * 0.4f)) / (g.rx * 1.8f));
            return darken(c, shade * 0.35f);
        };
    }
    // The bright centre lies up and left of the middle, close to the spot drawGloss() adds.
    return radial3(g.cx - g.rx * 0.35f, g.cy - g.ry * 0.42f, std::max(g.rx, g.ry) * 1.55f, lighten(skin, 0.45f), skin,
                   dark, 0.45f);
}

// Dots scattered over the body on a jittered grid.
void scatterDots(Canvas& c, const Geometry& g, float step, float radius, Rgba colour, int seed)
{
    const Box b = g.body.box;
    int row = 0;
    for (float y = b.y0 + step * 0.5f; y < b.y1; y += step, ++row) {
        int col = 0;
        // Odd rows start half a step further in, so the dots don't line up in columns.
        for (float x = b.x0 + step * 0.5f + (row % 2) * step * 0.5f; x < b.x1; x += step, ++col) {
            // The offsets depend only on the grid position and the seed, so a fruit gets the same
            // dots each time. Swapping row and col and changing the seed gives the vertical offset
            // a value of its own.
            const float jx = (hash01(row, col, seed) - 0.5f) * step * 0.6f;
            const float jy = (hash01(col, row, seed + 7) - 0.5f) * step * 0.6f;
            // Keeps the whole dot, plus one pixel, inside the body: a radius of 2 needs a distance
            // below -3.
            if (g.body.sdf(x + jx, y + jy) < -radius - 1.0f)
                c.fill(circle(x + jx, y + jy, radius), colour);
        }
    }
}

// Stripes are spaced in u, the horizontal position as a share of the ellipse's half width at that
// height, so they draw together towards the top and bottom as meridians do. count must be at least
// 2, since the spacing divides by count - 1; 7 stripes stand 0.3 apart from -0.9 to 0.9. The
// result is not trimmed to the body, so callers intersect it.
Shape meridianStripes(const Geometry& g, int count, float halfWidth)
{
    return {[=](float x, float y) {
                const float v = (y - g.cy) / g.ry;
                // The floor of 0.04 keeps local at 0.2 * rx or more, so the division below stays
                // finite at the top and bottom of the body.
                const float local = g.rx * std::sqrt(std::max(0.04f, 1.0f - v * v));
                const float u = (x - g.cx) / local;
                float best = 1e9f;
                for (int k = 0; k < count; ++k) {
                    const float centre = -0.9f + 1.8f * static_cast<float>(k) / static_cast<float>(count - 1);
                    const float wobble = 0.06f * std::sin(y * 0.45f + static_cast<float>(k) * 1.7f);
                    const float hw = halfWidth * (1.0f + 0.35f * std::sin(y * 0.9f + static_cast<float>(k)));
                    // Multiplying by local turns the gap from shares of the half width back into
                    // pixels, as an approximate distance.
                    best = std::min(best, (std::fabs(u - centre - wobble) - hw) * local);
                }
                return best;
            },
            g.body.box};
}

// Two families of diagonal lines (a lattice), with the given spacing and slope.
Shape lattice(const Geometry& g, float spacing, float slope, float halfWidth)
{
    return {[=](float x, float y) {
                auto lineDistance = [&](float u) {
                    // fmod keeps the sign of its first argument, so a large multiple of the
                    // spacing is added to make u positive. With spacing 10 and u = -3, 9997 leaves
                    // 7, and the nearest line is min(7, 3) = 3 away.
                    const float m = std::fmod(u + 1000.0f * spacing, spacing);
                    return std::min(m, spacing - m);
                };
                const float k = 1.0f / std::sqrt(1.0f + slope * slope);
                const float a = lineDistance((x - g.cx) + (y - g.cy) * slope) * k;
                const float b = lineDistance((x - g.cx) - (y - g.cy) * slope) * k;
                return std::min(a, b) - halfWidth;
            },
            g.body.box};
}

Shape spiral(float cx, float cy, float maxR, float turns, float width)
{
    std::vector<Vec2> pts;
    const int steps = 60;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float a = t * turns * 2.0f * kPi;
        const float r = maxR * t;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polyline(pts, width);
}

void drawMarking(Canvas& c, const FruitSpec& f, const Geometry& g)
{
    const Rgba mark = hex(f.markColour);
    const float s = std::min(g.rx, g.ry) / 30.0f; // detail scale: 1 for a fruit about 60 across
    switch (f.marking) {
    case Marking::None:
    case Marking::Shine: break;
    case Marking::Dimples: scatterDots(c, g, 5.5f * s, 0.8f * s, withAlpha(mark, 0.5f), f.num); break;
    case Marking::Speckles: scatterDots(c, g, 8.0f * s, 1.0f * s, withAlpha(mark, 0.65f), f.num); break;
    case Marking::Fuzz:
        // The two layers differ in step and seed, so the lighter dots do not repeat the grid of
        // the first.
        scatterDots(c, g, 3.2f * s, 0.7f * s, withAlpha(mark, 0.45f), f.num);
        scatterDots(c, g, 4.5f * s, 0.6f * s, withAlpha(lighten(hex(f.skin), 0.4f), 0.35f), f.num + 50);
        break;
    case Marking::Seeds: {
        const Box b = g.body.box;
        int row = 0;
        for (float y = b.y0 + 10.0f * s; y < b.y1; y += 8.5f * s, ++row)
            for (float x = b.x0 + 5.0f * s + (row % 2) * 4.5f * s; x < b.x1; x += 9.0f * s)
                if (g.body.sdf(x, y) < -3.0f * s) {
                    // The darker copy is slightly larger and a pixel lower, and goes first so that
                    // it shows as a rim around the seed.
                    c.fill(teardrop({x, y + 1.0f}, 1.5f * s, 3.2f * s, -90.0f), darken(mark, 0.2f));
                    c.fill(teardrop({x, y}, 1.3f * s, 3.0f * s, -90.0f), mark);
                }
        break;
    }
    case Marking::Stripes: c.fill(intersect(meridianStripes(g, 7, 0.075f), g.body), mark); break;
    case Marking::Scales: {
        const float rows[3] = {0.30f, 0.55f, 0.80f};
        for (int r = 0; r < 3; ++r)
            for (int k = -1; k <= 1; ++k) {
                // The middle row is shifted to sit between its neighbours: it gets -0.28, 0.27 and
                // 0.82, and the last is skipped as too close to the edge. The other rows get
                // -0.55, 0 and 0.55.
                const float u = static_cast<float>(k) * 0.55f + (r % 2 ? 0.27f : 0.0f);
                if (std::fabs(u) > 0.7f)
                    continue;
                const float y = g.top + rows[r] * g.ry * 2.0f;
                const float x = g.cx + u * g.rx;
                const Vec2 base{x, y};
                const Vec2 tip{x + u * g.rx * 0.35f, y - g.ry * 0.30f};
                c.fill(leaf(base, tip, g.rx * 0.26f), vertical(hex(0xC5E1A5), mark, tip.y, base.y));
            }
        break;
    }
    case Marking::Diamonds: {
        c.fill(intersect(lattice(g, 11.0f * s, 0.85f, 0.9f * s), g.body), withAlpha(mark, 0.8f));
        scatterDots(c, g, 11.0f * s, 1.2f * s, withAlpha(hex(0xFFE082), 0.8f), f.num);
        break;
    }
    case Marking::Cleft: {
        const std::vector<Vec2> pts = {{g.cx, g.cy - g.ry * 0.98f},
                                       {g.cx + g.rx * 0.16f, g.cy - g.ry * 0.55f},
                                       {g.cx + g.rx * 0.22f, g.cy},
                                       {g.cx + g.rx * 0.12f, g.cy + g.ry * 0.62f}};
        c.fill(intersect(polyline(pts, 1.3f * s), g.body), withAlpha(mark, 0.6f));
        break;
    }
    case Marking::Mesh: {
        const Shape net = lattice(g, 11.0f * s, 1.0f, 1.2f * s);
        // The same net, widened and darkened, lies underneath, so the lighter lines keep a dark
        // border on both sides.
        c.fill(intersect(grow(net, 0.8f * s), g.body), withAlpha(darken(hex(f.skin), 0.4f), 0.5f));
        c.fill(intersect(net, g.body), withAlpha(mark, 0.95f));
        break;
    }
    case Marking::Flames:
        for (int k = -1; k <= 1; ++k) {
            const float x = g.cx + static_cast<float>(k) * g.rx * 0.45f;
            const Vec2 base{x, g.cy + g.ry * 0.65f};
            const Vec2 tip{x + static_cast<float>(k) * 3.0f, g.cy - g.ry * (k == 0 ? 0.55f : 0.2f)};
            // The flames are cut to the body because the outer ones can pass its edge where it
            // narrows.
            c.fill(intersect(flame(base, tip, g.rx * 0.42f), g.body),
                   vertical(withAlpha(mark, 0.9f), withAlpha(hex(0xFF6D00), 0.5f), tip.y, base.y));
        }
        break;
    case Marking::Swirl:
        c.fill(intersect(spiral(g.cx, g.cy, g.rx * 0.72f, 2.2f, 1.8f * s), g.body), withAlpha(mark, 0.8f));
        break;
    }
}

void drawGloss(Canvas& c, const FruitSpec& f, const Geometry& g)
{
    const float strength = f.marking == Marking::Shine ? 0.6f : 0.4f;
    // The ellipse turns about its own centre, so the tilt does not move it. It is intersected with
    // the body below, since in narrow shapes it could lie partly outside.
    const Shape spot = rotated(ellipse(g.cx - g.rx * 0.38f, g.cy - g.ry * 0.45f, g.rx * 0.26f, g.ry * 0.15f),
                               g.cx - g.rx * 0.38f, g.cy - g.ry * 0.45f, -35.0f);
    c.fill(intersect(spot, g.body), withAlpha(hex(0xFFFFFF), strength));
    c.fill(intersect(circle(g.cx - g.rx * 0.12f, g.cy - g.ry * 0.66f, std::min(g.rx, g.ry) * 0.06f), g.body),
           withAlpha(hex(0xFFFFFF), strength));
}

const Rgba kLeafLight = hex(0x7CB342);
const Rgba kLeafDark = hex(0x2E7D32);
const Rgba kStem = hex(0x5D4037);

void drawStem(Canvas& c, const Geometry& g)
{
    // The scale follows the picture's width, 1 at 70 pixels, and not the body as in drawMarking(),
    // so a body made shorter by a tall top does not get a thinner stem.
    const float s = g.w / 70.0f;
    c.fill(capsule({g.cx, g.top + 3.0f * s}, {g.cx + 2.5f * s, g.margin + 1.5f * s}, 2.2f * s), kStem);
}

void drawLeaf(Canvas& c, Vec2 base, Vec2 tip, float width)
{
    c.fill(leaf(base, tip, width), vertical(kLeafLight, kLeafDark, tip.y, base.y));
    // The vein stops at 80 percent of the way to the tip, and its width is fixed, so it does not
    // grow with the leaf.
    c.fill(capsule(base, {base.x + (tip.x - base.x) * 0.8f, base.y + (tip.y - base.y) * 0.8f}, 0.6f),
           withAlpha(hex(0x1B5E20), 0.8f));
}

void drawTopBack(Canvas& c, const FruitSpec& f, const Geometry& g)
{
    // Only the crown stands behind the body. Its leaves start 8 pixels below the body's top, where
    // the skin drawn afterwards hides their bases.
    if (f.top != Top::Crown)
        return;
    // Pineapple leaves, outer ones first so the middle ones stand in front.
    const int order[7] = {-3, 3, -2, 2, -1, 1, 0};
    for (int i : order) {
        const float k = static_cast<float>(i);
        const Vec2 base{g.cx + k * g.rx * 0.16f, g.top + 8.0f};
        // Outer leaves end lower: with g.top at 30, the outermost tips are 3 * 30 * 0.14 = 12.6
        // pixels below the middle one.
        const Vec2 tip{g.cx + k * g.rx * 0.42f, g.margin + std::fabs(k) * g.top * 0.14f};
        // For negative odd i the remainder is -1, which still counts as true, so both sides
        // alternate their colours alike.
        c.fill(leaf(base, tip, g.rx * 0.30f), vertical(i % 2 ? kLeafLight : hex(0x66BB6A), kLeafDark, tip.y, base.y));
    }
}

void drawTopFront(Canvas& c, const FruitSpec& f, const Geometry& g)
{
    const float s = g.w / 70.0f;
    // Runs after the body is painted, so these tops overlap it. Crown has nothing to do here
    // because drawTopBack() has drawn it already.
    switch (f.top) {
    case Top::None:
    case Top::Crown: break;
    case Top::StemLeaf:
        drawStem(c, g);
        drawLeaf(c, {g.cx + 2.0f * s, g.top + 0.5f * s}, {g.cx + g.w * 0.34f, g.margin + g.h * 0.03f}, g.w * 0.15f);
        break;
    case Top::Leaf:
        c.fill(circle(g.cx, g.top + 1.5f * s, 2.0f * s), kStem);
        drawLeaf(c, {g.cx + 1.0f * s, g.top + 1.0f * s}, {g.cx + g.w * 0.26f, g.margin}, g.w * 0.14f);
        break;
    case Top::Calyx:
        c.fill(star(g.cx, g.top + 4.0f * s, g.w * 0.34f, g.w * 0.12f, 6, 0.0f),
               vertical(kLeafLight, kLeafDark, g.top - 4.0f, g.top + 12.0f * s));
        c.fill(capsule({g.cx, g.top + 3.0f * s}, {g.cx + 1.0f * s, g.margin}, 1.8f * s), kLeafDark);
        break;
    case Top::Star:
        c.fill(star(g.cx, g.cy - g.ry * 0.62f, g.w * 0.15f, g.w * 0.06f, 5, 0.0f),
               withAlpha(darken(hex(f.skinDark), 0.3f), 0.9f));
        break;
    case Top::Fuse: {
        c.fill(roundRect(g.cx - g.w * 0.15f, g.top - 5.0f * s, g.cx + g.w * 0.15f, g.top + 6.0f * s, 2.0f * s),
               vertical(hex(0xB0BEC5), hex(0x455A64), g.top - 5.0f * s, g.top + 6.0f * s));
        const std::vector<Vec2> fuse = {{g.cx - g.w * 0.02f, g.top - 4.0f * s},
                                        {g.cx + g.w * 0.10f, g.top - g.top * 0.45f},
                                        {g.cx + g.w * 0.02f, g.margin + 4.0f * s}};
        c.fill(polyline(fuse, 2.0f * s), hex(0xA1887F));
        // Lies near the upper end of the fuse, so the glow and the star drawn next cover that end.
        const Vec2 spark{g.cx + g.w * 0.02f, g.margin + 3.5f * s};
        c.fill(circle(spark.x, spark.y, 5.0f * s), withAlpha(hex(0xFF6D00), 0.5f));
        c.fill(star(spark.x, spark.y, 5.0f * s, 2.0f * s, 6, 15.0f), hex(0xFFEB3B));
        break;
    }
    case Top::Flame:
        for (int k = -1; k <= 1; ++k) {
            const float kx = static_cast<float>(k);
            const Vec2 base{g.cx + kx * g.rx * 0.4f, g.top + g.ry * 0.35f};
            const Vec2 tip{g.cx + kx * g.rx * 0.62f, g.margin + (k == 0 ? 0.0f : g.top * 0.35f)};
            c.fill(flame(base, tip, g.rx * 0.62f), vertical(hex(0xFFAB00), hex(0xDD2C00), tip.y, base.y));
            // The inner flame shares the base but leans half as far and rises 60 percent as high:
            // a base at y 20 and a tip at 5 put its tip at 11.
            const Vec2 innerTip{tip.x * 0.5f + base.x * 0.5f, tip.y * 0.6f + base.y * 0.4f};
            c.fill(flame(base, innerTip, g.rx * 0.32f), withAlpha(hex(0xFFF59D), 0.9f));
        }
        break;
    }
}

void drawSkin(Canvas& c, const FruitSpec& f, const Geometry& g)
{
    c.fill(g.body, skinPaint(f, g));
}

void drawOutline(Canvas& c, const FruitSpec& f, const Geometry& g)
{
    // The stroke is centred on the edge, so 0.9 pixels of it lie outside the body; the 2.5 pixel
    // margin in Geometry leaves room for that.
    c.stroke(g.body, 1.8f, withAlpha(darken(hex(f.skinDark), 0.35f), 0.9f));
}

// The flesh pattern seen on the cut, inside `inner`.
void drawFleshPattern(Canvas& c, const FruitSpec& f, const Geometry& g, const Shape& inner)
{
    const Rgba pattern = hex(f.patternColour);
    const float m = std::min(g.rx, g.ry);
    const float s = m / 30.0f;
    switch (f.flesh) {
    case Flesh::Plain:
        c.fill(intersect(ellipse(g.cx, g.cy, g.rx * 0.35f, g.ry * 0.35f), inner), withAlpha(pattern, 0.35f));
        break;
    case Flesh::Segments: {
        Shape lines = nothing();
        for (int i = 0; i < 10; ++i) {
            // The lines run to 1.2 times the half extents, past the body, and the intersection
            // then ends them exactly at the edge of the flesh.
            const float a = (static_cast<float>(i) * 36.0f + 18.0f) * kPi / 180.0f;
            lines = unite(
                lines,
                capsule({g.cx, g.cy}, {g.cx + std::cos(a) * g.rx * 1.2f, g.cy + std::sin(a) * g.ry * 1.2f}, 0.9f * s));
        }
        c.fill(intersect(lines, inner), withAlpha(pattern, 0.85f));
        c.fill(ellipse(g.cx, g.cy, m * 0.12f, m * 0.12f), pattern);
        break;
    }
    case Flesh::Pips:
        for (int i = 0; i < 12; ++i) {
            // Starting at 15 degrees in steps of 30 puts no pip at 90 or 270, the vertical line
            // along which drawFruitHalf() splits the picture. Even and odd pips alternate between
            // an inner and an outer ring.
            const float a = static_cast<float>(i) * 30.0f + 15.0f;
            const float rad = a * kPi / 180.0f;
            const float ring = (i % 2) ? 0.58f : 0.38f;
            const Vec2 p{g.cx + std::cos(rad) * g.rx * ring, g.cy + std::sin(rad) * g.ry * ring};
            c.fill(intersect(teardrop(p, 1.8f * s, 4.5f * s, a), inner), pattern);
        }
        break;
    case Flesh::Core:
        c.fill(star(g.cx, g.cy, m * 0.30f, m * 0.15f, 5, 0.0f), withAlpha(hex(0xD7B98E), 0.8f));
        c.fill(teardrop({g.cx - m * 0.09f, g.cy + m * 0.06f}, 1.8f * s, 4.5f * s, -95.0f), pattern);
        c.fill(teardrop({g.cx + m * 0.09f, g.cy + m * 0.06f}, 1.8f * s, 4.5f * s, -85.0f), pattern);
        break;
    case Flesh::SeedRing: {
        Shape rays = nothing();
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 22.5f * kPi / 180.0f;
            rays = unite(
                rays,
                capsule({g.cx, g.cy}, {g.cx + std::cos(a) * g.rx * 0.8f, g.cy + std::sin(a) * g.ry * 0.8f}, 0.6f * s));
        }
        c.fill(intersect(rays, inner), withAlpha(hex(0xDCEDC8), 0.55f));
        c.fill(ellipse(g.cx, g.cy, g.rx * 0.24f, g.ry * 0.24f), hex(0xF1F8E9));
        for (int i = 0; i < 22; ++i) {
            const float a = static_cast<float>(i) * (360.0f / 22.0f);
            const float rad = a * kPi / 180.0f;
            // The hash moves each seed a little off the ring, and f.num makes the pattern differ
            // between fruits.
            const float ring = 0.36f + 0.06f * hash01(i, 3, f.num);
            c.fill(teardrop({g.cx + std::cos(rad) * g.rx * ring, g.cy + std::sin(rad) * g.ry * ring}, 1.0f * s,
                            2.6f * s, a),
                   pattern);
        }
        break;
    }
    case Flesh::Pit:
        c.fill(ellipse(g.cx, g.cy, g.rx * 0.30f, g.ry * 0.36f),
               radial(g.cx - g.rx * 0.1f, g.cy - g.ry * 0.1f, m * 0.4f, lighten(pattern, 0.2f), darken(pattern, 0.3f)));
        // The grain is cut to an ellipse slightly smaller than the pit, which leaves a plain rim
        // around it.
        c.fill(intersect(lattice(g, 5.0f * s, 2.0f, 0.5f * s), ellipse(g.cx, g.cy, g.rx * 0.28f, g.ry * 0.34f)),
               withAlpha(darken(pattern, 0.4f), 0.5f));
        break;
    case Flesh::Speckled: {
        // scatterDots() takes its area from g.body, so a copy with the body replaced by the
        // shrunken flesh keeps the dots off the rind and rim.
        Geometry inside = g;
        inside.body = grow(inner, -2.0f);
        scatterDots(c, inside, 5.0f * s, 0.9f * s, pattern, f.num + 11);
        break;
    }
    case Flesh::Rays: {
        Shape rays = nothing();
        for (int i = 0; i < 18; ++i) {
            const float a = static_cast<float>(i) * 20.0f * kPi / 180.0f;
            rays = unite(
                rays,
                capsule({g.cx, g.cy}, {g.cx + std::cos(a) * g.rx * 1.2f, g.cy + std::sin(a) * g.ry * 1.2f}, 0.8f * s));
        }
        c.fill(intersect(rays, inner), withAlpha(pattern, 0.7f));
        c.fill(ellipse(g.cx, g.cy, g.rx * 0.2f, g.ry * 0.16f), hex(0xFFF9C4));
        break;
    }
    case Flesh::Smoke:
        c.fill(intersect(spiral(g.cx, g.cy, g.rx * 0.7f, 2.0f, 2.2f * s), inner), withAlpha(pattern, 0.85f));
        c.fill(circle(g.cx, g.cy, m * 0.14f), withAlpha(darken(hex(f.fleshColour), 0.4f), 0.9f));
        break;
    case Flesh::Powder:
        // The paint fades to transparent at 0.45 of the smaller half extent, so the patch has no
        // hard edge there.
        c.fill(intersect(ellipse(g.cx, g.cy, g.rx * 0.45f, g.ry * 0.45f), inner),
               radial(g.cx, g.cy, m * 0.45f, withAlpha(pattern, 1.0f), withAlpha(pattern, 0.0f)));
        {
            Geometry inside = g;
            inside.body = grow(inner, -2.0f);
            scatterDots(c, inside, 6.0f * s, 0.9f * s, withAlpha(lighten(hex(f.fleshColour), 0.4f), 0.7f), f.num + 5);
        }
        break;
    }
}

} // namespace

Canvas drawFruit(const FruitSpec& f)
{
    const Geometry g = geometry(f);
    Canvas c(f.w, f.h);
    // The outline follows the markings so that it covers their ends at the edge, and the gloss
    // follows both so that it lies over them.
    drawTopBack(c, f, g);
    drawSkin(c, f, g);
    drawMarking(c, f, g);
    drawOutline(c, f, g);
    drawGloss(c, f, g);
    drawTopFront(c, f, g);
    return c;
}

Canvas drawFruitHalf(const FruitSpec& f, bool left)
{
    const Geometry g = geometry(f);
    Canvas c(f.w, f.h);
    const float m = std::min(g.rx, g.ry);
    // Both bands scale with the smaller half extent but have a minimum, so they stay visible on
    // small fruit. At m = 30 the rind is 2.5, as 2.4 is below the minimum, and the rim 1.8; with
    // Flesh::Pips they are 3 and 3.6.
    const float rind = std::max(2.5f, m * (f.flesh == Flesh::Pips ? 0.10f : 0.08f));
    const float rim = std::max(1.5f, m * (f.flesh == Flesh::Pips ? 0.12f : 0.06f));
    // A negative grow() moves the edge inwards. Painting skin, rimShape and inner in that order
    // leaves a band of skin and a band of rim around the flesh.
    const Shape rimShape = grow(g.body, -rind);
    const Shape inner = grow(g.body, -(rind + rim));

    // The whole cut face is drawn whichever half is wanted, so the pattern continues across the
    // two pictures. Markings and gloss are left out, since they belong to the outer skin.
    drawTopBack(c, f, g);
    drawSkin(c, f, g);
    c.fill(rimShape, hex(f.rimColour));
    const Rgba flesh = hex(f.fleshColour);
    c.fill(inner, radial(g.cx, g.cy, m, lighten(flesh, 0.25f), flesh));
    drawFleshPattern(c, f, g, inner);
    // A wet shine along the cut.
    c.fill(intersect(rect(g.cx - 1.5f, 0, g.cx + 1.5f, g.h), inner), withAlpha(hex(0xFFFFFF), 0.35f));
    drawOutline(c, f, g);
    drawTopFront(c, f, g);

    // Integer division gives both halves the same width: 71 yields 35, the right half starts at
    // column 35, and column 70 belongs to neither.
    const int half = f.w / 2;
    return left ? c.cropped(0, 0, half, f.h) : c.cropped(half, 0, half, f.h);
}

} // namespace zcg
