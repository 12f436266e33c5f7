// Loading the whole content folder: every atlas, bitmap font, particle description
// and armature file, as the game's scenes would load them, from empty caches. The
// target is 50 ms for all of it headless (a scene change must not stall for long).
//
// The second argument keeps pixels: the desktop decodes every image to RGBA, where
// headless runs read only the image headers; 2 decodes them ahead on worker threads,
// as a window's start-up does. That figure is reported for the
// desktop's start-up; it is bound by PNG decoding, not by the readers here.
//
// The folder is ZESTORA_BENCH_CONTENT when set, else the build's content folder.
// Files are found by walking the folder and classified by extension and content:
// .fnt fonts; .ExportJson armatures (with <name>0.plist / <name>0.png beside them);
// .plist atlases (a "frames" dict) or particle descriptions ("emissionRate" and
// "maxParticles"); anything else is not loaded here. A file that does not load is
// reported as an error: the content and the engine disagree.
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/node/ParticleSystem.h"
#include "engine/resources/BitmapFont.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/stage/Stage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ArmatureFiles {
    std::string image, plist, config;
};

struct ContentSet {
    std::vector<std::string> atlases, fonts, particles;
    std::vector<ArmatureFiles> armatures;
    std::vector<std::string> images;
};

std::string contentRoot()
{
    if (const char* folder = std::getenv("ZESTORA_BENCH_CONTENT"); folder && *folder) {
        return folder;
    }
    return ZESTORA_CONTENT_DIR;
}

std::string withoutExtension(const std::string& name)
{
    return name.substr(0, name.rfind('.'));
}

// Names relative to the root, sorted, so every run loads in the same order.
ContentSet scan(const fs::path& root)
{
    ContentSet set;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            names.push_back(fs::relative(it->path(), root, error).generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    std::set<std::string> armatureAtlases;
    for (const std::string& name : names) {
        if (name.ends_with(".ExportJson")) {
            std::string stem = withoutExtension(name);
            set.armatures.push_back({stem + "0.png", stem + "0.plist", name});
            armatureAtlases.insert(stem + "0.plist");
        }
    }
    for (const std::string& name : names) {
        if (name.ends_with(".png")) {
            set.images.push_back(name);
        }
        if (name.ends_with(".fnt")) {
            set.fonts.push_back(name);
        } else if (name.ends_with(".plist") && !armatureAtlases.count(name)) {
            auto dict = zen::dictionaryFromFile((root / name).string());
            if (!dict) {
                continue;
            }
            if (dict->find("frames")) {
                set.atlases.push_back(name);
            } else if (dict->find("emissionRate") && dict->find("maxParticles")) {
                set.particles.push_back(name);
            }
        }
    }
    return set;
}

enum Kind { kAll, kAtlases, kFonts, kParticles, kArmatures };

// Loads what `kind` asks for, as the game's scenes would; returns how many files.
std::size_t LoadSet(Kind kind, const ContentSet& set, std::string& failed)
{
    auto want = [kind](Kind k) { return kind == kAll || kind == k; };
    std::size_t loaded = 0;
    // Atlases first: particles may take their picture from a frame.
    if (want(kAtlases) || want(kParticles)) {
        for (const std::string& name : set.atlases) {
            if (!zen::SpriteFrameCache::instance().addSpriteFramesWithFile(name)) {
                failed = name;
            }
            loaded += want(kAtlases);
        }
    }
    if (want(kFonts)) {
        for (const std::string& name : set.fonts) {
            if (!zen::BitmapFontCache::instance().fontForFile(name)) {
                failed = name;
            }
            ++loaded;
        }
    }
    if (want(kParticles)) {
        for (const std::string& name : set.particles) {
            zen::ParticleSystem* particle = zen::ParticleSystem::create(name);
            benchmark::DoNotOptimize(particle);
            if (!particle) {
                failed = name;
            }
            ++loaded;
        }
    }
    if (want(kArmatures)) {
        for (const ArmatureFiles& a : set.armatures) {
            if (!zen::ArmatureDataManager::instance().addArmatureFileInfo(a.image, a.plist, a.config)) {
                failed = a.config;
            }
            ++loaded;
        }
    }
    return loaded;
}

void BM_LoadContent(benchmark::State& state)
{
    const auto kind = static_cast<Kind>(state.range(0));
    zen::TextureCache::instance().setKeepPixels(state.range(1) != 0);
    const std::string root = contentRoot();
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        state.SkipWithError(("no content folder at " + root).c_str());
        return;
    }
    auto& files = zen::FileUtils::instance();
    files.setSearchPaths({root});
    const ContentSet set = scan(root);
    if (set.atlases.empty() && set.fonts.empty() && set.particles.empty() && set.armatures.empty()) {
        state.SkipWithError(("nothing to load in " + root).c_str());
        return;
    }
    std::string failed;
    std::size_t loaded = 0;
    for (auto _ : state) {
        zen::purgeResourceCaches();
        if (state.range(1) == 2) {
            zen::TextureCache::instance().decodeAhead(set.images);
        }
        loaded = LoadSet(kind, set, failed);
        zen::AutoreleasePool::instance().drain(); // the particle nodes
    }
    zen::purgeResourceCaches();
    zen::TextureCache::instance().setKeepPixels(false);
    if (!failed.empty()) {
        state.SkipWithError(("did not load: " + failed).c_str());
    }
    state.counters["files"] = double(loaded);
}

BENCHMARK(BM_LoadContent)
    ->ArgNames({"kind", "pixels"})
    ->Args({kAll, 0})
    ->Args({kAtlases, 0})
    ->Args({kFonts, 0})
    ->Args({kParticles, 0})
    ->Args({kArmatures, 0})
    ->Args({kAll, 1})
    ->Args({kAll, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
