// The boards of the play layer, made in one place so that play/ headers need not
// know the boards. GAP: the mode choice scene is still to be written; see
// BoardGaps.h for what the play layer does meanwhile.
#include "play/BoardGaps.h"

#include "boards/BeginLevelLayer.h"
#include "boards/PlaySuspendLayer.h"
#include "boards/TargetShowLayer.h"
#include "boards/WatchAdLayer.h"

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

zen::Scene* CreateModeChooseScene()
{
    return nullptr; // GAP: ModeChooseLayer::scene()
}
