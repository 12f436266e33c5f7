// The boards the play layer and its HUD bring in over play, and the way back to the
// mode choice.
//
// The boards and the menus stand above play (they call into the play layer), so play
// may neither include nor link them: it holds a table of factories that the application,
// which stands above them all, fills at start-up (app/PlayBoards.h). A program or test
// that builds play without the application installs the factories it needs.
//
// Each function makes its board (or scene) anew; null when its creation fails or no
// factory is installed, and the caller then carries on without it.
#pragma once

namespace zen {
class Layer;
class Node;
class Scene;
} // namespace zen

// The factories behind the functions below; an empty entry makes nothing.
struct PlayBoardFactories {
    zen::Layer* (*beginLevel)() = nullptr;
    zen::Layer* (*targetShow)() = nullptr;
    zen::Layer* (*playSuspend)() = nullptr;
    zen::Layer* (*watchAd)() = nullptr;
    zen::Layer* (*endLevel)() = nullptr;
    bool (*isEndLevel)(const zen::Node* node) = nullptr;
    zen::Scene* (*modeChoose)() = nullptr;
};

// Replaces the whole table (a default-made one empties it).
void InstallPlayBoardFactories(const PlayBoardFactories& factories);
const PlayBoardFactories& InstalledPlayBoardFactories();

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
