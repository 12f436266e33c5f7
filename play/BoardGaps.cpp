// The boards of the play layer and the way back to the mode choice, made in one place
// so that play/ headers need not know the boards or the menus.
#include "play/BoardGaps.h"

#include "boards/BeginLevelLayer.h"
#include "boards/PlaySuspendLayer.h"
#include "boards/TargetShowLayer.h"
#include "boards/WatchAdLayer.h"
#include "menus/ModeChooseLayer.h"

zen::Layer* CreateBeginLevelLayer()
{
    return BeginLevelLayer::create();
}

zen::Layer* CreateTargetShowLayer()
{
    return TargetShowLayer::create();
}

zen::Layer* CreatePlaySuspendLayer() { return PlaySuspendLayer::create(); }

zen::Layer* CreateWatchAdLayer()
{
    return WatchAdLayer::create();
}

zen::Scene* CreateModeChooseScene() { return ModeChooseLayer::scene(); }
