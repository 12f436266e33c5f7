// The boards of the play layer and the way back to the mode choice. GAP: the boards
// here are still to be written; see BoardGaps.h for what the play layer does meanwhile.
#include "play/BoardGaps.h"

#include "boards/PlaySuspendLayer.h"
#include "menus/ModeChooseLayer.h"
#include "play/PlayingGameLayer.h"
#include "play/PlayTimers.h"

namespace {

// The target board slides in (0.7 s), rests until 2.2 s after it was made, and leaves
// in 0.5 s: the level starts 2.7 s after the board was created.
constexpr float kTargetBoardLifetime = 2.7f;

} // namespace

zen::Layer* CreateBeginLevelLayer()
{
    return nullptr; // GAP: BeginLevelLayer
}

zen::Layer* CreateTargetShowLayer(PlayingGameLayer& play)
{
    // GAP: TargetShowLayer. So that a level-mode level can be played meanwhile, the
    // level starts when the board would have left.
    play.scheduleOnce([&play](float) { play.StartPlayGame(); }, kTargetBoardLifetime, PlayTimer::kTargetBoardGap);
    return nullptr;
}

zen::Layer* CreatePlaySuspendLayer() { return PlaySuspendLayer::create(); }

zen::Layer* CreateWatchAdLayer()
{
    return nullptr; // GAP: WatchAdLayer
}

zen::Scene* CreateModeChooseScene() { return ModeChooseLayer::scene(); }
