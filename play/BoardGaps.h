// The boards the play layer brings in over itself, made in one place.
//
// GAP: the pause board and the mode choice scene are not written yet. Until each
// lands, its function below answers null and the play layer carries on as it does
// without it (see each function). When one lands, its function becomes
// `return Board::create();`.
#pragma once

namespace zen {
class Layer;
class Scene;
}

// Level intro with its gift (mode 2, levels 4 to 999, gift video ready).
zen::Layer* CreateBeginLevelLayer();
// Target board; it calls the play layer's StartPlayGame when it leaves.
zen::Layer* CreateTargetShowLayer();
// Pause board; it calls ContinuePlayingGame when it closes.
zen::Layer* CreatePlaySuspendLayer();
// Watch-video continue prompt; it calls ContinueGameStart or LevelFailShow.
zen::Layer* CreateWatchAdLayer();
// The mode choice scene the Back key returns to.
zen::Scene* CreateModeChooseScene();
