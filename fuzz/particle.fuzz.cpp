// Fuzz target: particle descriptions, read and then run. The input is written as a
// description file beside a small particle image, made into an emitter, and stepped
// and drawn for two seconds, so that extreme values reach the simulation too.
// libFuzzer style; built only with the fuzz option (clang, -fsanitize=fuzzer).
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/node/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ParticleDescription.h"

#include <stb_image_write.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string folder()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/zestora-particle-fuzz-XXXXXX";
        if (!::mkdtemp(pattern))
            std::abort();
        std::string made = std::string(pattern) + "/";
        const unsigned char white[4 * 4 * 4] = {255};
        stbi_write_png((made + "dot.png").c_str(), 4, 4, 4, white, 16);
        zen::FileUtils::instance().setSearchPaths({made});
        return made;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto root = zen::parsePropertyList(reinterpret_cast<const char*>(data), size);
    if (!root || !zen::ParticleDescription::fromPlist(*root)) {
        return 0;
    }
    const std::string file = folder() + "p.plist";
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    zen::ParticleDescriptionCache::instance().removeAll();
    zen::RefPtr<zen::ParticleSystem> emitter = zen::ParticleSystem::create("p.plist");
    if (emitter) {
        zen::NullRenderer renderer;
        for (int frame = 0; frame < 120; ++frame) {
            emitter->update(1.0f / 60.0f);
            emitter->draw(renderer, {}, 255);
        }
    }
    zen::AutoreleasePool::instance().drain();
    return 0;
}
