// A load that the caches already hold: a sprite's picture, a juice description, a
// font, as the game asks for them again for every fruit, splash and label. The time
// is what the cache's look-up of the name costs, three search paths deep (the
// content folder last, as a desktop run with a content override has it).
#include "engine/io/FileUtils.h"
#include "engine/resources/BitmapFont.h"
#include "engine/resources/ParticleDescription.h"
#include "engine/resources/TextureCache.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zen;

void BM_CachedLoad(benchmark::State& state)
{
    FileUtils::instance().setSearchPaths({"/nonexistent/a", "/nonexistent/b", ZESTORA_CONTENT_DIR});
    const bool loaded = TextureCache::instance().addImage("ptc_drop.png") &&
        ParticleDescriptionCache::instance().descriptionForFile("Juice_Apple.plist").description &&
        BitmapFontCache::instance().fontForFile("Num.fnt");
    if (!loaded) {
        state.SkipWithError("the content folder lacks the files");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextureCache::instance().addImage("ptc_drop.png"));
        benchmark::DoNotOptimize(ParticleDescriptionCache::instance().descriptionForFile("Juice_Apple.plist"));
        benchmark::DoNotOptimize(BitmapFontCache::instance().fontForFile("Num.fnt"));
    }
    TextureCache::instance().removeAllTextures();
}
BENCHMARK(BM_CachedLoad)->Unit(benchmark::kNanosecond);

} // namespace
