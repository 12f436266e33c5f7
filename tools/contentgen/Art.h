// Pictures of the interface and effects: backdrops, boards, buttons, icons,
// captions, hearts, knives, barricades and particle textures, each drawn by a
// small function chosen by the picture's manifest row. Depends on Canvas, Text,
// ArtKit and the manifest.
#pragma once

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/Text.h"

namespace zcg {

Canvas drawImage(const ImageSpec& item, const Font& font);

// Pieces the skeletal animations reuse.
Canvas drawGiftBox(int size, float squash, float lidLift, float tilt);
Canvas drawSparkleRing(int size, float progress);

// The picture turned by degrees (clockwise) and scaled about its centre, sampled
// bilinearly into a canvas of the same size.
Canvas transformed(const Canvas& src, float degrees, float scale);

} // namespace zcg
