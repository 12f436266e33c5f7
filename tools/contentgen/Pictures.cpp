// Pictures: every image row goes to its file and/or its atlas; the fruits and
// their halves join the play scene's atlas.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Atlas.h"
#include "tools/contentgen/FruitArt.h"
#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/Parallel.h"
#include "tools/contentgen/Writers.h"

namespace zcg {

void writePictures(Output& out, const Font& font)
{
    // Draw everything first, on all cores; then file and pack in manifest order.
    const std::vector<ImageSpec>& specs = images();
    std::vector<Canvas> pictures(specs.size());
    parallelFor(specs.size(), [&](size_t i) {
        pictures[i] = drawImage(specs[i], font);
        if (specs[i].place == Place::File || specs[i].place == Place::FileAndFruitAtlas)
            out.write(specs[i].name, encodePng(pictures[i]));
    });
    const std::vector<FruitSpec>& kinds = fruits();
    std::vector<Canvas> fruitPictures(kinds.size() * 3);
    parallelFor(fruitPictures.size(), [&](size_t i) {
        const FruitSpec& fruit = kinds[i / 3];
        fruitPictures[i] = i % 3 == 0 ? drawFruit(fruit) : drawFruitHalf(fruit, i % 3 == 1);
    });

    std::vector<AtlasFrame> fruitFrames, logoFrames;
    for (size_t i = 0; i < specs.size(); ++i) {
        if (specs[i].place == Place::FruitAtlas || specs[i].place == Place::FileAndFruitAtlas)
            fruitFrames.push_back({specs[i].name, pictures[i]});
        if (specs[i].place == Place::LogoAtlas)
            logoFrames.push_back({specs[i].name, pictures[i]});
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        fruitFrames.push_back({kinds[i].pic(), fruitPictures[i * 3]});
        fruitFrames.push_back({kinds[i].leftCut(), fruitPictures[i * 3 + 1]});
        fruitFrames.push_back({kinds[i].rightCut(), fruitPictures[i * 3 + 2]});
    }
    writeAtlas(out, "FruitSource.plist", "FruitSource.png", fruitFrames);
    writeAtlas(out, "LOGO.plist", "LOGO.png", logoFrames);
}

} // namespace zcg
