// The boards of the play layer and the way back to the mode choice, made here, above
// play, boards and menus, so that play and the HUD need not know the boards or menus.
#include "play/PlayBoards.h"

#include "boards/BeginLevelLayer.h"
#include "boards/EndLevelLayer.h"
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

zen::Layer* CreatePlaySuspendLayer()
{
    return PlaySuspendLayer::create();
}

zen::Layer* CreateWatchAdLayer()
{
    return WatchAdLayer::create();
}

zen::Layer* CreateEndLevelLayer()
{
    return EndLevelLayer::create();
}

bool IsEndLevelLayer(const zen::Node* node)
{
    return dynamic_cast<const EndLevelLayer*>(node) != nullptr;
}

zen::Scene* CreateModeChooseScene()
{
    return ModeChooseLayer::scene();
}
