/*
 * Keeps one table of creation functions for the whole program and forwards each request to its
 * entry at the moment of the call, so a newly installed table affects only later calls.
 */
#include "play/PlayBoards.h"

namespace {

// Constant-initialised, so a factory installed from a static initialiser is never
// overwritten by this one's own initialisation.
constinit PlayBoardFactories g_Factories;

template <typename Result>
Result* Make(Result* (*factory)())
{
    return factory ? factory() : nullptr;
}

} // namespace

void InstallPlayBoardFactories(const PlayBoardFactories& factories)
{
    g_Factories = factories;
}

// Refers to the live table: a caller that wants to restore it later must copy it before installing
// another.
const PlayBoardFactories& InstalledPlayBoardFactories()
{
    return g_Factories;
}

zen::Layer* CreateBeginLevelLayer()
{
    return Make(g_Factories.beginLevel);
}

zen::Layer* CreateTargetShowLayer()
{
    return Make(g_Factories.targetShow);
}

zen::Layer* CreatePlaySuspendLayer()
{
    return Make(g_Factories.playSuspend);
}

zen::Layer* CreateWatchAdLayer()
{
    return Make(g_Factories.watchAd);
}

zen::Layer* CreateEndLevelLayer()
{
    return Make(g_Factories.endLevel);
}

// Without an installed check, no node counts as a result board.
bool IsEndLevelLayer(const zen::Node* node)
{
    return g_Factories.isEndLevel && g_Factories.isEndLevel(node);
}

zen::Scene* CreateModeChooseScene()
{
    return Make(g_Factories.modeChoose);
}
