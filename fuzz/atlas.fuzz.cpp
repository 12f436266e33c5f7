// Fuzz target: sprite-frame atlases, loaded by the frame cache from a property list
// beside a small image, as the game loads "FruitSource.plist"; every frame read is
// looked up again and the cache emptied for the next input.
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "fuzz/support/FuzzFolder.h"

#include <stb_image_write.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const std::string& AtlasFolder()
{
    static const std::string folder = [] {
        const std::string made = fuzz::Folder("atlas");
        const unsigned char pixels[8 * 8 * 4] = {255};
        stbi_write_png((made + "atlas.png").c_str(), 8, 8, 4, pixels, 32);
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& folder = AtlasFolder();
    fuzz::WriteFile(folder + "atlas.plist", data, size);
    zen::FileUtils::instance().setSearchPaths({folder});
    zen::FileUtils::instance().purgeCachedEntries();

    zen::SpriteFrameCache& cache = zen::SpriteFrameCache::instance();
    if (cache.addSpriteFramesWithFile("atlas.plist")) {
        for (const char* name : {"a.png", "frame", ""})
            (void)cache.getSpriteFrameByName(name);
    }
    cache.removeSpriteFrames();
    zen::TextureCache::instance().removeAllTextures();
    zen::AutoreleasePool::instance().drain();
    return 0;
}
