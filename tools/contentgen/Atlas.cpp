// Shelf packing and atlas property lists (see Atlas.h).
#include "tools/contentgen/Atlas.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace zcg {

namespace {

constexpr int kPadding = 2; // keeps filtering from bleeding neighbours into a frame

std::string rectText(int x, int y, int w, int h)
{
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
        "}}";
}

} // namespace

// Places frames left to right on shelves, tallest first, then draws them into one texture and
// returns the rectangles sorted by name. Names must be unique, since they become the keys of the
// property list; a repeat throws before anything is drawn. An empty list still gives a texture, 4
// high.
PackedAtlas packAtlas(const std::vector<AtlasFrame>& frames, int maxWidth)
{
    std::set<std::string> names;
    int widest = 0;
    for (const AtlasFrame& f : frames) {
        if (!names.insert(f.name).second)
            throw std::runtime_error("frame named twice in one atlas: " + f.name);
        widest = std::max(widest, f.image.width());
    }
    // Widening for the largest frame guarantees that each frame fits on a shelf of its own, so the
    // result can be wider than maxWidth.
    const int width = std::max(maxWidth, widest + 2 * kPadding);

    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Canvas& ia = frames[a].image;
        const Canvas& ib = frames[b].image;
        if (ia.height() != ib.height())
            return ia.height() > ib.height();
        if (ia.width() != ib.width())
            return ia.width() > ib.width();
        // Names are unique, so this last tie-break leaves no equal elements and the layout does
        // not depend on the order in which the frames were passed in.
        return frames[a].name < frames[b].name;
    });

    PackedAtlas atlas;
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        const Canvas& img = frames[i].image;
        // With a width of 64, a 30 wide frame at x = 2 moves x to 34; a second one would need 34 +
        // 30 + 2 = 66, so it opens a new shelf below the tallest frame of this one.
        if (x + img.width() + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        atlas.rects.push_back({frames[i].name, x, y, img.width(), img.height()});
        x += img.width() + kPadding;
        shelf = std::max(shelf, img.height());
    }
    // Rounds the height up to a multiple of 4: 34 becomes 36, while 36 stays.
    const int height = ((y + shelf + kPadding) + 3) / 4 * 4;

    atlas.texture = Canvas(width, height);
    for (size_t k = 0; k < order.size(); ++k)
        atlas.texture.draw(frames[order[k]].image, atlas.rects[k].x, atlas.rects[k].y);
    // This sort has to come after the drawing, which relies on rects[k] belonging to order[k].
    std::sort(atlas.rects.begin(), atlas.rects.end(),
              [](const FrameRect& a, const FrameRect& b) { return a.name < b.name; });
    return atlas;
}

// Packs first, so a repeated name throws before either file is written. Frames are neither trimmed
// nor turned, which is why offset, rotated and sourceSize follow directly from the rectangle.
void writeAtlas(Output& out, const std::string& plistPath, const std::string& texturePath,
                const std::vector<AtlasFrame>& frames)
{
    const PackedAtlas atlas = packAtlas(frames);
    PlistWriter p;
    p.beginDict();
    p.key("frames");
    p.beginDict();
    for (const FrameRect& r : atlas.rects) {
        p.key(r.name);
        p.beginDict();
        p.key("frame");
        p.string(rectText(r.x, r.y, r.w, r.h));
        p.key("offset");
        p.string("{0,0}");
        p.key("rotated");
        p.boolean(false);
        p.key("sourceSize");
        p.string("{" + std::to_string(r.w) + "," + std::to_string(r.h) + "}");
        p.endDict();
    }
    p.endDict();
    p.key("metadata");
    p.beginDict();
    p.key("textureFileName");
    // Only the file name is stored, without the folders of texturePath.
    p.string(std::filesystem::path(texturePath).filename().string());
    p.key("size");
    p.string("{" + std::to_string(atlas.texture.width()) + "," + std::to_string(atlas.texture.height()) + "}");
    p.endDict();
    p.endDict();
    out.write(plistPath, p.finish());
    out.write(texturePath, encodePng(atlas.texture));
}

} // namespace zcg
