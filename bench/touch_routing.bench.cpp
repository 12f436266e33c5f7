// What a tap costs, and what the knives it leaves behind cost later frames. A tap
// without a move parks a knife sprite on the play layer until the scene ends, so a
// long level piles them up: the cost of one tap and of one idle frame must stay the
// same after 1,000, 4,000 and 16,000 of them.
//
// - Tap: one tap (down and up at the same point) and the frame after it.
// - IdleFrame: one frame's update with nothing touched.
//
// The level's clock is stopped and its knife budget endless, so the level never ends.
#include "core/GameGlobalMgr.h"
#include "core/GameRandom.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/stage/Stage.h"
#include "play/PlayTags.h"
#include "play/PlayTimers.h"
#include "play/PlayingGameLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

class TappedLayer : public PlayingGameLayer {
public:
    static TappedLayer* create() { return zen::create<TappedLayer>(); }
    void KeepPlaying() { stateForTests().m_KnifeNum = 1000000; }
};

constexpr zen::Vec2 kTapAt{400.0f, 240.0f};

struct TappedLevel {
    std::unique_ptr<zen::Stage> stage;
    TappedLayer* layer = nullptr;
};

TappedLevel MakeLevel()
{
    zen::StageOptions options;
    options.drawFrames = false;
    options.searchPaths = {ZESTORA_CONTENT_DIR};
    options.extraSearchPaths = {ZESTORA_ASSETS_DIR};
    TappedLevel level{std::make_unique<zen::Stage>(options)};
    level.stage->boot([] { GameGlobalMgr::instance()->LoadGameData(); });
    SeedGameRand(1);
    GameGlobalMgr::instance()->SetGameMode(GameMode::Levels);
    GameGlobalMgr::instance()->SetCurrentLevel(3);
    GameGlobalMgr::instance()->SetModeLife(3);
    zen::Scene* scene = zen::Scene::create();
    level.layer = TappedLayer::create();
    scene->addChild(level.layer, 2, kTagPlayLayer);
    zen::Director::instance().replaceScene(scene);
    zen::Director::instance().applyPendingScene();
    level.stage->stepSeconds(3.4); // the level starts when the target board leaves
    level.layer->unschedule(PlayTimer::kUpdateTimeFlow);
    return level;
}

void Tap(TappedLevel& level)
{
    level.layer->KeepPlaying();
    level.stage->touchDown(kTapAt.x, kTapAt.y);
    level.stage->touchUp(kTapAt.x, kTapAt.y);
    level.stage->stepFrames(1);
}

TappedLevel TappedTimes(int taps)
{
    TappedLevel level = MakeLevel();
    for (int i = 0; i < taps; ++i)
        Tap(level);
    return level;
}

void BM_Tap(benchmark::State& state)
{
    TappedLevel level = TappedTimes(int(state.range(0)));
    for (auto _ : state)
        Tap(level);
    state.counters["children"] = double(level.layer->getChildrenCount());
}
BENCHMARK(BM_Tap)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_IdleFrame(benchmark::State& state)
{
    TappedLevel level = TappedTimes(int(state.range(0)));
    for (auto _ : state)
        level.stage->stepFrames(1);
    state.counters["children"] = double(level.layer->getChildrenCount());
}
BENCHMARK(BM_IdleFrame)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
