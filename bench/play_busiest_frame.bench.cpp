// The busiest frames play can make, one frame's update at a time (nothing drawn):
//
// - Level: a level-mode level on a knife budget (the HUD's knife counter refreshing
//   with every throw) showering fruits four at a time, with the net and the fire
//   effects running together and five knives in flight among thirty fruits.
// - Bonus: a bonus stage with knives cutting its giant fruit again and again, each cut
//   bursting into juice.
//
// Each iteration is one frame; the time shown is the mean frame, the counter `p99_ms`
// the frame time 99 frames in 100 stay under and `worst_ms` the slowest single frame
// seen after a warm-up. The clock is stopped so that
// the level never ends.
#include "bench/FrameTimes.h"
#include "core/GameGlobalMgr.h"
#include "core/GameRandom.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/stage/Stage.h"
#include "play/LeaderSprite.h"
#include "play/PlayTags.h"
#include "play/PlayingGameLayer.h"
#include "play/PlayTimers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

class BusiestLayer : public PlayingGameLayer {
public:
    static BusiestLayer* create() { return zen::create<BusiestLayer>(); }
    // Endless knives, no bombs, and the showering pattern.
    void KeepPlaying()
    {
        stateForTests().m_KnifeNum = 1000000;
        stateForTests().m_BombLimit = 0;
        stateForTests().m_PatternIndex = 5;
    }
};

constexpr std::size_t kFruits = 30;
constexpr std::size_t kKnives = 5;
constexpr int kTopUpEvery = 12;

std::unique_ptr<zen::Stage> MakeStage()
{
    zen::StageOptions options;
    options.drawFrames = false;
    options.searchPaths = {ZESTORA_CONTENT_DIR};
    options.extraSearchPaths = {ZESTORA_ASSETS_DIR};
    auto stage = std::make_unique<zen::Stage>(options);
    stage->boot([] { GameGlobalMgr::instance()->LoadGameData(); });
    return stage;
}

BusiestLayer* RunLevel(int level)
{
    GameGlobalMgr::instance()->SetGameMode(GameMode::Levels);
    GameGlobalMgr::instance()->SetCurrentLevel(level);
    GameGlobalMgr::instance()->SetModeLife(3);
    zen::Scene* scene = zen::Scene::create();
    BusiestLayer* layer = BusiestLayer::create();
    scene->addChild(layer, 2, kTagPlayLayer);
    zen::Director::instance().replaceScene(scene);
    zen::Director::instance().applyPendingScene();
    return layer;
}

// Throws from the launcher towards `target` until `knives` are in flight.
void ThrowAt(zen::Stage& stage, const PlayingGameLayer& layer, zen::Vec2 target, std::size_t knives)
{
    const zen::Vec2 launcher = layer.GetLeaderKnife()->getPosition();
    for (int tries = 0; layer.state().m_FlyingKnives.size() < knives && tries < 20; ++tries) {
        stage.touchDown(launcher.x, launcher.y);
        stage.touchMove(target.x, target.y + float(tries % 5 - 2) * 15.0f);
        stage.touchUp(target.x, target.y);
    }
}

// Times each step of one frame. The first frames of a kind load their pictures and
// effect descriptions once and are not counted.
constexpr int kWarmUpFrames = 120;

void StepTimed(zen::Stage& stage, zestora_bench::FrameTimes& times, int frame)
{
    if (frame <= kWarmUpFrames) {
        stage.stepFrames(1);
        return;
    }
    const auto start = Clock::now();
    stage.stepFrames(1);
    times.add(start, Clock::now());
}

void ReportFrameTimes(benchmark::State& state, zestora_bench::FrameTimes& times)
{
    state.counters["p99_ms"] = times.percentile(0.99);
    state.counters["worst_ms"] = times.worst();
}

void BM_BusiestLevelFrame(benchmark::State& state)
{
    auto stage = MakeStage();
    BusiestLayer* layer = nullptr;
    // A level 9 that cuts fruits on a knife budget: seeds are tried until one gives it.
    for (unsigned seed = 1; !layer || layer->state().m_TargetType != TargetType::CutFruit ||
         layer->state().m_LimitType != LimitType::Knives;
         ++seed) {
        SeedGameRand(seed);
        layer = RunLevel(9);
    }
    stage->stepSeconds(3.4); // the level starts when the target board leaves
    layer->unschedule(PlayTimer::kUpdateTimeFlow);
    const FruitData fruit = GameGlobalMgr::instance()->GetFruitList().at(5);
    zestora_bench::FrameTimes times;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kTopUpEvery == 0) {
            layer->KeepPlaying();
            if (!layer->getChildByTag(kTagNetBackdrop))
                layer->CutNetFruitCall({400, 240}, nullptr);
            if (!layer->getChildByTag(kTagFireBackdrop))
                layer->CutFireFruitCall({500, 300}, nullptr);
            while (layer->state().m_FlyingFruits.size() < kFruits)
                layer->SpriteBouceAction(FruitStageInfo{}, fruit);
            ThrowAt(*stage, *layer, {180, 240}, kKnives);
        }
        StepTimed(*stage, times, frame);
    }
    if (layer->state().IsGameOver())
        state.SkipWithError("the level ended during the measurement");
    ReportFrameTimes(state, times);
    state.counters["fruits"] = double(layer->state().m_FlyingFruits.size());
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_BonusStageJuiceFrame(benchmark::State& state)
{
    auto stage = MakeStage();
    SeedGameRand(1);
    BusiestLayer* layer = RunLevel(1001);
    stage->stepSeconds(2.5); // the stage starts on its own timer
    layer->unschedule(PlayTimer::kUpdateTimeFlow);
    zestora_bench::FrameTimes times;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kTopUpEvery == 0) {
            layer->KeepPlaying();
            for (const auto& entry : layer->state().m_FlyingFruits) {
                if (entry.data.Num == kKindGiant) {
                    ThrowAt(*stage, *layer, entry.sprite->getPosition(), kKnives);
                    break;
                }
            }
        }
        StepTimed(*stage, times, frame);
    }
    ReportFrameTimes(state, times);
    state.counters["fruits"] = double(layer->state().m_FlyingFruits.size());
}
BENCHMARK(BM_BonusStageJuiceFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
