// The boards the play layer brings in over itself, made in one place.
//
// Each function makes its board (or scene) anew; null only when its creation fails,
// and the play layer then carries on without it (see each caller).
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
