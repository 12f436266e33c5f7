// One engine frame under load: 1,000 nodes each moving and spinning forever, plus 500
// live scale sequences on one node, and the draw pass through the null renderer. The
// update's counter `p99_us` is the frame time 99 frames in 100 stay under: a steady
// frame has it close to the mean.
#include "bench/FrameTimes.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zen;

void buildBusyScene(int nodes, int sequences)
{
    Director& director = Director::instance();
    director.reset();
    director.setAnimationInterval(0.016666668f);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    Texture2D* texture = Texture2D::create("fruit", 64, 64);
    for (int i = 0; i < nodes; ++i) {
        Sprite* sprite = Sprite::create();
        sprite->setTexture(texture);
        sprite->setPosition(float(i % 800), float(i % 480));
        scene->addChild(sprite, 1);
        sprite->runAction(Spawn::create({MoveBy::create(1.0e6f, {100, 100}), ScaleTo::create(1.0e6f, 2.0f)}));
        sprite->runAction(RepeatForever::create(RotateBy::create(0.4f, 360)));
    }
    Node* busy = Node::create();
    scene->addChild(busy);
    for (int i = 0; i < sequences; ++i) {
        busy->runAction(Sequence::create({ScaleBy::create(1.0e6f, 1.0f), ScaleBy::create(1.0f, 1.0f)}));
    }
    director.stepFrame();
}

void BM_EngineFrameUpdate(benchmark::State& state)
{
    buildBusyScene(1000, 500);
    zestora_bench::FrameTimes times;
    for (auto _ : state) {
        const auto start = zestora_bench::FrameTimes::Clock::now();
        Director::instance().stepFrame();
        times.add(start, zestora_bench::FrameTimes::Clock::now());
    }
    state.counters["p99_us"] = times.percentile(0.99) * 1000.0;
    Director::instance().reset();
}
BENCHMARK(BM_EngineFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameDraw(benchmark::State& state)
{
    buildBusyScene(1000, 500);
    NullRenderer renderer;
    for (auto _ : state) {
        Director::instance().drawScene(renderer);
    }
    state.counters["quads"] = double(renderer.frameQuadCount());
    Director::instance().reset();
}
BENCHMARK(BM_EngineFrameDraw)->Unit(benchmark::kMicrosecond);

} // namespace
