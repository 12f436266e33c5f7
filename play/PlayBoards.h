// The boards the play layer and its HUD bring in over play, and the way back to the
// mode choice.
//
// The boards and the menus stand above play (they call into the play layer), so play
// names them only through these functions; the application, which stands above them
// all, defines them (app/PlayBoards.cpp). Each makes its board (or scene) anew; null
// only when its creation fails, and the caller then carries on without it.
#pragma once

namespace zen {
class Layer;
class Node;
class Scene;
} // namespace zen

// Level intro with its gift (mode 2, levels 4 to 999, gift video ready).
zen::Layer* CreateBeginLevelLayer();
// Target board; it calls the play layer's StartPlayGame when it leaves.
zen::Layer* CreateTargetShowLayer();
// Pause board; it calls ContinuePlayingGame when it closes.
zen::Layer* CreatePlaySuspendLayer();
// Watch-video continue prompt; it calls ContinueGameStart or LevelFailShow.
zen::Layer* CreateWatchAdLayer();
// Level result board; the HUD's play-over slides it in.
zen::Layer* CreateEndLevelLayer();
// Whether the node is a level result board (one board per ending).
bool IsEndLevelLayer(const zen::Node* node);
// The mode choice scene the Back key returns to.
zen::Scene* CreateModeChooseScene();
