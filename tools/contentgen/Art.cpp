// Interface and effect pictures (see Art.h).
#include "tools/contentgen/Art.h"

#include "tools/contentgen/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace zcg {

namespace {

// Turns an ImageSpec into a finished Canvas. drawImage makes a canvas of the requested size and
// picks one painter by the spec's art value; the painter then lays shapes over each other from
// back to front, so the order of fill and stroke calls is part of the picture. Painters take what
// they need from the spec's colour, caption, icon and variant, and variant changes its meaning
// from one painter to the next. iconShape supplies silhouettes and drawIcon adds the mesh that net
// icons need. transformed tilts a whole canvas, while drawGiftBox and drawSparkleRing take plain
// numbers instead of a spec.
const Rgba kWhite = hex(0xFFFFFF);
const Rgba kInk = hex(0x263238);

float fw(const Canvas& c)
{
    return static_cast<float>(c.width());
}
float fh(const Canvas& c)
{
    return static_cast<float>(c.height());
}

// Keeps empty pieces: "a||b" gives "a", "" and "b", and an empty string gives one empty piece. The
// result therefore has at least one element, which is why callers may read element 0 without a
// size check.
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : s) {
        if (ch == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The last piece has no separator after it, so it is added here; a string that ends in the
    // separator gets a trailing empty piece.
    parts.push_back(cur);
    return parts;
}

// Derives the whole text look from one colour and a size. Outline and shadow grow with px but have
// floors: at px 40 they are 3.6 and 2.4, while at px 20 the outline would be 1.8 and is held at 2.
// A caller that changes px on the returned style keeps the outline and shadow worked out for the
// old size.
TextStyle captionStyle(Rgba colour, float px)
{
    TextStyle t;
    t.px = px;
    t.top = lighten(colour, 0.35f);
    t.bottom = darken(colour, 0.12f);
    t.outline = darken(colour, 0.82f);
    t.outlineWidth = std::max(2.0f, px * 0.09f);
    t.shadow = withAlpha(hex(0x000000), 0.45f);
    t.shadowDy = std::max(1.5f, px * 0.06f);
    return t;
}

// The face is nearly white whatever the button's colour; the colour enters through the outline, a
// darkened form of it, so the text keeps its edge on a light button too. No shadow is set here,
// unlike captionStyle.
TextStyle buttonTextStyle(Rgba colour, float px)
{
    TextStyle t;
    t.px = px;
    t.top = kWhite;
    t.bottom = hex(0xF5F5F5);
    t.outline = darken(colour, 0.6f);
    t.outlineWidth = std::max(2.0f, px * 0.08f);
    return t;
}

// ---- Icons: one-colour silhouettes in a square of the given size ----

Shape ring(float cx, float cy, float r, float halfWidth)
{
    return shell(circle(cx, cy, r), halfWidth);
}

// Approximates the curve by 24 straight pieces between 25 points, both ends included. Because y
// grows downwards, 90 degrees is the bottom. fromDeg may be negative and toDeg may pass 180, since
// the angle is interpolated and not wrapped: -60 to 230 sweeps 290 degrees by way of the right,
// the bottom and the left.
Shape arc(float cx, float cy, float r, float halfWidth, float fromDeg, float toDeg)
{
    // A band of a circle between two angles (clockwise on screen, 0 = right).
    std::vector<Vec2> pts;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        // The cast on i makes the division by steps a float division; with two integers each step
        // before the last would give 0.
        const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps) * kPi / 180.0f;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polyline(pts, halfWidth);
}

Shape knifeSilhouette(float cx, float cy, float size, float angleDeg)
{
    // Half the length, so the knife runs from cx - L to cx + L before it is turned. At size 100
    // the point is 50 right of the centre, the blade starts 12.5 left of it and the handle's end
    // is 50 left.
    const float L = size * 0.5f;
    const Shape blade = polygon({{cx - L * 0.25f, cy - size * 0.09f},
                                 {cx + L * 0.7f, cy - size * 0.09f},
                                 {cx + L, cy},
                                 {cx + L * 0.7f, cy + size * 0.09f},
                                 {cx - L * 0.25f, cy + size * 0.09f}});
    const Shape guard = roundRect(cx - L * 0.36f, cy - size * 0.16f, cx - L * 0.25f, cy + size * 0.16f, 1.0f);
    const Shape handle = roundRect(cx - L, cy - size * 0.08f, cx - L * 0.38f, cy + size * 0.08f, size * 0.06f);
    // The parts are joined first and turned once about the common centre, so they keep their
    // places relative to each other at any angle.
    return rotated(unite(unite(blade, guard), handle), cx, cy, angleDeg);
}

// Three tongues of flame with a hollow at the heart, in a box of half size s.
Shape fireShape(float cx, float cy, float s)
{
    // The three tongues are joined before the hollow is cut. Cutting the middle tongue alone would
    // let a side tongue fill part of the hollow again.
    const Shape outer =
        unite(unite(flame({cx, cy + s * 0.5f}, {cx + s * 0.08f, cy - s * 0.95f}, s * 0.95f),
                    flame({cx - s * 0.32f, cy + s * 0.52f}, {cx - s * 0.78f, cy - s * 0.3f}, s * 0.55f)),
              flame({cx + s * 0.32f, cy + s * 0.52f}, {cx + s * 0.8f, cy - s * 0.22f}, s * 0.55f));
    return subtract(outer, flame({cx, cy + s * 0.55f}, {cx - s * 0.05f, cy - s * 0.15f}, s * 0.38f));
}

// Gives a silhouette centred on cx, cy. Coordinates are fractions of s, half the size, so plus or
// minus 1 is the edge of the square, though not a hard limit: the clock's button reaches 1.16 s
// above the centre, which is 58 at size 100. Callers use the shape for dark rims and outlines as
// well as for the fill itself, so it has to be complete except for the net mesh.
Shape iconShape(Icon icon, float cx, float cy, float size)
{
    const float s = size * 0.5f;
    switch (icon) {
    case Icon::None: return nothing();
    case Icon::Pause:
        return unite(roundRect(cx - s * 0.62f, cy - s * 0.7f, cx - s * 0.18f, cy + s * 0.7f, s * 0.12f),
                     roundRect(cx + s * 0.18f, cy - s * 0.7f, cx + s * 0.62f, cy + s * 0.7f, s * 0.12f));
    case Icon::Knife: return knifeSilhouette(cx, cy, size, -40.0f);
    case Icon::Clock:
        return unite(unite(ring(cx, cy, s * 0.78f, s * 0.13f), capsule({cx, cy}, {cx, cy - s * 0.5f}, s * 0.1f)),
                     unite(capsule({cx, cy}, {cx + s * 0.38f, cy}, s * 0.1f), circle(cx, cy - s * 1.02f, s * 0.14f)));
    case Icon::Speaker: {
        // The box ends at -0.42 s and the cone begins at -0.45 s; the small overlap joins them
        // without a seam. Both waves are centred on the cone's mouth at 0.05 s.
        const Shape box = rect(cx - s * 0.8f, cy - s * 0.28f, cx - s * 0.42f, cy + s * 0.28f);
        const Shape cone = polygon({{cx - s * 0.45f, cy - s * 0.28f},
                                    {cx + s * 0.05f, cy - s * 0.7f},
                                    {cx + s * 0.05f, cy + s * 0.7f},
                                    {cx - s * 0.45f, cy + s * 0.28f}});
        const Shape waves = unite(arc(cx + s * 0.05f, cy, s * 0.38f, s * 0.09f, -45, 45),
                                  arc(cx + s * 0.05f, cy, s * 0.7f, s * 0.09f, -50, 50));
        return unite(unite(box, cone), waves);
    }
    case Icon::Note: {
        // Each head is an ellipse tilted about its own centre, so the tilt does not move it away
        // from its stem.
        const Shape heads = unite(
            rotated(ellipse(cx - s * 0.42f, cy + s * 0.5f, s * 0.26f, s * 0.19f), cx - s * 0.42f, cy + s * 0.5f, -20),
            rotated(ellipse(cx + s * 0.5f, cy + s * 0.36f, s * 0.26f, s * 0.19f), cx + s * 0.5f, cy + s * 0.36f, -20));
        const Shape stems = unite(rect(cx - s * 0.2f, cy - s * 0.62f, cx - s * 0.1f, cy + s * 0.5f),
                                  rect(cx + s * 0.72f, cy - s * 0.78f, cx + s * 0.82f, cy + s * 0.36f));
        const Shape beam = polygon({{cx - s * 0.2f, cy - s * 0.62f},
                                    {cx + s * 0.82f, cy - s * 0.82f},
                                    {cx + s * 0.82f, cy - s * 0.55f},
                                    {cx - s * 0.2f, cy - s * 0.35f}});
        return unite(unite(heads, stems), beam);
    }
    case Icon::Home: {
        const Shape roof =
            polygon({{cx, cy - s * 0.85f}, {cx + s * 0.9f, cy - s * 0.05f}, {cx - s * 0.9f, cy - s * 0.05f}});
        const Shape walls = rect(cx - s * 0.6f, cy - s * 0.15f, cx + s * 0.6f, cy + s * 0.75f);
        // The door runs to 0.8 s while the walls end at 0.75 s. Going past the edge makes the cut
        // open at the bottom instead of leaving a thin strip of wall.
        const Shape door = rect(cx - s * 0.18f, cy + s * 0.2f, cx + s * 0.18f, cy + s * 0.8f);
        return subtract(unite(roof, walls), door);
    }
    case Icon::Replay: {
        // The band leaves a 70 degree gap at the top, from 230 round to 300, the same direction as
        // -60. The arrow head goes into that gap.
        const Shape band = arc(cx, cy, s * 0.62f, s * 0.14f, -60, 230);
        const float a = -60.0f * kPi / 180.0f;
        // The starting point of the band, worked out with the same radius and angle as the arc
        // call above. A change to either one has to be made in both places, or the arrow head
        // comes off the band. At -60 degrees it lies about 0.31 s right of and 0.54 s above the
        // centre.
        const Vec2 end{cx + s * 0.62f * std::cos(a), cy + s * 0.62f * std::sin(a)};
        const Shape head = polygon({{end.x - s * 0.42f, end.y - s * 0.12f},
                                    {end.x + s * 0.2f, end.y - s * 0.34f},
                                    {end.x + s * 0.08f, end.y + s * 0.36f}});
        return unite(band, head);
    }
    case Icon::Next:
        // The shaft runs on to cx while the head starts at cx - 0.1 s, so the two overlap and read
        // as one arrow. Back is built the same way, mirrored.
        return unite(polygon({{cx - s * 0.1f, cy - s * 0.7f}, {cx + s * 0.8f, cy}, {cx - s * 0.1f, cy + s * 0.7f}}),
                     rect(cx - s * 0.8f, cy - s * 0.26f, cx, cy + s * 0.26f));
    case Icon::Play:
        return grow(polygon({{cx - s * 0.45f, cy - s * 0.65f}, {cx + s * 0.7f, cy}, {cx - s * 0.45f, cy + s * 0.65f}}),
                    s * 0.06f);
    case Icon::Close:
        return unite(capsule({cx - s * 0.55f, cy - s * 0.55f}, {cx + s * 0.55f, cy + s * 0.55f}, s * 0.16f),
                     capsule({cx + s * 0.55f, cy - s * 0.55f}, {cx - s * 0.55f, cy + s * 0.55f}, s * 0.16f));
    case Icon::Back:
        return unite(polygon({{cx + s * 0.1f, cy - s * 0.7f}, {cx - s * 0.8f, cy}, {cx + s * 0.1f, cy + s * 0.7f}}),
                     rect(cx, cy - s * 0.26f, cx + s * 0.8f, cy + s * 0.26f));
    case Icon::Share: {
        const Vec2 a{cx - s * 0.55f, cy}, b{cx + s * 0.5f, cy - s * 0.55f}, c{cx + s * 0.5f, cy + s * 0.55f};
        return unite(
            unite(unite(circle(a.x, a.y, s * 0.24f), circle(b.x, b.y, s * 0.24f)), circle(c.x, c.y, s * 0.24f)),
            unite(capsule(a, b, s * 0.08f), capsule(a, c, s * 0.08f)));
    }
    case Icon::Like: {
        const Shape fist = roundRect(cx - s * 0.35f, cy - s * 0.15f, cx + s * 0.7f, cy + s * 0.75f, s * 0.18f);
        const Shape thumb = capsule({cx - s * 0.1f, cy - s * 0.05f}, {cx + s * 0.12f, cy - s * 0.75f}, s * 0.2f);
        const Shape cuff = roundRect(cx - s * 0.85f, cy - s * 0.1f, cx - s * 0.5f, cy + s * 0.75f, s * 0.06f);
        return unite(unite(fist, thumb), cuff);
    }
    case Icon::UserDelete: {
        // The shoulders are an ellipse centred at 0.75 s below the middle and cut flat at 0.8 s,
        // which leaves the dome above and drops nearly all of the lower half.
        const Shape person = unite(circle(cx - s * 0.15f, cy - s * 0.35f, s * 0.36f),
                                   intersect(ellipse(cx - s * 0.15f, cy + s * 0.75f, s * 0.7f, s * 0.7f),
                                             rect(cx - s, cy, cx + s, cy + s * 0.8f)));
        const Shape cross = unite(capsule({cx + s * 0.42f, cy + s * 0.1f}, {cx + s * 0.82f, cy + s * 0.5f}, s * 0.1f),
                                  capsule({cx + s * 0.82f, cy + s * 0.1f}, {cx + s * 0.42f, cy + s * 0.5f}, s * 0.1f));
        return unite(person, cross);
    }
    case Icon::Star: return star(cx, cy + s * 0.06f, s * 0.9f, s * 0.4f, 5, 0.0f);
    case Icon::Heart: return heartShape(cx, cy + s * 0.05f, size * 0.9f);
    case Icon::Net: return ring(cx, cy, s * 0.8f, s * 0.09f); // the mesh inside is drawn by drawIcon
    case Icon::Fire: return fireShape(cx, cy, s);
    case Icon::NetFire:
        return unite(ring(cx - s * 0.45f, cy + s * 0.15f, s * 0.5f, s * 0.08f),
                     fireShape(cx + s * 0.42f, cy + s * 0.05f, s * 0.62f));
    }
    // Reached for a value that matches no case; it then behaves like None and draws no shape.
    return nothing();
}

// Net icons get their mesh drawn as lines inside the ring.
void drawIcon(Canvas& c, Icon icon, float cx, float cy, float size, const Paint& ink)
{
    // Paints the silhouette, then the mesh for the two net icons. Code that calls iconShape
    // directly, such as the dark rims under button icons, gets the ring without its mesh.
    c.fill(iconShape(icon, cx, cy, size), ink);
    if (icon == Icon::Net || icon == Icon::NetFire) {
        // Sizes here are fractions of the full size, while iconShape counts in half sizes. For
        // Net, size * 0.4 is the ring's s * 0.8: at size 100 both are 40. If the ring's radius
        // changes there, the mesh has to follow here.
        const float r = icon == Icon::Net ? size * 0.4f : size * 0.25f;
        const float nx = icon == Icon::Net ? cx : cx - size * 0.2f;
        const float ny = icon == Icon::Net ? cy : cy + size * 0.075f;
        Shape mesh = nothing();
        for (int k = -2; k <= 2; ++k) {
            // Moves a diagonal sideways, at right angles to its own direction, so the lines stay
            // parallel. With r 40 one step is 16.8 in x and in y, which puts neighbouring lines
            // about 23.8 apart.
            const float o = static_cast<float>(k) * r * 0.42f;
            mesh = unite(mesh, capsule({nx - r + o, ny - r - o}, {nx + r + o, ny + r - o}, size * 0.025f));
            mesh = unite(mesh, capsule({nx + r + o, ny - r + o}, {nx - r + o, ny + r + o}, size * 0.025f));
        }
        // The diagonals are longer than the circle is wide, and the intersection trims them to it.
        c.fill(intersect(mesh, circle(nx, ny, r)), ink);
    }
}

// ---- Backdrops ----

void cloud(Canvas& c, float x, float y, float s, float alpha)
{
    // x, y is the centre of the largest puff, and s scales everything: at s 1 the cloud reaches
    // from x - 42 to x + 44. The puffs are united before the single fill because the white is
    // translucent; filled one by one, the overlaps would show as brighter patches.
    Shape cl = circle(x, y, 22 * s);
    cl = unite(cl, circle(x + 26 * s, y + 6 * s, 18 * s));
    cl = unite(cl, circle(x - 26 * s, y + 8 * s, 16 * s));
    cl = unite(cl, roundRect(x - 40 * s, y + 4 * s, x + 42 * s, y + 22 * s, 9 * s));
    c.fill(cl, withAlpha(kWhite, alpha));
}

// Covers the canvas width between y0 and y1 with boards, each toned by hash01 of its index. plank
// must be above 0, since it is the loop step and the loop would not end otherwise. The bool
// parameter hides the gradient function of the same name, which is why that one is called as
// zcg::vertical.
void planks(Canvas& c, float y0, float y1, Rgba base, bool vertical, float plank)
{
    const float w = fw(c);
    if (vertical) {
        int i = 0;
        // The last upright board is not trimmed at the right edge: with planks of 64 on a canvas
        // 800 wide it spans 768 to 832.
        for (float x = 0; x < w; x += plank, ++i) {
            const Rgba tone = mix(base, darken(base, 0.25f), hash01(i, 1, 9) * 0.8f);
            c.fill(rect(x, y0, x + plank, y1), zcg::vertical(lighten(tone, 0.08f), darken(tone, 0.1f), y0, y1));
            c.fill(rect(x, y0, x + 2, y1), withAlpha(darken(base, 0.5f), 0.6f));
            for (int g = 0; g < 3; ++g) { // grain
                // Three grain lines stand at a quarter, half and three quarters of the board, each
                // shifted by its hash value so the boards do not look alike. At plank 64 the
                // unshifted places are 16, 32 and 48.
                const float gx = x + plank * (0.25f + 0.25f * static_cast<float>(g)) + (hash01(i, g, 4) - 0.5f) * 8;
                c.fill(rect(gx, y0, gx + 1, y1), withAlpha(darken(base, 0.35f), 0.25f));
            }
        }
    } else {
        int i = 0;
        for (float y = y0; y < y1; y += plank, ++i) {
            const Rgba tone = mix(base, darken(base, 0.25f), hash01(i, 2, 9) * 0.8f);
            // The last row is cut at y1 but its gradient keeps the full plank height, so its
            // shading is cropped and not squeezed. From 410 to 480 with planks of 24 the rows
            // start at 410, 434 and 458, and the third is 22 high.
            c.fill(rect(0, y, w, std::min(y1, y + plank)),
                   zcg::vertical(lighten(tone, 0.1f), darken(tone, 0.12f), y, y + plank));
            c.fill(rect(0, y, w, y + 2), withAlpha(darken(base, 0.5f), 0.6f));
            // One butt joint per row, placed by the hash so that joints need not line up between
            // rows. A hash value of 0.5 puts it at x 320.
            const float joint = 120.0f + hash01(i, 5, 3) * 400.0f;
            c.fill(rect(joint, y, joint + 2, std::min(y1, y + plank)), withAlpha(darken(base, 0.5f), 0.5f));
        }
    }
}

// Laid out in fixed coordinates for an 800 by 480 canvas; it does not scale with the spec's size.
// The spec's colour sets the sky alone. Hills come after the clouds, the floor covers the feet of
// the hills, and the stand is last because it stands in front of them all.
void drawPlayField(Canvas& c, const ImageSpec& s)
{
    const Rgba sky = hex(s.colour);
    c.fill(rect(0, 0, 800, 480), vertical(darken(sky, 0.1f), lighten(sky, 0.55f), 0, 330));
    c.fill(circle(660, 90, 40), radial(660, 90, 40, hex(0xFFFDE7), hex(0xFFF176)));
    c.fill(circle(660, 90, 62), radial(660, 90, 62, withAlpha(hex(0xFFF59D), 0.5f), withAlpha(hex(0xFFF59D), 0.0f)));
    cloud(c, 180, 80, 1.2f, 0.85f);
    cloud(c, 470, 130, 0.9f, 0.75f);
    cloud(c, 760, 190, 0.8f, 0.7f);
    // Centred at y 400 with a half height of 110, the hill peaks at 290, the y where its gradient
    // starts. The second hill peaks at 290 as well; moving a hill means moving its gradient too.
    c.fill(ellipse(200, 400, 320, 110), vertical(hex(0x9CCC65), hex(0x689F38), 290, 420));
    c.fill(ellipse(640, 410, 360, 120), vertical(hex(0x8BC34A), hex(0x558B2F), 290, 430));
    planks(c, 410, 480, hex(0xA1887F), false, 24);
    // This strip from 406 to 412 hides the edge at 410 where the boards begin.
    c.fill(rect(0, 406, 800, 412), hex(0x5D4037));
    // The launcher's stand at the left: a pole and a round plate the knife turns on.
    c.fill(roundRect(92, 250, 108, 420, 4), vertical(hex(0x8D6E63), hex(0x4E342E), 250, 420));
    // Centred on the pole, which spans x 92 to 108, and drawn after it so that the plate hides the
    // pole's top end.
    c.fill(circle(100, 240, 30), radial(92, 232, 34, hex(0xB0BEC5), hex(0x455A64)));
    c.stroke(circle(100, 240, 30), 3, hex(0x37474F));
    c.fill(circle(100, 240, 8), hex(0x263238));
}

// Fixed to 800 by 480. The spec's colour is the middle band of the sky, between a fixed top and a
// fixed bottom colour. The sun goes over the stars, and the hills go over the lower part of the
// sun.
void drawMenuBackdrop(Canvas& c, const ImageSpec& s)
{
    const Rgba warm = hex(s.colour);
    c.fill(rect(0, 0, 800, 480), [=](float, float y) {
        const Rgba top = hex(0x4A148C), bottom = hex(0xFFCC80);
        // Two gradients that meet in the warm colour at y 240, so there is no visible step. At y
        // 120 the sky is halfway from top to warm, at y 360 halfway from warm to bottom.
        return y < 240 ? mix(top, warm, y / 240) : mix(warm, bottom, (y - 240) / 240);
    });
    for (int i = 0; i < 40; ++i) { // stars in the evening sky
        const float x = hash01(i, 1, 21) * 800, y = hash01(i, 2, 21) * 150;
        c.fill(circle(x, y, 0.8f + hash01(i, 3, 21) * 1.4f), withAlpha(kWhite, 0.5f + 0.5f * hash01(i, 4, 21)));
    }
    c.fill(circle(400, 330, 120), radial(400, 330, 120, hex(0xFFF59D), hex(0xFFB300)));
    c.fill(circle(400, 330, 170),
           radial(400, 330, 170, withAlpha(hex(0xFFE082), 0.45f), withAlpha(hex(0xFFE082), 0.0f)));
    const Rgba hill = hex(0x4A2C6E);
    c.fill(ellipse(150, 480, 330, 110), hill);
    c.fill(ellipse(680, 490, 330, 120), darken(hill, 0.15f));
    // Fruit silhouettes on the hills.
    const float fruitsAt[6][3] = {{90, 378, 30},  {160, 366, 22}, {240, 382, 26},
                                  {590, 384, 28}, {660, 370, 24}, {730, 380, 30}};
    for (const auto& f : fruitsAt) {
        c.fill(circle(f[0], f[1], f[2]), darken(hill, 0.35f));
        c.fill(leaf({f[0] + 2, f[1] - f[2] + 2}, {f[0] + f[2] * 0.9f, f[1] - f[2] * 1.5f}, f[2] * 0.4f),
               darken(hill, 0.35f));
    }
}

// Fixed to 800 by 480: upright boards, then a cross beam with a shadow along its lower edge, then
// bolts, and at the end a dark vignette that dims all of them towards the corners.
void drawModeBackdrop(Canvas& c, const ImageSpec& s)
{
    const Rgba wood = hex(s.colour);
    planks(c, 0, 480, wood, true, 64);
    c.fill(rect(0, 18, 800, 58), vertical(lighten(wood, 0.25f), darken(wood, 0.35f), 18, 58));
    c.fill(rect(0, 56, 800, 62), withAlpha(hex(0x000000), 0.35f));
    for (int i = 0; i < 9; ++i) {
        // Nine bolts from x 40 to 760 in steps of 90, which leaves the same margin of 40 on both
        // sides of the 800 wide beam.
        const float x = 40 + static_cast<float>(i) * 90;
        c.fill(circle(x, 38, 5), radial(x - 1, 37, 6, hex(0xCFD8DC), hex(0x455A64)));
    }
    c.fill(rect(0, 0, 800, 480), [](float x, float y) {
        const float dx = (x - 400) / 420, dy = (y - 240) / 280;
        // The middle stays undimmed while the squared distance is below 0.45. Halfway down the
        // left edge it is about 0.91, giving an alpha of about 0.32; in the corners the result
        // would be about 0.83 and is capped at 0.55.
        return withAlpha(hex(0x000000), std::min(0.55f, std::max(0.0f, (dx * dx + dy * dy - 0.45f) * 0.7f)));
    });
}

void drawFireBackdrop(Canvas& c, const ImageSpec& s)
{
    const Rgba centre = hex(s.colour);
    c.fill(rect(0, 0, 800, 480), [=](float x, float y) {
        const float dx = (x - 400) / 400, dy = (y - 240) / 240;
        // 0 at the centre and 1 in the corners, where the distance 1.41 divided by 1.35 is
        // clamped. Squaring it in the mix keeps the middle colour wide: at the middle of an edge t
        // is 0.74 but the weight of the outer red is 0.55. Both colours are translucent, so the
        // picture can lie over another.
        const float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / 1.35f);
        return mix(withAlpha(centre, 0.55f), withAlpha(hex(0xB71C1C), 0.85f), t * t);
    });
}

// The zone is given from the bottom up, while the canvas counts from the top down, so 400 and 60
// become y0 80 and y1 420. Tint, mesh and frame share these bounds, and the frame goes last to
// cover the cut ends of the mesh.
void drawNetBackdrop(Canvas& c, const ImageSpec& s)
{
    const Rgba line = hex(s.colour);
    // The catching zone of the net: x 80..720, y 60..400 from the bottom.
    const float x0 = 80, x1 = 720, y0 = 480 - 400, y1 = 480 - 60;
    c.fill(rect(x0, y0, x1, y1), withAlpha(line, 0.12f));
    Shape mesh = nothing();
    // Each line runs 340 down and 340 across, so lines that enter the zone through its left side
    // begin far outside it. One that reaches the lower left corner at x 80 starts at x -260;
    // starting the loop at the zone's edge would leave a bare triangle. The intersection below
    // removes the excess.
    for (float u = -400; u < 1200; u += 40) {
        mesh = unite(mesh, capsule({u, y0}, {u + (y1 - y0), y1}, 1.2f));
        mesh = unite(mesh, capsule({u + (y1 - y0), y0}, {u, y1}, 1.2f));
    }
    c.fill(intersect(mesh, rect(x0, y0, x1, y1)), withAlpha(line, 0.6f));
    c.stroke(roundRect(x0, y0, x1, y1, 8), 5, withAlpha(hex(0xFFFFFF), 0.7f));
}

void drawWarnVignette(Canvas& c, const ImageSpec& s)
{
    const Rgba red = hex(s.colour);
    c.fill(rect(0, 0, 800, 480), [=](float x, float y) {
        const float dx = (x - 400) / 400, dy = (y - 240) / 240;
        // Blends a rectangular distance with a round one, so the border follows the screen's edges
        // but has softened corners. Both distances are 1 at the middle of an edge.
        const float d = std::max(std::fabs(dx), std::fabs(dy)) * 0.6f + std::sqrt(dx * dx + dy * dy) * 0.4f;
        // Clear up to a distance of 0.62 and full from 1.0. At x 724 on the middle row the
        // distance is 0.81, t is 0.5 and the alpha 0.225; squaring t lets the red start without a
        // visible line.
        const float t = std::min(1.0f, std::max(0.0f, (d - 0.62f) / 0.38f));
        return withAlpha(red, t * t * 0.9f);
    });
}

// ---- Panels ----

void drawBoard(Canvas& c, const ImageSpec& s, const Font& font)
{
    const float w = fw(c), h = fh(c);
    const Rgba base = hex(s.colour);
    // The corner radius follows the height up to 28. The nested frames below use it less 4 and
    // less 10, so a board has to be more than about 83 high for the innermost radius to stay above
    // 0. At height 100 the radii are 12, 8 and 2.
    const float r = std::min(28.0f, h * 0.12f);
    c.fill(roundRect(0, 4, w, h, r), withAlpha(hex(0x000000), 0.3f));
    c.fill(roundRect(0, 0, w, h - 4, r), darken(base, 0.45f));
    c.fill(roundRect(5, 5, w - 5, h - 9, r - 4), vertical(lighten(base, 0.15f), darken(base, 0.1f), 0, h));
    c.fill(roundRect(16, 16, w - 16, h - 20, r - 10), vertical(lighten(base, 0.3f), lighten(base, 0.12f), 16, h - 20));
    c.stroke(roundRect(16, 16, w - 16, h - 20, r - 10), 2, withAlpha(darken(base, 0.4f), 0.6f));
    c.fill(roundRect(8, 7, w - 8, h * 0.3f, r - 6),
           vertical(withAlpha(kWhite, 0.22f), withAlpha(kWhite, 0.0f), 7, h * 0.3f));
    const float bolts[4][2] = {{18, 18}, {w - 18, 18}, {18, h - 22}, {w - 18, h - 22}};
    for (const auto& b : bolts) {
        c.fill(circle(b[0], b[1], 6), radial(b[0] - 1.5f, b[1] - 1.5f, 7, hex(0xECEFF1), hex(0x607D8B)));
        c.stroke(circle(b[0], b[1], 6), 1.2f, hex(0x37474F));
    }
    // The first line is the title and the others are body text, 26 apart: y 94, 120, 146 and so
    // on. Sizes are fixed and not fitted to the width, so a long line has to be broken with a
    // newline in the caption.
    if (!s.caption.empty()) {
        std::vector<std::string> lines = split(s.caption, '\n');
        TextStyle title;
        title.px = 30;
        title.top = title.bottom = hex(0xC62828);
        font.draw(c, lines[0], w * 0.5f, 58, title);
        TextStyle body;
        body.px = 20;
        body.top = body.bottom = hex(0x37474F);
        // Starting at 1 also keeps the unsigned i - 1 from wrapping round.
        for (size_t i = 1; i < lines.size(); ++i)
            font.draw(c, lines[i], w * 0.5f, 94 + static_cast<float>(i - 1) * 26, body);
    }
}

void drawHudPanel(Canvas& c, const ImageSpec& s)
{
    // A pill whose ends are half circles, as the radius is half the height. The icon is placed and
    // sized by the height alone, so widening the panel adds room on its right: at height 40 it is
    // 24.8 wide and centred at x 22.
    const float w = fw(c), h = fh(c);
    const Rgba base = hex(s.colour);
    c.fill(roundRect(1, 1, w - 1, h - 1, h * 0.5f), withAlpha(base, 0.78f));
    c.stroke(roundRect(2, 2, w - 2, h - 2, h * 0.5f - 1), 2, withAlpha(kWhite, 0.55f));
    c.fill(roundRect(6, 4, w - 6, h * 0.45f, h * 0.3f), withAlpha(kWhite, 0.1f));
    if (s.icon != Icon::None)
        drawIcon(c, s.icon, h * 0.55f, h * 0.5f, h * 0.62f, vertical(hex(0xFFF59D), hex(0xFFB300), 0, h));
}

// Vertical positions are fixed while horizontal ones follow the width. The plaque runs from y 182
// to h - 18, so the sign must be more than 200 high. The ropes are painted first because the
// board, starting at 44, has to cover their ends at 48; the nails sit just below those ends.
void drawSign(Canvas& c, const ImageSpec& s, const Font& font)
{
    const float w = fw(c), h = fh(c);
    const Rgba wood = hex(s.colour);
    const Rgba rope = hex(0xD7CCC8);
    c.fill(capsule({w * 0.22f, 0}, {w * 0.28f, 48}, 2.5f), rope);
    c.fill(capsule({w * 0.78f, 0}, {w * 0.72f, 48}, 2.5f), rope);
    c.fill(roundRect(4, 44, w - 4, h - 4, 18), darken(wood, 0.45f));
    c.fill(roundRect(9, 49, w - 9, h - 9, 14), vertical(lighten(wood, 0.2f), darken(wood, 0.1f), 49, h));
    for (int g = 0; g < 6; ++g) {
        const float y = 60 + static_cast<float>(g) * 30 + hash01(g, 1, 17) * 8;
        c.fill(rect(14, y, w - 14, y + 1.2f), withAlpha(darken(wood, 0.4f), 0.3f));
    }
    c.fill(circle(w * 0.28f, 56, 5), hex(0x455A64));
    c.fill(circle(w * 0.72f, 56, 5), hex(0x455A64));
    // The gradient runs from 75 to 121, exactly the icon's box: centre 98 with half of 46 on each
    // side.
    drawIcon(c, s.icon, w * 0.5f, 98, 46, vertical(hex(0xFFF59D), hex(0xFFB300), 75, 121));
    c.stroke(iconShape(s.icon, w * 0.5f, 98, 46), 2, withAlpha(hex(0x3E2723), 0.7f));
    // The style is built twice: once at 40 to let the font work out a size for the width, then
    // again at that size, so that outline and shadow shrink with the text.
    TextStyle t = captionStyle(hex(0xFFE082), font.fit(s.caption, captionStyle(hex(0xFFE082), 40), w - 36));
    font.draw(c, s.caption, w * 0.5f, 150, t);
    // The plaque the mode's record is shown on.
    c.fill(roundRect(30, 182, w - 30, h - 18, 10), withAlpha(darken(wood, 0.5f), 0.55f));
    c.stroke(roundRect(30, 182, w - 30, h - 18, 10), 2, withAlpha(lighten(wood, 0.3f), 0.6f));
}

// ---- Buttons ----

void drawButton(Canvas& c, const ImageSpec& s, const Font& font)
{
    const float w = fw(c), h = fh(c);
    // Variant 1 is the pressed look: darker, with the face moved down from 0 to 3 and the visible
    // lip cut from 5 to 2. At height 60 the icon and text drop from y 27.5 to 32 along with it.
    const bool pressed = s.variant == 1;
    const Rgba base = pressed ? darken(hex(s.colour), 0.18f) : hex(s.colour);
    const float lip = pressed ? 2.0f : 5.0f;
    const float top = pressed ? 3.0f : 0.0f;
    const float r = h * 0.3f;
    c.fill(roundRect(1, top + lip, w - 1, h, r), darken(base, 0.5f));
    c.fill(roundRect(1, top, w - 1, h - lip, r), vertical(lighten(base, 0.3f), darken(base, 0.05f), top, h - lip));
    c.stroke(roundRect(2, top + 1, w - 2, h - lip - 1, r), 2, darken(base, 0.55f));
    c.fill(roundRect(7, top + 4, w - 7, top + (h - lip) * 0.45f, r * 0.7f), withAlpha(kWhite, 0.25f));
    const float cy = top + (h - lip) * 0.5f;
    float textLeft = 10, textRight = w - 10;
    if (s.icon != Icon::None) {
        const float size = (h - lip) * 0.5f;
        // An icon without a caption is centred; with one it moves to the left end. At height 60
        // unpressed its size is 27.5, its centre x 28.5, and the text starts at 47.
        const float ix = s.caption.empty() ? w * 0.5f : 12 + size * 0.6f;
        // A slightly grown dark copy goes under the white icon as its rim, so the icon stands out
        // on a light face.
        c.fill(grow(iconShape(s.icon, ix, cy, size), 1.5f), darken(base, 0.6f));
        drawIcon(c, s.icon, ix, cy, size, solid(kWhite));
        textLeft = ix + size * 0.6f + 2;
    }
    // The text is fitted to and centred in the space the icon leaves, not the whole button.
    // Without an icon that space is the width less 10 on each side.
    if (!s.caption.empty()) {
        TextStyle t = buttonTextStyle(base, (h - lip) * 0.46f);
        t.px = font.fit(s.caption, t, textRight - textLeft);
        font.draw(c, s.caption, (textLeft + textRight) * 0.5f, cy, t);
    }
}

void drawRoundButton(Canvas& c, const ImageSpec& s)
{
    const float w = fw(c), h = fh(c);
    const bool pressed = s.variant == 1;
    const Rgba base = pressed ? darken(hex(s.colour), 0.2f) : hex(s.colour);
    const float lip = pressed ? 1.5f : 3.5f;
    // The lip is taken off the height first so that the disc and the lip under it both fit. At 60
    // by 60 the unpressed radius is 27.25, the centre y 28.25, and the lip ends at 59. Pressed,
    // the lip is thinner, so the disc is a little larger and sits lower.
    const float r = std::min(w, h - lip) * 0.5f - 1.0f;
    const float cx = w * 0.5f, cy = pressed ? r + 2.0f : r + 1.0f;
    c.fill(circle(cx, cy + lip, r), darken(base, 0.5f));
    c.fill(circle(cx, cy, r),
           radial(cx - r * 0.3f, cy - r * 0.35f, r * 1.5f, lighten(base, 0.35f), darken(base, 0.15f)));
    c.stroke(circle(cx, cy, r - 0.5f), std::max(1.5f, r * 0.07f), darken(base, 0.55f));
    // Cutting the gloss with the disc keeps it from spilling over the edge.
    c.fill(intersect(ellipse(cx, cy - r * 0.45f, r * 0.7f, r * 0.38f), circle(cx, cy, r)), withAlpha(kWhite, 0.25f));
    const float size = r * 1.05f;
    c.fill(grow(iconShape(s.icon, cx, cy, size), std::max(1.0f, r * 0.06f)), darken(base, 0.6f));
    drawIcon(c, s.icon, cx, cy, size, solid(kWhite));
}

void drawOffMark(Canvas& c, const ImageSpec& s)
{
    const float w = fw(c), h = fh(c);
    const Rgba red = hex(s.colour);
    const float cx = w * 0.5f, cy = h * 0.5f - 1.0f, r = std::min(w, h) * 0.4f;
    // The bar's ends lie 0.7 r out in both directions, about 0.99 r from the centre, so they run
    // into the ring. Being one shape with the ring, it gets a single continuous white border
    // below.
    const Shape mark = unite(ring(cx, cy, r, r * 0.1f),
                             capsule({cx - r * 0.7f, cy - r * 0.7f}, {cx + r * 0.7f, cy + r * 0.7f}, r * 0.1f));
    c.fill(grow(mark, 2.0f), withAlpha(kWhite, 0.9f));
    c.fill(mark, red);
}

void drawIconBadge(Canvas& c, const ImageSpec& s)
{
    const float w = fw(c), h = fh(c);
    // The 1.5 leaves space for the outer half of the outline. The icon is 1.25 r wide, so the
    // corners of its square lie about 0.88 r from the centre, inside the disc.
    const float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f - 1.5f;
    c.fill(circle(cx, cy, r),
           radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.5f, lighten(hex(s.colour), 0.3f), darken(hex(s.colour), 0.15f)));
    c.stroke(circle(cx, cy, r - 0.5f), 2, kInk);
    drawIcon(c, s.icon, cx, cy, r * 1.25f, solid(kInk));
}

// ---- Text pictures ----

// A variant above 0 is the width the text may take, centred: a neighbour would
// otherwise run into it.
void drawCaption(Canvas& c, const ImageSpec& s, const Font& font)
{
    // The text is raised by half the shadow's offset so that text and shadow together look
    // centred. At height 50 the size starts at 31, the shadow falls 1.86 below, and the text goes
    // up by 0.93. Fitting then changes px alone, so outline and shadow stay as set for the first
    // size.
    TextStyle t = captionStyle(hex(s.colour), fh(c) * 0.62f);
    t.px = font.fit(s.caption, t, s.variant > 0 ? static_cast<float>(s.variant) : fw(c) - 8);
    font.draw(c, s.caption, fw(c) * 0.5f, fh(c) * 0.5f - t.shadowDy * 0.5f, t);
}

// A variant above 0 is the width the text may take from the left edge: a number
// right-aligned on the same row would otherwise run into it.
void drawLabelLeft(Canvas& c, const ImageSpec& s, const Font& font)
{
    // The height is shared equally among the lines: two lines in a picture 60 high get 30 each, a
    // starting size of 19.8, and centres at y 14 and 44.
    const std::vector<std::string> lines = split(s.caption, '\n');
    const float lineH = fh(c) / static_cast<float>(lines.size());
    const float room = s.variant > 0 ? static_cast<float>(s.variant) : fw(c) - 8;
    TextStyle t = captionStyle(hex(s.colour), lineH * 0.66f);
    // The longest line decides. The smallest fitted size is kept for the whole label, so its lines
    // do not come out in different sizes.
    for (const std::string& line : lines)
        t.px = std::min(t.px, font.fit(line, t, room));
    for (size_t i = 0; i < lines.size(); ++i)
        font.drawLeft(c, lines[i], 3, lineH * (static_cast<float>(i) + 0.5f) - 1.0f, t);
}

void drawRankCaption(Canvas& c, const ImageSpec& s, const Font& font)
{
    // The caption holds up to three pieces parted by a bar: the left words, the right words and a
    // second row. Missing pieces become empty strings and lose their part of the layout.
    const std::vector<std::string> parts = split(s.caption, '|');
    const std::string left = parts.size() > 0 ? parts[0] : "";
    const std::string right = parts.size() > 1 ? parts[1] : "";
    const std::string second = parts.size() > 2 ? parts[2] : "";
    const float w = fw(c), h = fh(c);
    // With a second row, variant is half the distance between the rows: at height 60 and variant
    // 12 they are centred at 18 and 42. With one row it is ignored here and the text sits in the
    // middle.
    const float y1 = second.empty() ? h * 0.5f : h * 0.5f - static_cast<float>(s.variant);
    TextStyle t = captionStyle(hex(s.colour), 22);
    font.drawLeft(c, left, 3, y1, t);
    // The percentage is laid over the caption right-aligned at 80 to 85 points right of
    // its centre: the word after it starts a gap further on, shrunk if it must be.
    constexpr float kPercentEnd = 85.0f + 10.0f;
    TextStyle tr = t;
    // The space runs from 95 right of the centre to 3 before the right edge. At width 400 that is
    // 295 to 397, so 102; the width must be above 196 for there to be any.
    tr.px = font.fit(right, t, w - 3 - (w * 0.5f + kPercentEnd));
    // Measured after px has been fitted, because the width is needed to place the text by its
    // right end with a call that takes a left one.
    const Box rb = font.measure(right, tr);
    font.drawLeft(c, right, w - 3 - (rb.x1 - rb.x0), y1, tr);
    if (!second.empty()) {
        TextStyle t2 = captionStyle(hex(0x80DEEA), 19);
        t2.px = font.fit(second, t2, w - 8);
        font.draw(c, second, w * 0.5f, h * 0.5f + static_cast<float>(s.variant), t2);
    }
}

void drawCutTarget(Canvas& c, const ImageSpec& s, const Font& font)
{
    // Laid out for the target board: the caption is centred at x 400, the target
    // fruit is drawn over it at x 350 and the count at x 456.
    const std::vector<std::string> parts = split(s.caption, '|');
    // Both pieces have fixed sizes and places, the first starting at x 4 and the second centred on
    // x 166. A longer first piece is not shrunk to make room, so the wording has to suit these
    // positions.
    TextStyle t = captionStyle(hex(s.colour), 32);
    font.drawLeft(c, parts[0], 4, fh(c) * 0.5f, t);
    if (parts.size() > 1)
        font.draw(c, parts[1], 166, fh(c) * 0.5f, captionStyle(hex(s.colour), 34));
}

void drawBadge(Canvas& c, const ImageSpec& s, const Font& font)
{
    const float w = fw(c), h = fh(c);
    const Rgba gold = hex(s.colour);
    // A ribbon with a notch 10 deep in each end. The plate painted over it starts 6 in from the
    // sides, so the tails remain visible left and right.
    c.fill(polygon({{0, 2}, {10, h * 0.5f}, {0, h - 2}, {w, h - 2}, {w - 10, h * 0.5f}, {w, 2}}), darken(gold, 0.35f));
    c.fill(roundRect(6, 1, w - 6, h - 1, 5), vertical(lighten(gold, 0.35f), darken(gold, 0.1f), 0, h));
    c.stroke(roundRect(6, 1, w - 6, h - 1, 5), 1.5f, darken(gold, 0.5f));
    TextStyle t;
    t.px = h * 0.56f;
    t.top = t.bottom = hex(0x4E2A0A);
    font.draw(c, s.caption, w * 0.5f, h * 0.5f, t);
}

// Built on a canvas of its own so that frame and text can be tilted as one. The size uses integer
// division: a picture of 120 by 60 gives a stamp of 90 by 28, placed at x 30, y 0.
void drawStamp(Canvas& c, const ImageSpec& s, const Font& font)
{
    // Small, in the top right corner of its picture: on the final results the
    // picture's lower part lies over the rank caption and its left over "New Record!".
    const int stampW = c.width() * 3 / 4, stampH = c.height() / 2 - 2;
    const float w = static_cast<float>(stampW), h = static_cast<float>(stampH);
    const Rgba red = hex(s.colour);
    Canvas flat(stampW, stampH);
    flat.fill(roundRect(3, 3, w - 3, h - 3, 5), withAlpha(kWhite, 0.85f));
    flat.stroke(roundRect(3, 3, w - 3, h - 3, 5), 2.5f, red);
    flat.stroke(roundRect(6, 6, w - 6, h - 6, 3), 1.0f, red);
    TextStyle t;
    t.px = h * 0.62f;
    t.top = lighten(red, 0.1f);
    t.bottom = darken(red, 0.15f);
    font.draw(flat, s.caption, w * 0.5f, h * 0.5f, t);
    // transformed keeps the canvas size and loses whatever turns past the edge, so the stamp is
    // also shrunk to 0.94 to give its corners some room. The negative angle turns it
    // anticlockwise.
    c.draw(transformed(flat, -8.0f, 0.94f), c.width() - stampW, 0);
}

void drawScoreText(Canvas& c, const ImageSpec& s, const Font& font)
{
    TextStyle t = captionStyle(hex(s.colour), 30);
    t.px = font.fit(s.caption, t, fw(c) - 6);
    font.draw(c, s.caption, fw(c) * 0.5f, fh(c) * 0.5f, t);
}

// ---- Hearts, hints, bursts ----

void heart(Canvas& c, float cx, float cy, float size, Rgba colour, bool full)
{
    // Both states use the same outline shape, so a row of full and empty hearts stays even. An
    // empty heart ignores the colour and is a translucent grey.
    const Shape h = heartShape(cx, cy, size);
    if (full) {
        c.fill(
            h,
            radial(cx - size * 0.18f, cy - size * 0.2f, size * 0.75f, lighten(colour, 0.35f), darken(colour, 0.25f)));
        c.stroke(h, 2, darken(colour, 0.6f));
        c.fill(intersect(ellipse(cx - size * 0.22f, cy - size * 0.18f, size * 0.12f, size * 0.08f), h),
               withAlpha(kWhite, 0.7f));
    } else {
        c.fill(h, withAlpha(hex(0x455A64), 0.55f));
        c.stroke(h, 2, withAlpha(hex(0x263238), 0.8f));
    }
}

void drawHand(Canvas& c, const ImageSpec& s)
{
    const Rgba skin = hex(s.colour);
    const Rgba line = hex(0x8D6E63);
    // Fixed coordinates that do not follow the canvas size. The fingertip is close to the top left
    // corner, and with its border the drawing reaches to about x 59.5 and y 77.5, so a smaller
    // canvas would cut it.
    const Shape finger = capsule({9, 8}, {22, 42}, 6.5f);
    const Shape fist = roundRect(16, 34, 56, 76, 12);
    const Shape thumb = capsule({18, 52}, {8, 62}, 6);
    const Shape knuckles = unite(unite(circle(32, 38, 8), circle(42, 40, 8)), circle(51, 44, 7));
    const Shape hand = unite(unite(unite(finger, fist), thumb), knuckles);
    // A grown copy in the line colour goes down first, and the hand painted over it leaves a
    // border of 1.5. Since the parts are already united, no border shows between finger, fist and
    // thumb.
    c.fill(grow(hand, 1.5f), line);
    c.fill(hand, radial(28, 40, 50, lighten(skin, 0.3f), darken(skin, 0.1f)));
    c.fill(roundRect(6, 2, 13, 9, 3), withAlpha(kWhite, 0.6f)); // fingernail
    c.fill(capsule({30, 50}, {50, 56}, 0.8f), withAlpha(line, 0.6f));
}

void drawNetBurst(Canvas& c, const ImageSpec& s)
{
    const float w = fw(c), h = fh(c), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.46f;
    const Rgba line = hex(s.colour);
    Shape mesh = nothing();
    for (int k = -5; k <= 5; ++k) {
        // Shifts each diagonal at right angles to its direction, as in drawIcon. One step of 0.28
        // r puts neighbouring lines about 0.4 r apart.
        const float o = static_cast<float>(k) * r * 0.28f;
        mesh = unite(mesh, capsule({cx - r + o, cy - r - o}, {cx + r + o, cy + r - o}, 1.3f));
        mesh = unite(mesh, capsule({cx + r + o, cy - r + o}, {cx - r + o, cy + r + o}, 1.3f));
    }
    c.fill(circle(cx, cy, r), radial(cx, cy, r, withAlpha(line, 0.05f), withAlpha(line, 0.35f)));
    c.fill(intersect(mesh, circle(cx, cy, r)), withAlpha(line, 0.9f));
    c.stroke(circle(cx, cy, r - 1.5f), 3, withAlpha(kWhite, 0.95f));
}

void drawRedRing(Canvas& c, const ImageSpec& s)
{
    const float w = fw(c), h = fh(c), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.4f;
    const Rgba red = hex(s.colour);
    c.fill(circle(cx, cy, r + 8), [=](float x, float y) {
        // Distance from the circle's line, so the glow fades both inwards and outwards: 0.6 on the
        // line, 0.3 at 4.5 away, 0 from 9 on. The fill stops at r + 8, where less than 0.07 is
        // left, so its edge hardly shows.
        const float d = std::fabs(std::hypot(x - cx, y - cy) - r);
        return withAlpha(red, std::max(0.0f, 1.0f - d / 9.0f) * 0.6f);
    });
    c.fill(ring(cx, cy, r, 4), lighten(red, 0.25f));
}

void drawRays(Canvas& c, const ImageSpec& s)
{
    const float w = fw(c), h = fh(c), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f;
    const Rgba light = hex(s.colour);
    for (int i = 0; i < 12; ++i) {
        // Twelve wedges, one every 30 degrees and each 12 wide, leave gaps of 18 between them. The
        // first goes from -6 to 6 and so is centred on the right-hand direction.
        const float a0 = (static_cast<float>(i) * 30.0f - 6.0f) * kPi / 180.0f;
        const float a1 = (static_cast<float>(i) * 30.0f + 6.0f) * kPi / 180.0f;
        c.fill(polygon({{cx, cy},
                        {cx + std::cos(a0) * r, cy + std::sin(a0) * r},
                        {cx + std::cos(a1) * r, cy + std::sin(a1) * r}}),
               radial(cx, cy, r, withAlpha(light, 0.9f), withAlpha(light, 0.0f)));
    }
    c.fill(circle(cx, cy, r * 0.45f), radial(cx, cy, r * 0.45f, withAlpha(kWhite, 0.8f), withAlpha(light, 0.0f)));
}

void drawGlow(Canvas& c, const ImageSpec& s)
{
    const float w = fw(c), h = fh(c), cx = w * 0.5f, cy = h * 0.5f;
    const Rgba glow = hex(s.colour);
    // The inset of 8 leaves room for the glow, which extends 7 beyond the ellipse and so ends 1
    // short of the picture's edge. Width and height must both be above 16.
    const Shape e = ellipse(cx, cy, w * 0.5f - 8, h * 0.5f - 8);
    c.fill(grow(e, 7), [=](float x, float y) {
        // The absolute value makes the glow fall off on both sides of the outline; at 3.5 away the
        // alpha is half the peak, 0.375.
        const float d = std::fabs(e.sdf(x, y));
        return withAlpha(glow, std::max(0.0f, 1.0f - d / 7.0f) * 0.75f);
    });
    c.fill(shell(e, 2), withAlpha(lighten(glow, 0.5f), 0.95f));
}

void drawPuff(Canvas& c, const ImageSpec& s)
{
    const float w = fw(c), h = fh(c), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.46f;
    const Rgba orange = hex(s.colour);
    for (int i = 0; i < 7; ++i) {
        // Seven puffs 51 degrees apart cover 357 degrees, an almost even circle. They lie under
        // the star bursts, so their outer parts show round the flash.
        const float a = static_cast<float>(i) * 51.0f * kPi / 180.0f;
        const float px = cx + std::cos(a) * r * 0.55f, py = cy + std::sin(a) * r * 0.55f;
        c.fill(circle(px, py, r * 0.33f),
               radial(px, py, r * 0.33f, withAlpha(hex(0x9E9E9E), 0.85f), withAlpha(hex(0x616161), 0.2f)));
    }
    c.fill(star(cx, cy, r * 0.85f, r * 0.42f, 10, 8), radial(cx, cy, r * 0.85f, hex(0xFFF59D), orange));
    c.fill(star(cx, cy, r * 0.45f, r * 0.22f, 8, 0), withAlpha(kWhite, 0.85f));
}

// A throwing knife lying along +x: handle at the left, point at the right.
void drawBlade(Canvas& c, bool fire)
{
    // Length follows the canvas width, but the blade is 10 high whatever the canvas height; just
    // the guard stretches with the height. The guard is filled last in both looks, because it
    // covers the joint between blade and handle.
    const float w = fw(c), h = fh(c), cy = h * 0.5f;
    const float guardX = w * 0.3f;
    const Shape handle = roundRect(1, cy - 3.2f, guardX, cy + 3.2f, 3);
    const Shape guard = roundRect(guardX - 1, 1.5f, guardX + 3, h - 1.5f, 1.5f);
    const Shape blade =
        polygon({{guardX + 2, cy - 5}, {w * 0.8f, cy - 5}, {w - 1, cy}, {w * 0.8f, cy + 5}, {guardX + 2, cy + 5}});
    if (fire) {
        // The halo gets stronger towards the point, from an alpha of 0.25 at the left edge of the
        // picture to 0.6 at the right. It is painted before the blade, so just its outer rim stays
        // visible.
        c.fill(grow(blade, 2.5f), [=](float x, float) { return withAlpha(hex(0xFF3D00), 0.25f + 0.35f * (x / w)); });
        c.fill(blade, horizontal(hex(0xFFD54F), hex(0xFF3D00), guardX, w));
        c.fill(polygon({{guardX + 4, cy - 1.2f},
                        {w * 0.8f, cy - 1.2f},
                        {w - 6, cy},
                        {w * 0.8f, cy + 1.2f},
                        {guardX + 4, cy + 1.2f}}),
               withAlpha(hex(0xFFFDE7), 0.9f));
        c.stroke(blade, 1.2f, hex(0xB71C1C));
        c.fill(handle, vertical(hex(0x5D4037), hex(0x3E2723), cy - 3, cy + 3));
        c.fill(guard, vertical(hex(0xFFCA28), hex(0xE65100), 0, h));
    } else {
        c.fill(blade, vertical(hex(0xFAFAFA), hex(0x90A4AE), cy - 5, cy + 5));
        c.fill(polygon({{guardX + 2, cy - 0.6f},
                        {w * 0.8f, cy - 0.6f},
                        {w - 1, cy},
                        {w * 0.8f, cy + 0.6f},
                        {guardX + 2, cy + 0.6f}}),
               withAlpha(hex(0x607D8B), 0.7f));
        c.stroke(blade, 1.2f, hex(0x455A64));
        c.fill(handle, vertical(hex(0x8D6E63), hex(0x4E342E), cy - 3, cy + 3));
        // Wrapping bands every 5 along the handle, stopping short of the guard. At width 60 the
        // guard is at 18, so the bands are at 5, 10 and 15.
        for (float x = 5; x < guardX - 2; x += 5)
            c.fill(rect(x, cy - 3.2f, x + 1.5f, cy + 3.2f), withAlpha(hex(0x3E2723), 0.7f));
        c.fill(guard, vertical(hex(0xFFE082), hex(0xB8860B), 0, h));
    }
}

void steelBar(Canvas& c, float x0, float y0, float x1, float y1, bool horizontalBar)
{
    const Rgba steel = hex(0x78909C);
    // The shading runs across the bar's thickness, so the gradient's direction is the opposite of
    // the bar's.
    c.fill(roundRect(x0, y0, x1, y1, 6),
           horizontalBar ? vertical(lighten(steel, 0.35f), darken(steel, 0.35f), y0, y1)
                         : horizontal(lighten(steel, 0.35f), darken(steel, 0.35f), x0, x1));
    c.stroke(roundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 6), 2.5f, hex(0x37474F));
    // Hazard stripes across the middle.
    const float m0 = horizontalBar ? y0 + (y1 - y0) * 0.3f : x0 + (x1 - x0) * 0.3f;
    const float m1 = horizontalBar ? y0 + (y1 - y0) * 0.62f : x0 + (x1 - x0) * 0.62f;
    const Shape band = horizontalBar ? rect(x0 + 6, m0, x1 - 6, m1) : rect(m0, y0 + 6, m1, y1 - 6);
    c.fill(band, hex(0xFFC107));
    // A shape made by hand from a distance function and a box. Lines of equal x + y give slanted
    // stripes 14 wide in a period of 28: the value is negative, which means inside, while u is
    // between 7 and 21. The 4000 keeps the sum positive, because fmod returns negative results for
    // negative input and the pattern would break.
    const Shape stripes = {[=](float x, float y) {
                               const float u = std::fmod(x + y + 4000.0f, 28.0f);
                               return (std::fabs(u - 14.0f) - 7.0f);
                           },
                           band.box};
    c.fill(intersect(stripes, band), hex(0x212121));
    c.stroke(band, 1.5f, hex(0x37474F));
    // Rivets.
    if (horizontalBar) {
        // Rivets start 20 from one end, are 48 apart and stop before the last 10. A bar from 2 to
        // 200 gets them at 22, 70, 118 and 166.
        for (float x = x0 + 20; x < x1 - 10; x += 48) {
            c.fill(circle(x, y0 + (y1 - y0) * 0.15f + 1, 3.2f), radial(x - 1, y0 + 6, 4, hex(0xECEFF1), hex(0x455A64)));
            c.fill(circle(x, y1 - (y1 - y0) * 0.17f, 3.2f), radial(x - 1, y1 - 12, 4, hex(0xECEFF1), hex(0x455A64)));
        }
    } else {
        for (float y = y0 + 20; y < y1 - 10; y += 48) {
            c.fill(circle(x0 + (x1 - x0) * 0.15f + 1, y, 3.2f), radial(x0 + 6, y - 1, 4, hex(0xECEFF1), hex(0x455A64)));
            c.fill(circle(x1 - (x1 - x0) * 0.17f, y, 3.2f), radial(x1 - 12, y - 1, 4, hex(0xECEFF1), hex(0x455A64)));
        }
    }
}

void drawGift(Canvas& c, const ImageSpec& s, const Font& font)
{
    const float w = fw(c), h = fh(c);
    const Rgba base = hex(s.colour);
    c.fill(roundRect(3, 5, w - 3, h - 1, 18), withAlpha(hex(0x000000), 0.3f));
    c.fill(roundRect(3, 3, w - 3, h - 4, 18), radial(w * 0.35f, h * 0.3f, w, lighten(base, 0.35f), darken(base, 0.2f)));
    c.stroke(roundRect(5, 5, w - 5, h - 6, 16), 3, withAlpha(kWhite, 0.9f));
    // The caption on top and the picture under it, both in the upper three quarters:
    // on the continue prompt the Video button covers the card's lowest quarter.
    const float size = h * 0.36f;
    c.fill(grow(iconShape(s.icon, w * 0.5f, h * 0.56f, size), 2.0f), darken(base, 0.6f));
    drawIcon(c, s.icon, w * 0.5f, h * 0.56f, size, solid(kWhite));
    TextStyle t = buttonTextStyle(base, h * 0.22f);
    t.px = font.fit(s.caption, t, w - 14);
    font.draw(c, s.caption, w * 0.5f, h * 0.23f, t);
}

void drawLogo(Canvas& c, const ImageSpec& s, const Font& font)
{
    const float w = fw(c), h = fh(c);
    // A knife flying across behind the name, and a cut orange at its left.
    Canvas knife(200, 46);
    {
        Canvas blade(200, 46);
        const float cy = 23;
        blade.fill(roundRect(2, cy - 8, 60, cy + 8, 7), vertical(hex(0x8D6E63), hex(0x4E342E), cy - 8, cy + 8));
        blade.fill(roundRect(58, 4, 68, 42, 3), vertical(hex(0xFFE082), hex(0xB8860B), 4, 42));
        blade.fill(polygon({{68, cy - 13}, {160, cy - 13}, {198, cy}, {160, cy + 13}, {68, cy + 13}}),
                   vertical(hex(0xFAFAFA), hex(0x90A4AE), cy - 13, cy + 13));
        blade.stroke(polygon({{68, cy - 13}, {160, cy - 13}, {198, cy}, {160, cy + 13}, {68, cy + 13}}), 2,
                     hex(0x455A64));
        knife = blade;
    }
    // The knife is put in the middle of a canvas as large as the logo before it is turned. Turned
    // on its own small canvas, the enlarged and tilted knife would be cut at the edges. The
    // offsets 100 and 23 are half the knife canvas's sides.
    Canvas tilted(w, h);
    tilted.draw(knife, static_cast<int>(w * 0.5f) - 100, static_cast<int>(h * 0.5f) - 23);
    // Anticlockwise by 12 degrees, so the point at the right rises, and 1.9 times as large, which
    // makes the knife about 380 long.
    c.draw(transformed(tilted, -12.0f, 1.9f), 0, 0, 0.9f);
    const float ox = 40, oy = h * 0.5f - 26;
    c.fill(circle(ox, oy, 30), hex(0xE65100));
    c.fill(circle(ox, oy, 26), hex(0xFFF3E0));
    c.fill(circle(ox, oy, 23), radial(ox, oy, 23, hex(0xFFCC80), hex(0xFB8C00)));
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f * kPi / 180.0f;
        c.fill(capsule({ox, oy}, {ox + std::cos(a) * 22, oy + std::sin(a) * 22}, 1.1f), hex(0xFFF3E0));
    }
    TextStyle t;
    t.px = 92;
    t.top = hex(0xFFF59D);
    t.bottom = hex(s.colour);
    t.outline = hex(0x6D2A00);
    t.outlineWidth = 6;
    t.shadow = withAlpha(hex(0x000000), 0.5f);
    t.shadowDy = 5;
    // The whole style is filled in before the fit, so the font sees the outline and shadow it is
    // going to draw; px 92 is just the starting size.
    t.px = font.fit(s.caption, t, w - 24);
    font.draw(c, s.caption, w * 0.5f + 8, h * 0.5f + 8, t);
}

// ---- Particle textures (white; the descriptions colour them) ----

void drawParticle(Canvas& c, Art art)
{
    // Each texture is laid out from the centre with r as half the shorter side, so it keeps its
    // proportions on any canvas. An art value that is not a particle leaves the canvas untouched.
    const float w = fw(c), h = fh(c), cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f;
    switch (art) {
    case Art::ParticleDot: c.fill(circle(cx, cy, r), radial(cx, cy, r, kWhite, withAlpha(kWhite, 0.0f))); break;
    case Art::ParticleStar:
        c.fill(circle(cx, cy, r), radial(cx, cy, r, withAlpha(kWhite, 0.6f), withAlpha(kWhite, 0.0f)));
        c.fill(star(cx, cy, r * 0.95f, r * 0.22f, 4, 0), kWhite);
        break;
    case Art::ParticleFlame:
        c.fill(flame({cx, cy + r * 0.4f}, {cx, cy - r * 0.95f}, r * 1.1f),
               radial(cx, cy + r * 0.3f, r * 1.1f, kWhite, withAlpha(kWhite, 0.1f)));
        break;
    case Art::ParticleSmoke: {
        // The circles are joined before the one translucent fill, so overlaps do not show as
        // denser spots. The outer ones reach 0.8 r to the left and right.
        Shape puff = circle(cx, cy, r * 0.55f);
        puff = unite(puff, circle(cx - r * 0.35f, cy + r * 0.15f, r * 0.45f));
        puff = unite(puff, circle(cx + r * 0.38f, cy + r * 0.12f, r * 0.42f));
        puff = unite(puff, circle(cx + r * 0.05f, cy - r * 0.35f, r * 0.42f));
        c.fill(puff, radial(cx, cy, r, withAlpha(kWhite, 0.9f), withAlpha(kWhite, 0.25f)));
        break;
    }
    case Art::ParticleDrop:
        c.fill(teardrop({cx, cy + r * 0.2f}, r * 0.55f, r * 0.95f, -90.0f),
               radial(cx - r * 0.2f, cy, r * 1.2f, kWhite, withAlpha(kWhite, 0.7f)));
        break;
    default: break;
    }
}

} // namespace

// Turns and scales about the centre into a canvas of the same size; what leaves the frame is lost.
// It works backwards: for each output pixel it finds the source point and blends the four pixels
// round it. Positive degrees turn clockwise on screen. scale must not be 0, since it is a divisor.
Canvas transformed(const Canvas& src, float degrees, float scale)
{
    const std::vector<unsigned char> px = src.rgba8();
    const int w = src.width(), h = src.height();
    Canvas out(w, h);
    const float t = degrees * kPi / 180.0f, co = std::cos(t), si = std::sin(t);
    const float cx = static_cast<float>(w) * 0.5f, cy = static_cast<float>(h) * 0.5f;
    // Pixels outside the source count as fully transparent, so the blend can read one past the
    // border and picture edges fade out.
    auto sample = [&](int x, int y, int ch) -> float {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0.0f;
        return static_cast<float>(px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                                     static_cast<size_t>(ch)]) /
            255.0f;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The half moves to the pixel's centre, and the half taken off below goes back to
            // index units. Without turning or scaling every pixel maps onto itself. On a canvas 4
            // wide at scale 2, output x 3 gives 2.25, so it takes three quarters of column 2 and
            // one quarter of column 3.
            const float dx = (static_cast<float>(x) + 0.5f - cx) / scale,
                        dy = (static_cast<float>(y) + 0.5f - cy) / scale;
            const float sx = cx + dx * co + dy * si - 0.5f, sy = cy - dx * si + dy * co - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
            float v[4];
            for (int ch = 0; ch < 4; ++ch) {
                // Interpolate premultiplied colour so transparent edges stay clean.
                auto pm = [&](int xx, int yy) {
                    const float a = sample(xx, yy, 3);
                    return ch == 3 ? a : sample(xx, yy, ch) * a;
                };
                v[ch] = (pm(x0, y0) * (1 - fx) + pm(x0 + 1, y0) * fx) * (1 - fy) +
                    (pm(x0, y0 + 1) * (1 - fx) + pm(x0 + 1, y0 + 1) * fx) * fy;
            }
            // The sums hold colour times alpha, so dividing by alpha restores the plain colour;
            // the test avoids a division by zero and leaves empty pixels alone. Halfway between
            // opaque white and an empty pixel, the sums are 0.5 and the result is white at alpha
            // 0.5.
            if (v[3] > 0.0f) {
                const float xf = static_cast<float>(x), yf = static_cast<float>(y);
                out.fill(rect(xf, yf, xf + 1, yf + 1), Rgba{v[0] / v[3], v[1] / v[3], v[2] / v[3], v[3]});
            }
        }
    return out;
}

// Draws one pose of the box. squash scales the height, lidLift raises the lid in design units, and
// tilt turns the finished picture, shadow included. squash must be above 0 because the width is
// divided by its root.
Canvas drawGiftBox(int size, float squash, float lidLift, float tilt)
{
    Canvas flat(size, size);
    // Drawn small and high in its frame: on the level intro the hearts' row lies just
    // under the box, and its shadow must stay clear of the middle heart.
    const float s = static_cast<float>(size) / 170.0f * 0.85f;
    const float cx = static_cast<float>(size) * 0.5f;
    // Dividing by 0.85 undoes the reduction in s, so the floor line depends on the size alone: 122
    // at size 170. The shapes can be made smaller without moving it.
    const float bottom = 122 * s / 0.85f;
    // A flatter box gets wider: squash 0.81 lowers the height to 81 percent and widens it by about
    // 11 percent. The bottom is fixed and the top derived from it, so the box is pressed against
    // the floor.
    const float boxH = 70 * s * squash, boxW = 96 * s / std::sqrt(squash);
    const float top = bottom - boxH;
    const Rgba red = hex(0xE53935), ribbon = hex(0xFFD54F);
    flat.fill(ellipse(cx, bottom + 4 * s, boxW * 0.6f, 8 * s), withAlpha(hex(0x000000), 0.3f));
    flat.fill(roundRect(cx - boxW * 0.5f, top, cx + boxW * 0.5f, bottom, 6 * s),
              vertical(lighten(red, 0.2f), darken(red, 0.25f), top, bottom));
    flat.fill(rect(cx - 9 * s, top, cx + 9 * s, bottom),
              vertical(lighten(ribbon, 0.3f), darken(ribbon, 0.2f), top, bottom));
    // Lid and bow are placed from the body's top less the lift, so the bow travels with the lid.
    // At rest the lid overlaps the body by 2 units, which hides the joint.
    const float lidTop = top - 22 * s - lidLift * s, lidBottom = top + 2 * s - lidLift * s;
    flat.fill(roundRect(cx - boxW * 0.56f, lidTop, cx + boxW * 0.56f, lidBottom, 6 * s),
              vertical(lighten(red, 0.35f), darken(red, 0.1f), lidTop, lidBottom));
    flat.fill(rect(cx - 10 * s, lidTop, cx + 10 * s, lidBottom),
              vertical(lighten(ribbon, 0.4f), ribbon, lidTop, lidBottom));
    const Shape bow = unite(leaf({cx, lidTop + 2 * s}, {cx - 34 * s, lidTop - 22 * s}, 22 * s),
                            leaf({cx, lidTop + 2 * s}, {cx + 34 * s, lidTop - 22 * s}, 22 * s));
    flat.fill(bow, vertical(lighten(ribbon, 0.3f), darken(ribbon, 0.25f), lidTop - 30 * s, lidTop));
    flat.fill(circle(cx, lidTop, 8 * s), darken(ribbon, 0.15f));
    flat.stroke(roundRect(cx - boxW * 0.5f, top, cx + boxW * 0.5f, bottom, 6 * s), 2, darken(red, 0.6f));
    flat.stroke(roundRect(cx - boxW * 0.56f, lidTop, cx + boxW * 0.56f, lidBottom, 6 * s), 2, darken(red, 0.6f));
    // A level box is returned as drawn, without the resampling that transformed would put it
    // through.
    return tilt == 0.0f ? flat : transformed(flat, tilt, 1.0f);
}

// One frame of a ring that spreads and fades, for a progress from 0 to 1. At size 100 the radius
// goes from 10 to 47.5, and is 28.75 at the halfway point.
Canvas drawSparkleRing(int size, float progress)
{
    Canvas c(size, size);
    const float cx = static_cast<float>(size) * 0.5f, cy = cx;
    const float r = cx * (0.2f + 0.75f * progress);
    // Fades slowly at first and then faster: still 0.75 at half way, and 0 at the end, so the last
    // frame is invisible.
    const float fade = 1.0f - progress * progress;
    c.fill(circle(cx, cy, r), radial(cx, cy, r, withAlpha(hex(0xFFFDE7), 0.7f * fade), withAlpha(hex(0xFFD54F), 0.0f)));
    c.fill(ring(cx, cy, r, 3.0f), withAlpha(hex(0xFFE082), fade));
    for (int i = 0; i < 10; ++i) {
        // Ten sparkles 36 degrees apart, which drift 40 degrees round the ring in the course of
        // the effect. The hash values use the sparkle's index and not progress, so each one keeps
        // its relative distance and size from frame to frame instead of jumping about.
        const float a = (static_cast<float>(i) * 36.0f + progress * 40.0f) * kPi / 180.0f;
        const float sr = r * (0.9f + 0.2f * hash01(i, 1, 5));
        const float px = cx + std::cos(a) * sr, py = cy + std::sin(a) * sr;
        const float ss = (7.0f + 6.0f * hash01(i, 2, 5)) * (1.0f - progress * 0.5f);
        c.fill(star(px, py, ss, ss * 0.3f, 4, progress * 90.0f),
               withAlpha(i % 2 ? hex(0xFFF59D) : hex(0xFFFFFF), fade));
    }
    return c;
}

// A new Art value needs a case here, because without a match the canvas is returned with nothing
// painted on it. The spec's width and height must suit the chosen painter, as several of them use
// fixed coordinates.
Canvas drawImage(const ImageSpec& s, const Font& font)
{
    Canvas c(s.w, s.h);
    switch (s.art) {
    case Art::PlayField: drawPlayField(c, s); break;
    case Art::MenuBackdrop: drawMenuBackdrop(c, s); break;
    case Art::ModeBackdrop: drawModeBackdrop(c, s); break;
    case Art::PlainColour: c.fill(rect(0, 0, fw(c), fh(c)), hex(s.colour)); break;
    case Art::FireBackdrop: drawFireBackdrop(c, s); break;
    case Art::NetBackdrop: drawNetBackdrop(c, s); break;
    case Art::WarnVignette: drawWarnVignette(c, s); break;
    case Art::Logo: drawLogo(c, s, font); break;
    case Art::Board: drawBoard(c, s, font); break;
    case Art::HudPanel: drawHudPanel(c, s); break;
    case Art::Sign: drawSign(c, s, font); break;
    case Art::Button: drawButton(c, s, font); break;
    case Art::RoundButton: drawRoundButton(c, s); break;
    case Art::OffMark: drawOffMark(c, s); break;
    case Art::Icon: drawIconBadge(c, s); break;
    case Art::Caption: drawCaption(c, s, font); break;
    case Art::LabelLeft: drawLabelLeft(c, s, font); break;
    case Art::RankCaption: drawRankCaption(c, s, font); break;
    case Art::CutTarget: drawCutTarget(c, s, font); break;
    case Art::Badge: drawBadge(c, s, font); break;
    case Art::Stamp: drawStamp(c, s, font); break;
    case Art::ScoreText: drawScoreText(c, s, font); break;
    case Art::Heart:
        // Limited by both sides: a 50 by 40 picture gives the smaller of 50 and 44, less 4, so a
        // heart of 40.
        heart(c, fw(c) * 0.5f, fh(c) * 0.5f, std::min(fw(c), fh(c) * 1.1f) - 4, hex(s.colour), true);
        break;
    case Art::HeartRow:
        // Here variant is the number of full hearts: 2 fills the first two and leaves the third
        // empty, and 0 leaves them all empty. The centres at x 45, 135 and 225 suit a picture 270
        // wide.
        for (int i = 0; i < 3; ++i)
            heart(c, 45.0f + 90.0f * static_cast<float>(i), fh(c) * 0.5f, 50, hex(s.colour), i < s.variant);
        break;
    case Art::Hand: drawHand(c, s); break;
    case Art::NetBurst: drawNetBurst(c, s); break;
    case Art::RedRing: drawRedRing(c, s); break;
    case Art::Rays: drawRays(c, s); break;
    case Art::Glow: drawGlow(c, s); break;
    case Art::Puff: drawPuff(c, s); break;
    case Art::Blade: drawBlade(c, false); break;
    case Art::FireBlade: drawBlade(c, true); break;
    // The floor bar goes down to the very bottom edge, while the pillar below keeps a margin of 2
    // on every side.
    case Art::BarFloor: steelBar(c, 2, 2, fw(c) - 2, fh(c), true); break;
    case Art::BarPillar: steelBar(c, 2, 2, fw(c) - 2, fh(c) - 2, false); break;
    case Art::Gift: drawGift(c, s, font); break;
    case Art::Transparent: break;
    case Art::ParticleDot:
    case Art::ParticleStar:
    case Art::ParticleFlame:
    case Art::ParticleSmoke:
    case Art::ParticleDrop: drawParticle(c, s.art); break;
    }
    return c;
}

} // namespace zcg
