// One simulated second of a busy level: 30 fruits in flight, 5 knives, the HUD live.
//
// A level-mode level with a fruit target and a knife budget runs on its own timers
// (producer, flight check every 0.01 s, knives refreshing the HUD counter for every
// fruit they pass). Every 0.2 s the frantic player throws until five knives fly and
// bouncing fruits are topped up to thirty. The level clock is stopped so that the
// level never ends. Time is the CPU time per simulated second (60 frames), with the
// frames drawn through the null renderer (draw:1) or not drawn (draw:0).
#include "core/GameGlobalMgr.h"
#include "core/GameRandom.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/stage/Stage.h"
#include "play/LeaderSprite.h"
#include "play/PlayingGameLayer.h"
#include "play/PlayTimers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

class BusyLayer : public PlayingGameLayer {
public:
    static BusyLayer* create() { return zen::create<BusyLayer>(); }
    // Endless knives and no bombs from the producer: the level must not end here.
    void KeepPlaying()
    {
        stateForTests().m_KnifeNum = 1000000;
        stateForTests().m_BombLimit = 0;
    }
};

constexpr std::size_t kFruits = 30;
constexpr std::size_t kKnives = 5;

struct BusyLevel {
    std::unique_ptr<zen::Stage> stage;
    BusyLayer* layer = nullptr;
    FruitData fruit;

    explicit BusyLevel(bool draw)
    {
        zen::StageOptions options;
        options.drawFrames = draw;
        options.searchPaths = {ZESTORA_CONTENT_DIR};
        options.extraSearchPaths = {ZESTORA_ASSETS_DIR};
        stage = std::make_unique<zen::Stage>(options);
        stage->boot([] { GameGlobalMgr::instance()->LoadGameData(); });
        fruit = GameGlobalMgr::instance()->GetFruitList().at(5);
        // A level 9 that cuts fruits on a knife budget: seeds are tried until one gives it.
        for (unsigned seed = 1; !layer || layer->state().m_TargetType != TargetType::CutFruit ||
             layer->state().m_LimitType != LimitType::Knives;
             ++seed) {
            SeedGameRand(seed);
            GameGlobalMgr::instance()->SetGameMode(GameMode::Levels);
            GameGlobalMgr::instance()->SetCurrentLevel(9);
            zen::Scene* scene = zen::Scene::create();
            layer = BusyLayer::create();
            scene->addChild(layer, 2, kTagPlayLayer);
            zen::Director::instance().replaceScene(scene);
            zen::Director::instance().applyPendingScene();
        }
        stage->stepSeconds(3.4); // the level starts when the target board would leave
        layer->unschedule(PlayTimer::kUpdateTimeFlow);
    }

    void TopUp()
    {
        layer->KeepPlaying();
        while (layer->state().m_FlyingFruits.size() < kFruits)
            layer->SpriteBouceAction(FruitStageInfo{}, fruit);
        const zen::Vec2 launcher = layer->GetLeaderKnife()->getPosition();
        for (int aim = 0; layer->state().m_FlyingKnives.size() < kKnives && aim < 50; ++aim) {
            const zen::Vec2 finger = launcher + zen::Vec2(80.0f, float(aim % 9 - 4) * 20.0f);
            stage->touchDown(finger.x, finger.y);
            stage->touchMove(finger.x, finger.y);
            stage->touchUp(finger.x, finger.y);
        }
    }
};

void BM_BusyLevelOneSecond(benchmark::State& state)
{
    BusyLevel level(state.range(0) != 0);
    for (auto _ : state) {
        for (int slice = 0; slice < 5; ++slice) {
            level.TopUp();
            level.stage->stepFrames(12);
        }
    }
    if (level.layer->state().IsGameOver())
        state.SkipWithError("the level ended during the measurement");
    state.counters["fruits"] = double(level.layer->state().m_FlyingFruits.size());
    state.counters["knives"] = double(level.layer->state().m_FlyingKnives.size());
}
BENCHMARK(BM_BusyLevelOneSecond)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
