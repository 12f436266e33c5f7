// EndLevelLayer: construction, the interstitial request and the touch blocker.
//
// The board is built in a fixed order because later steps read what earlier ones
// chose (the title's case decides the buttons' places and the sequence). A picture or
// font that fails to load leaves its element absent; every later step checks the
// element it touches.
#include "boards/EndLevelLayer.h"

#include "boards/EndLevelNodes.h"
#include "boards/EndLevelRules.h"
#include "core/SceneNodes.h"
#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/ScoreMath.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"

bool EndLevelLayer::init()
{
    const bool ready = zen::Layer::init();
    if (ready) {
        BuildFrame();
        ReadOutcome();
        m_TotalScore = GameGlobalMgr::instance()->GetTotalScore();
        ChooseTitleAndScore();
        if (m_GameMode == GameMode::Levels) {
            ShowLifeImage();
        }
        if (m_GameMode == GameMode::ScoreGame && m_RelifeFlag) {
            BuildModeOneOfferItems();
        }
        BuildButtons();
        PlaceButtonsAndSound();
    }
    // The sequence, the slide sound and the blocker come whatever happened above: a
    // board with parts missing must still end its level and hold the play layer.
    ScheduleSequence();
    CSoundMgr::instance()->PlayEffect(kSoundSlide);
    // Nothing of the play scene below reacts while the board is up.
    BlockTouchesBelow(*this);
    return ready;
}

void EndLevelLayer::onExitTransitionDidStart()
{
    unscheduleAllCallbacks();
    zen::Layer::onExitTransitionDidStart();
}

void EndLevelLayer::ScheduleOnceAfter(Timer handler, const float delay, const char* key)
{
    scheduleOnce([this, handler](float dt) { (this->*handler)(dt); }, delay, key);
}

bool EndLevelLayer::IsBonusStage() const
{
    return ::IsBonusStage(m_CurLevel);
}

// --- Construction ---------------------------------------------------------------------

void EndLevelLayer::BuildFrame()
{
    m_ContentLayer = zen::Layer::create();
    if (!m_ContentLayer) {
        return;
    }
    addChild(m_ContentLayer, -3);
    const zen::Size win = zen::Director::instance().getWinSize();
    const zen::Vec2 frameAt{win.width / 2, win.height / 2 + 80.0f};
    m_BaseY = static_cast<int>(frameAt.y);
    PlaceBoardNode(m_ContentLayer, zen::Sprite::create("ui_box_guankashow_frame.png"), frameAt);
}

void EndLevelLayer::ReadOutcome()
{
    GameGlobalMgr* global = GameGlobalMgr::instance();
    m_GameMode = global->GetGameMode();
    m_RelifeFlag = global->GetRelifeFlag();
    if (m_GameMode == GameMode::ScoreGame) {
        m_IsSuccess = false;
        return;
    }
    m_IsSuccess = global->isLevelSuccess();
    m_CurLevel = global->GetCurrentLevel();
    m_LifeNum = global->GetModeLife();
    m_LevelComplete = global->ReturnLevelComplete();
    m_LevelCombo = global->ReturnLevelCombo();
}

void EndLevelLayer::ChooseTitleAndScore()
{
    const char* title = "ui_zi_gsb.png";
    m_LevelScore = 0;
    if (m_IsSuccess && !IsBonusStage()) {
        title = "ui_zi_gwc.png";
        m_LevelScore = m_LevelComplete + 5 * m_LevelCombo;
    } else if (m_IsSuccess) {
        title = "ui_bon.png";
    } else if (m_GameMode == GameMode::ScoreGame) {
        title = m_RelifeFlag ? "ui_zi_csb2.png" : "ui_zi_fr.png";
        m_TitleIsOffer = m_RelifeFlag;
    }
    m_TotalScore = SaturatingAdd(m_TotalScore, m_LevelScore);
    m_TitleImage = zen::Sprite::create(title);
    PlaceBoardNode(m_ContentLayer, m_TitleImage, {400.0f, m_BaseY + 90.0f});
}

// The revive offer of mode 1 is shown without the board leaving, so its items are
// made with the board and grow in when the offer comes.
void EndLevelLayer::BuildModeOneOfferItems()
{
    m_FinalItem = NewBoardItem("ui_an7.png", "ui_an8.png", [this](zen::Ref* s) { ShowFinalResoult(s); });
    PlaceHidden(m_FinalItem, {590.0f, m_BaseY + 90.0f});
    m_VideoItem = NewBoardItem("ui_an9.png", "ui_an10.png", [this](zen::Ref* s) { ShowVideoAD(s); });
    PlaceHidden(m_VideoItem, {400.0f, m_BaseY - 180.0f});
    ScheduleOnceAfter(&EndLevelLayer::Mode1ShowRecord, 1.5f, "Mode1ShowRecord");
}

void EndLevelLayer::BuildButtons()
{
    m_MenuButton = NewBoardItem("ui_an1.png", "ui_an2.png", [this](zen::Ref* s) { MenuButtonCallBack(s); });
    m_ReplayItem = NewBoardItem("ui_an3.png", "ui_an4.png", [this](zen::Ref* s) { ReplayButtonCallBack(s); });
    // A bonus stage comes next: the Next button says so and glows.
    const bool bonusNext = !IsBonusStage() && m_CurLevel % 5 == 0;
    auto next = [this](zen::Ref* s) { NextButtonCallBack(s); };
    m_NextItem =
        bonusNext ? NewBoardItem("ui_an15.png", "ui_an16.png", next) : NewBoardItem("ui_an5.png", "ui_an6.png", next);
    if (bonusNext && m_NextItem) {
        const zen::Size size = m_NextItem->getContentSize();
        zen::Sprite* circle = zen::Sprite::create("circle.png");
        if (PlaceBoardNode(m_NextItem, circle, {size.width / 2, size.height / 2 + 4.0f})) {
            circle->runAction(zen::RepeatForever::create(
                zen::Sequence::create({zen::FadeTo::create(1.5f, 100), zen::FadeTo::create(1.5f, 255)})));
        }
    }
}

void EndLevelLayer::PlaceButtonsAndSound()
{
    const float yb = static_cast<float>(m_BaseY);
    const zen::Vec2 offScreen{-200.0f, -200.0f}; // for the life of the board
    zen::Vec2 replayAt{400.0f, yb - 180.0f};
    zen::Vec2 nextAt = offScreen;
    const char* sound = kSoundFail;
    if (m_IsSuccess && !IsBonusStage()) {
        replayAt = {315.0f, yb - 180.0f};
        nextAt = {485.0f, yb - 180.0f};
        sound = kSoundWin;
    } else if (m_IsSuccess) {
        replayAt = offScreen;
        nextAt = {400.0f, yb - 180.0f};
    }
    PlaceHidden(m_MenuButton, {590.0f, yb + 90.0f});
    PlaceHidden(m_ReplayItem, replayAt);
    PlaceHidden(m_NextItem, nextAt);
    CSoundMgr::instance()->PlayEffect(sound);

    zen::Menu* menu = NewBoardMenu({m_MenuButton, m_ReplayItem, m_NextItem, m_FinalItem, m_VideoItem});
    if (menu) {
        addChild(menu, 1);
    }
}

void EndLevelLayer::ScheduleSequence()
{
    if (m_GameMode == GameMode::Levels && IsBonusStage()) {
        ScheduleOnceAfter(&EndLevelLayer::ShowTotalScore, 1.5f, "ShowTotalScore");
    }
    if (m_GameMode == GameMode::ScoreGame && !m_RelifeFlag) {
        ScheduleOnceAfter(&EndLevelLayer::Mode1ShowRecord, 1.1f, "Mode1ShowRecord");
    }
    if (m_GameMode == GameMode::Levels && !IsBonusStage()) {
        ScheduleOnceAfter(&EndLevelLayer::ShowLevelComplete, 1.0f, "ShowLevelComplete");
        ScheduleOnceAfter(&EndLevelLayer::ShowComboResult, 1.4f, "ShowComboResult");
        ScheduleOnceAfter(&EndLevelLayer::ShowLevelScore, 1.8f, "ShowLevelScore");
        ScheduleOnceAfter(&EndLevelLayer::ShowTotalScore, 2.2f, "ShowTotalScore");
        if (m_IsSuccess) {
            ScheduleOnceAfter(&EndLevelLayer::ShowInterAds, 0.8f, "ShowInterAds");
        }
    }
    if (m_GameMode == GameMode::Levels && !m_IsSuccess) {
        m_RelifeFlag = GameGlobalMgr::instance()->GetRelifeFlag();
        ScheduleOnceAfter(&EndLevelLayer::UpdateLifeNum, 2.8f, "UpdateLifeNum");
        // No advert over the loss of the last life: the revive offer may follow.
        if (m_LifeNum != 1) {
            ScheduleOnceAfter(&EndLevelLayer::ShowInterAds, 0.8f, "ShowInterAds");
        }
    }
}

void EndLevelLayer::ShowInterAds(float)
{
    HostBridge::GoogleShowInterstitial2(1, 2, 0);
}
