// What the pause tests share: a play scene in a game stage with its pause button
// pressed for real, and the board's buttons found where the player sees them.
#pragma once

#include "boards/PlaySuspendLayer.h"
#include "support/GameStage.h"

#include "core/GameGlobalMgr.h"
#include "play/PlayingGameLayer.h"

#include <memory>

namespace pause_test {

// Where the player presses (design points, the board at rest).
constexpr zen::Vec2 kPauseButton{35.0f, 44.0f};
constexpr zen::Vec2 kResume{590.0f, 370.0f};
constexpr zen::Vec2 kReplay{540.0f, 194.0f};
constexpr zen::Vec2 kReturn{445.0f, 194.0f};
constexpr zen::Vec2 kMusicSwitch{260.0f, 194.0f};
constexpr zen::Vec2 kEffectsSwitch{350.0f, 194.0f};

// The level-mode pause button works once the level has started: the target board
// comes 0.6 s after the scene and lets the level start 2.7 s later.
constexpr double kLevelModeStart = 3.5;

inline void Tap(GameStage& stage, zen::Vec2 at)
{
    stage.stage().tap(at.x, at.y);
}

inline PlaySuspendLayer* Board(const PlayingGameLayer* play)
{
    return play ? dynamic_cast<PlaySuspendLayer*>(play->getChildByTag(kTagFrontBoard)) : nullptr;
}

} // namespace pause_test
