// The boards of the play layer and the way back to the mode choice, made here, above
// play, boards and menus, so that play and the HUD need not know the boards or menus.
#include "app/PlayBoards.h"

#include "boards/BeginLevelLayer.h"
#include "boards/EndLevelLayer.h"
#include "boards/PlaySuspendLayer.h"
#include "boards/TargetShowLayer.h"
#include "boards/WatchAdLayer.h"
#include "menus/ModeChooseLayer.h"
#include "play/PlayBoards.h"

namespace {

bool IsEndLevelBoard(const zen::Node* node)
{
    return dynamic_cast<const EndLevelLayer*>(node) != nullptr;
}

} // namespace

PlayBoardFactories GamePlayBoardFactories()
{
    PlayBoardFactories factories;
    factories.beginLevel = []() -> zen::Layer* { return BeginLevelLayer::create(); };
    factories.targetShow = []() -> zen::Layer* { return TargetShowLayer::create(); };
    factories.playSuspend = []() -> zen::Layer* { return PlaySuspendLayer::create(); };
    factories.watchAd = []() -> zen::Layer* { return WatchAdLayer::create(); };
    factories.endLevel = []() -> zen::Layer* { return EndLevelLayer::create(); };
    factories.isEndLevel = IsEndLevelBoard;
    factories.modeChoose = [] { return ModeChooseLayer::scene(); };
    return factories;
}

void InstallGamePlayBoards()
{
    InstallPlayBoardFactories(GamePlayBoardFactories());
}
