// Pictures of the fruit kinds: the whole fruit, and its left and right halves as
// cut through the middle (rind, rim and flesh with the kind's seeds or segments),
// each half exactly half the fruit's width so the two fit together again.
// Depends on Canvas, ArtKit and the fruit rows of the manifest.
#pragma once

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Manifest.h"

namespace zcg {

Canvas drawFruit(const FruitSpec& fruit);
Canvas drawFruitHalf(const FruitSpec& fruit, bool left);

} // namespace zcg
