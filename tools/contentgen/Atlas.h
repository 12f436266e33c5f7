// Sprite-frame atlases: pictures packed into one texture on shelves (tallest first,
// then by name, so the layout never depends on the order they were drawn in) and
// the property list that names each frame's rectangle. Frames are stored untrimmed
// and unrotated. Depends on Canvas and Output.
#pragma once

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Output.h"

#include <string>
#include <vector>

namespace zcg {

struct AtlasFrame {
    std::string name;
    Canvas image;
};

struct FrameRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct PackedAtlas {
    Canvas texture;
    std::vector<FrameRect> rects; // sorted by name
};

// Throws std::runtime_error on a repeated frame name.
PackedAtlas packAtlas(const std::vector<AtlasFrame>& frames, int maxWidth = 1024);

// Writes plistPath and the texture PNG beside it (texturePath, in the same folder).
void writeAtlas(Output& out, const std::string& plistPath, const std::string& texturePath,
                const std::vector<AtlasFrame>& frames);

} // namespace zcg
