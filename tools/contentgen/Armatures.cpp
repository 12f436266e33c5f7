// Skeletal animations: each armature has one movement whose frames are drawn
// here, packed into the armature's frame list, and named in its .ExportJson.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/ArtKit.h"
#include "tools/contentgen/Atlas.h"
#include "tools/contentgen/FruitArt.h"
#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/Parallel.h"
#include "tools/contentgen/Writers.h"

#include <cmath>
#include <filesystem>

namespace zcg {

namespace {

// Returns a reference into the list that fruits() yields, falling back to its first entry when no
// num is 14. The list must hold at least one fruit, since front() on an empty one is undefined.
const FruitSpec& giantFruit()
{
    for (const FruitSpec& f : fruits())
        if (f.num == 14)
            return f;
    return fruits().front();
}

// Skips transformed() when there is nothing to turn or scale, so a resting frame keeps its exact
// pixels instead of being resampled.
Canvas centred(const Canvas& picture, int size, float degrees, float scale, float opacity = 1.0f)
{
    Canvas c(size, size);
    c.draw(picture, (size - picture.width()) / 2, (size - picture.height()) / 2, opacity);
    return degrees == 0.0f && scale == 1.0f ? c : transformed(c, degrees, scale);
}

// The padding matters because transformed() keeps the canvas size and paste() turns the result
// later. A square's diagonal is 1.42 times its side, so 1.5 leaves room for any angle: a 100 by 80
// picture gets a 150 square.
Canvas scaledCopy(const Canvas& src, float scale)
{
    const int side = static_cast<int>(std::ceil(std::max(src.width(), src.height()) * 1.5f));
    Canvas padded(side, side);
    padded.draw(src, (side - src.width()) / 2, (side - src.height()) / 2);
    return transformed(padded, 0.0f, scale);
}

// src drawn turned by degrees with its centre at (x, y).
void paste(Canvas& dst, const Canvas& src, float x, float y, float degrees, float opacity)
{
    // transformed() turns about the canvas centre and keeps the size, so taking off half of it
    // below lands that centre on (x, y).
    const Canvas turned = transformed(src, degrees, 1.0f);
    dst.draw(turned, static_cast<int>(std::lround(x - turned.width() * 0.5f)),
             static_cast<int>(std::lround(y - turned.height() * 0.5f)), std::max(0.0f, opacity));
}

// Frames 0 to 2 show the whole fruit and later ones the burst. The timing is built for six frames:
// t is 1/3, 2/3 and 1 for frames 3, 4 and 5.
Canvas peachFrame(int i, int size)
{
    const FruitSpec& peach = giantFruit();
    if (i < 3) { // swelling and shaking
        const float scales[3] = {1.0f, 1.08f, 1.16f};
        const float turns[3] = {0.0f, -4.0f, 4.0f};
        Canvas c = centred(drawFruit(peach), size, turns[i], scales[i]);
        if (i == 2)
            c.fill(circle(size * 0.5f, size * 0.5f, size * 0.5f),
                   radial(size * 0.5f, size * 0.5f, size * 0.5f, withAlpha(hex(0xFFFFFF), 0.35f),
                          withAlpha(hex(0xFFFFFF), 0.0f)));
        return c;
    }
    // Bursting: the halves fly apart, turning, in a splash of juice.
    const float t = static_cast<float>(i - 2) / 3.0f; // 1/3 .. 1
    Canvas c(size, size);
    const float cx = size * 0.5f, cy = size * 0.5f;
    const Rgba juice = hex(peach.juice);
    // Stays at 1 until t passes 0.5, then falls to 0.77 in frame 4 and 0.3 in frame 5. A seventh
    // frame would push it below 0, which the clamps here and in paste() turn into invisible.
    const float fade = 1.0f - std::max(0.0f, t - 0.5f) * 1.4f;
    c.fill(star(cx, cy, size * 0.5f * (0.45f + t * 0.5f), size * 0.16f, 12, t * 30.0f),
           withAlpha(lighten(juice, 0.4f), 0.7f * (1.0f - t * 0.7f)));
    const float spread = 6.0f + size * 0.14f * t;
    const Canvas halves[2] = {scaledCopy(drawFruitHalf(peach, true), 0.72f),
                              scaledCopy(drawFruitHalf(peach, false), 0.72f)};
    for (int side = 0; side < 2; ++side) {
        // Must use the same 0.72 as the scaledCopy() calls above, or the gap between the halves no
        // longer matches spread.
        const float halfWidth = static_cast<float>(peach.w / 2) * 0.72f;
        const float hx = side == 0 ? cx - spread - halfWidth * 0.5f : cx + spread + halfWidth * 0.5f;
        paste(c, halves[side], hx, cy + spread * 0.4f, side == 0 ? -30.0f * t : 30.0f * t, fade);
    }
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * (360.0f / 16.0f) * kPi / 180.0f;
        // The hash takes the frame number too, so a droplet's distance is drawn afresh in each
        // frame on top of the steady growth with t.
        const float r = size * (0.16f + 0.3f * t) * (0.8f + 0.4f * hash01(k, i, 3));
        c.fill(circle(cx + std::cos(a) * r, cy + std::sin(a) * r, 6.0f * (1.3f - t * 0.7f)),
               withAlpha(juice, std::max(0.0f, fade)));
    }
    return c;
}

// The three tables are read in step, one column per frame. Columns 0 and 5 hold the same resting
// pose, so a repeat starts without a jump, and i % 6 wraps longer movements.
Canvas giftFrame(int i, int size)
{
    const float squash[6] = {1.0f, 0.9f, 1.08f, 1.0f, 0.96f, 1.0f};
    const float lid[6] = {0.0f, 0.0f, 10.0f, 16.0f, 6.0f, 0.0f};
    const float tilt[6] = {0.0f, -5.0f, 0.0f, 5.0f, 0.0f, 0.0f};
    return drawGiftBox(size, squash[i % 6], lid[i % 6], tilt[i % 6]);
}

Canvas frameOf(const ArmatureSpec& a, int i)
{
    switch (a.motion) {
    case Motion::PeachBurst: return peachFrame(i, a.size);
    case Motion::GiftWobble: return giftFrame(i, a.size);
    case Motion::PrizeSparkle:
        // Maps the first frame to 0 and the last to 1, so six frames step by 0.2. The max() keeps
        // a single-frame armature from dividing by zero.
        return drawSparkleRing(a.size, static_cast<float>(i) / static_cast<float>(std::max(1, a.frames - 1)));
    }
    return Canvas(a.size, a.size);
}

// Both the atlas entries and the JSON frame list take their names from here, so the two agree as
// long as neither builds a name by itself.
std::string frameName(const ArmatureSpec& a, int i)
{
    return a.armature + "_" + a.movement + "_" + std::to_string(i) + ".png";
}

} // namespace

void writeArmatures(Output& out)
{
    for (const ArmatureSpec& a : armatures()) {
        // Sized before the parallel loop so that each task writes only its own slot: no lock is
        // needed and the frames stay in order whichever task ends first.
        std::vector<AtlasFrame> frames(static_cast<size_t>(a.frames));
        parallelFor(frames.size(), [&](size_t i) {
            frames[i] = {frameName(a, static_cast<int>(i)), frameOf(a, static_cast<int>(i))};
        });
        const std::string folder = std::filesystem::path(a.file).parent_path().string();
        // For a file "anim/p.ExportJson" with armature "p" this gives "anim/p0", and so
        // "anim/p0.plist" and "anim/p0.png" beside the JSON.
        const std::string stem = folder + "/" + a.armature + "0";
        writeAtlas(out, stem + ".plist", stem + ".png", frames);

        // The text is joined without escaping, so armature and movement names must hold no quotes
        // or backslashes.
        std::string json = "{\n  \"format\": \"zestora-armature\",\n  \"version\": 1,\n  \"armatures\": [\n    {\n";
        json += "      \"name\": \"" + a.armature + "\",\n      \"movements\": [\n";
        json += "        { \"name\": \"" + a.movement + "\", \"duration\": " + realText(a.duration) +
            ", \"loop\": " + (a.loop ? "true" : "false") + ",\n          \"frames\": [";
        for (int i = 0; i < a.frames; ++i)
            json += (i ? ", \"" : "\"") + frameName(a, i) + "\"";
        json += "] }\n      ]\n    }\n  ]\n}\n";
        out.write(a.file, json);
    }
}

} // namespace zcg
