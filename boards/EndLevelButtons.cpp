// EndLevelLayer: the three buttons. Each writes the run's state, sends the board up
// and out, and replaces the scene at once with a 0.3 s fade.
#include "boards/EndLevelLayer.h"

#include "boards/EndLevelRules.h"
#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Menu.h"
#include "play/PlayBoards.h"
#include "play/PlayingGameLayer.h"

namespace {

constexpr float kSceneFade = 0.3f;

void FadeTo(zen::Scene* scene)
{
    if (scene) {
        zen::Director::instance().replaceScene(zen::TransitionFade::create(kSceneFade, scene));
    }
}

} // namespace

// The board's menu goes quiet once a button is used, so a second press (or a late
// press on a board still in sight) cannot write the state again.
void EndLevelLayer::LeaveBoard(zen::Ref* sender)
{
    if (auto* item = dynamic_cast<zen::MenuItem*>(sender)) {
        if (auto* menu = dynamic_cast<zen::Menu*>(item->getParent())) {
            menu->setEnabled(false);
        }
    }
    runAction(zen::Sequence::create({
        zen::MoveBy::create(0.3f, {0.0f, 600.0f}),
        zen::CallFuncN::create([this](zen::Node* board) { RemoveItself(board); }),
    }));
}

void EndLevelLayer::MenuButtonCallBack(zen::Ref* sender)
{
    // Without a scene to go to, the board stays: leaving would strand the player on
    // an ended level with nothing to press.
    zen::Scene* modes = CreateModeChooseScene();
    if (!modes) {
        return;
    }
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    GameGlobalMgr::instance()->StartNewRun();
    LeaveBoard(sender);
    FadeTo(modes);
}

void EndLevelLayer::ReplayButtonCallBack(zen::Ref* sender)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    GameGlobalMgr* global = GameGlobalMgr::instance();
    // With lives left the same level is played again, level and total kept.
    if (m_LifeNum < 1) {
        global->StartNewRun();
    }
    if (m_GameMode == GameMode::ScoreGame) {
        global->SetRelifeFlag(true);
    }
    LeaveBoard(sender);
    FadeTo(PlayingGameLayer::scene());
}

void EndLevelLayer::NextButtonCallBack(zen::Ref* sender)
{
    CSoundMgr::instance()->PlayEffect(kSoundSubClick);
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetTotalScore(m_TotalScore);
    global->SetCurrentLevel(NextLevelNumber(m_CurLevel));
    LeaveBoard(sender);
    FadeTo(PlayingGameLayer::scene());
}
