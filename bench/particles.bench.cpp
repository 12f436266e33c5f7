// Particle emitters in steady state: the game's juice, fire, fire wall, giant-fruit,
// bow-fire and spark descriptions, each emitting for ever at its own rate with its
// most particles alive, two of each, so a frame holds about as many particles as a
// busy bonus stage. BM_ParticleStep is one frame of motion, BM_ParticleDraw one draw
// through the null renderer.
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Scene.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zen;

const char* const kDescriptions[] = {"Juice_Apple.plist", "Fire.plist",        "Fire_Wall.plist",
                                     "Huge_Peach.plist",  "OverBowFire.plist", "Frame.plist"};

std::size_t buildEmitters()
{
    FileUtils::instance().setSearchPaths({ZESTORA_CONTENT_DIR});
    Director& director = Director::instance();
    director.reset();
    director.setAnimationInterval(0.016666668f);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    std::size_t emitters = 0;
    for (int copy = 0; copy < 2; ++copy) {
        for (const char* file : kDescriptions) {
            ParticleSystem* emitter = ParticleSystem::create(file);
            if (!emitter) {
                continue;
            }
            emitter->setDuration(-1.0f);
            emitter->setPosition(100.0f + 100.0f * float(emitters % 6), 120.0f + 200.0f * float(copy));
            emitter->setRotation(15.0f * float(emitters));
            scene->addChild(emitter);
            ++emitters;
        }
    }
    director.stepSeconds(3.0);
    return emitters;
}

std::size_t liveParticles()
{
    std::size_t count = 0;
    for (Node* child : Director::instance().getRunningScene()->getChildren()) {
        count += static_cast<ParticleSystem*>(child)->getParticleCount();
    }
    return count;
}

void BM_ParticleStep(benchmark::State& state)
{
    if (buildEmitters() != 2 * std::size(kDescriptions)) {
        state.SkipWithError("the content folder lacks particle descriptions");
        return;
    }
    for (auto _ : state) {
        Director::instance().stepFrame();
    }
    state.counters["particles"] = double(liveParticles());
    Director::instance().reset();
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMicrosecond);

void BM_ParticleDraw(benchmark::State& state)
{
    if (buildEmitters() != 2 * std::size(kDescriptions)) {
        state.SkipWithError("the content folder lacks particle descriptions");
        return;
    }
    NullRenderer renderer;
    for (auto _ : state) {
        Director::instance().drawScene(renderer);
    }
    state.counters["quads"] = double(renderer.frameQuadCount());
    Director::instance().reset();
}
BENCHMARK(BM_ParticleDraw)->Unit(benchmark::kMicrosecond);

} // namespace
