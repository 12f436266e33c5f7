// The knife flight check alone: one tick with 100 fruits in flight and 20 knives.
//
// The knives stand below the fruits, out of their reach, so every tick scans every
// fruit for every knife (with the HUD's knife counter brought up to date after the
// fruits it passed) and nothing is cut: the state stays the same from tick to tick.
// Time is the CPU time of one FlyingCheckSchedule call.
#include "core/GameGlobalMgr.h"
#include "core/GameRandom.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/stage/Stage.h"
#include "play/PlayingGameLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

class FlightLayer : public PlayingGameLayer {
public:
    static FlightLayer* create() { return zen::create<FlightLayer>(); }

    void Place(int fruits, int knives)
    {
        unscheduleAllCallbacks();
        stateForTests().m_TargetType = TargetType::CutFruit;
        stateForTests().m_LimitType = LimitType::Knives;
        stateForTests().m_KnifeNum = 10;
        const FruitData data = GameGlobalMgr::instance()->GetFruitList().at(3);
        for (int i = 0; i < fruits; ++i) {
            zen::Sprite* fruit = zen::Sprite::createWithSpriteFrameName(data.Pic);
            fruit->setPosition(100.0f + float(i % 10) * 70.0f, 250.0f + float(i / 10) * 20.0f);
            addChild(fruit, 1);
            stateForTests().m_FlyingFruits.insert(fruit, data);
        }
        for (int i = 0; i < knives; ++i) {
            zen::Sprite* knife = zen::Sprite::createWithSpriteFrameName("feidao1.png");
            knife->setPosition(100.0f + float(i) * 30.0f, 120.0f);
            addChild(knife, 1);
            FlyingKnife record;
            record.m_Node = knife;
            stateForTests().m_FlyingKnives.push_back(record);
        }
    }
};

void BM_FlightCheckTick(benchmark::State& state)
{
    zen::StageOptions options;
    options.searchPaths = {ZESTORA_CONTENT_DIR};
    options.extraSearchPaths = {ZESTORA_ASSETS_DIR};
    zen::Stage stage(options);
    stage.boot([] { GameGlobalMgr::instance()->LoadGameData(); });
    SeedGameRand(1);
    GameGlobalMgr::instance()->SetGameMode(GameMode::Levels);
    GameGlobalMgr::instance()->SetCurrentLevel(9);
    zen::Scene* scene = zen::Scene::create();
    FlightLayer* layer = FlightLayer::create();
    scene->addChild(layer, 2, kTagPlayLayer);
    zen::Director::instance().replaceScene(scene);
    zen::Director::instance().applyPendingScene();
    layer->Place(int(state.range(0)), int(state.range(1)));

    for (auto _ : state)
        layer->FlyingCheckSchedule(0.0f);
    state.counters["fruits"] = double(layer->state().m_FlyingFruits.size());
    state.counters["knives"] = double(layer->state().m_FlyingKnives.size());
    GameGlobalMgr::instance()->ResetToUnloadedState();
}
BENCHMARK(BM_FlightCheckTick)->Args({100, 20})->Args({30, 5})->Unit(benchmark::kMicrosecond);

} // namespace
