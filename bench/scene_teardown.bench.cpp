// Removing nodes from a big scene. Every node runs an action, as fruits, halves and
// juice do in play, so removal meets the action manager each time.
//
// BM_SceneTeardown/N: remove a layer of N such nodes with clean-up and drain the
// pool, as a scene change does. BM_AddRemoveOneNode/N: among N such nodes, add one
// node with an action and remove it again outside the action pass, as a fruit that
// is cut and dropped does. The per_node counter of the first and the time of the
// second must stay flat as N grows: removal is linear in what is removed.
#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zen;

Scene* startScene()
{
    Director& director = Director::instance();
    director.reset();
    director.setAnimationInterval(0.016666668f);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.stepFrame();
    return scene;
}

Sprite* busySprite(Texture2D* texture, int i)
{
    Sprite* sprite = Sprite::create();
    sprite->setTexture(texture);
    sprite->setPosition(float(i % 800), float(i % 480));
    sprite->runAction(RepeatForever::create(RotateBy::create(0.4f, 360)));
    return sprite;
}

Node* addBusyLayer(Scene* scene, int nodes)
{
    Texture2D* texture = Texture2D::create("fruit", 64, 64);
    Node* layer = Node::create();
    scene->addChild(layer);
    for (int i = 0; i < nodes; ++i) {
        layer->addChild(busySprite(texture, i), i % 7);
    }
    // Put in drawing order, as the first draw does: a scene torn down has been drawn.
    (void)layer->getChildren();
    AutoreleasePool::instance().drain();
    return layer;
}

void BM_SceneTeardown(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    Scene* scene = startScene();
    for (auto _ : state) {
        state.PauseTiming();
        Node* layer = addBusyLayer(scene, nodes);
        state.ResumeTiming();
        layer->removeFromParentAndCleanup(true);
        AutoreleasePool::instance().drain();
    }
    state.counters["per_node"] =
        benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(nodes);
    Director::instance().reset();
}
BENCHMARK(BM_SceneTeardown)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond)->Complexity();

void BM_AddRemoveOneNode(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    Scene* scene = startScene();
    Node* layer = addBusyLayer(scene, nodes);
    Texture2D* texture = Texture2D::create("fruit", 64, 64);
    texture->retain();
    int i = 0;
    for (auto _ : state) {
        Sprite* sprite = busySprite(texture, ++i);
        layer->addChild(sprite, 3);
        sprite->removeFromParentAndCleanup(true);
        AutoreleasePool::instance().drain();
    }
    texture->release();
    state.SetComplexityN(nodes);
    Director::instance().reset();
}
BENCHMARK(BM_AddRemoveOneNode)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
