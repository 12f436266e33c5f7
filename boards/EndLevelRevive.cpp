// EndLevelLayer: lives and the revive. A lost mode 2 level costs a life (a breaking
// heart); a won bonus stage gives one back while fewer than three are left. When the
// run would end, the board offers once per run to watch a rewarded video instead:
// in mode 2 the video buys one life and the level is replayed, in mode 1 the game
// goes on in the same play scene. The video's result is polled, never waited on.
#include "boards/EndLevelLayer.h"

#include "boards/EndLevelNodes.h"
#include "boards/EndLevelRules.h"
#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "play/PlayingGameLayer.h"

#include <cstdio>

namespace {

// Where heart k of the lives picture sits (the picture shows three).
zen::Vec2 HeartPosition(const int k, const int baseY)
{
    const float y = static_cast<float>(baseY) - 120.0f;
    switch (k) {
    case 1: return {310.0f, y};
    case 2: return {400.0f, y};
    case 3: return {490.0f, y};
    default: return {0.0f, 0.0f};
    }
}

} // namespace

void EndLevelLayer::ShowLifeImage()
{
    RemoveAndClear(m_LifeImage);
    char name[64];
    std::snprintf(name, sizeof name, "ui_life_%d.png", m_LifeNum + 1);
    m_LifeImage = zen::Sprite::create(name);
    if (!PlaceBoardNode(m_ContentLayer, m_LifeImage, {400.0f, m_BaseY - 120.0f})) {
        m_LifeImage = nullptr;
    }
}

// --- Losing and winning a life ---------------------------------------------------------

void EndLevelLayer::UpdateLifeNum(float)
{
    CSoundMgr::instance()->PlayEffect(kSoundHeartBreak);
    if (zen::ParticleSystem* pieces = zen::ParticleSystem::create("Point.plist")) {
        pieces->setAutoRemoveOnFinish(true);
        PlaceBoardNode(m_ContentLayer, pieces, HeartPosition(m_LifeNum, m_BaseY), 5);
    }
    m_LifeNum -= 1;
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetModeLife(m_LifeNum);
    ShowLifeImage();
    if (m_LifeNum >= 1) {
        GrowTo(m_MenuButton, 0.7f);
        GrowTo(m_ReplayItem);
        return;
    }
    // The revive needs a video; a host that cannot say keeps it available.
    if (m_RelifeFlag) {
        global->SetRelifeFlag(HostBridge::GetVideoADStatus() == 1);
    }
    ScheduleOnceAfter(&EndLevelLayer::Mode2MadeIt, 1.2f, "Mode2MadeIt");
}

void EndLevelLayer::RewardOneHeartShin(float)
{
    if (m_LifeNum > 2) {
        unschedule("RewardOneHeartShin");
        return;
    }
    CSoundMgr::instance()->PlayEffect(kSoundScore4);
    m_LifeNum += 1;
    GameGlobalMgr::instance()->SetModeLife(m_LifeNum);
    RemoveAndClear(m_HeartSprite);
    m_HeartSprite = zen::Sprite::create("heart.png");
    if (!PlaceBoardNode(m_ContentLayer, m_HeartSprite, HeartPosition(m_LifeNum, m_BaseY), 1)) {
        m_HeartSprite = nullptr;
        ShowLifeImage();
        return;
    }
    m_HeartSprite->setScale(4.0f);
    m_HeartSprite->runAction(zen::Sequence::create({
        zen::ScaleTo::create(0.4f, 1.0f),
        zen::CallFuncN::create([this](zen::Node* heart) { RewardOneHeartShinEnd(heart); }),
    }));
}

void EndLevelLayer::RewardOneHeartShinEnd(zen::Node* heart)
{
    const zen::Vec2 at = heart ? heart->getPosition() : HeartPosition(m_LifeNum, m_BaseY);
    RemoveNode(heart);
    m_HeartSprite = nullptr;
    zen::Sprite* ring = zen::Sprite::createWithSpriteFrameName("Cicle_Red.png");
    if (PlaceBoardNode(m_ContentLayer, ring, at, 1)) {
        ring->setScale(0.1f);
        ring->runAction(zen::Sequence::create({
            zen::Spawn::create({zen::FadeTo::create(0.5f, 230), zen::ScaleTo::create(0.5f, 2.6f)}),
            zen::RemoveSelf::create(),
        }));
    }
    ShowLifeImage();
}

// --- The offers ------------------------------------------------------------------------

void EndLevelLayer::Mode1IsShowVideo(zen::Node*)
{
    CSoundMgr::instance()->PlayEffect(kSoundSlide);
    if (m_RankImage) {
        RemoveAndClear(m_RankImage);
        RemoveAndClear(m_RankLabel);
    }
    GrowTo(m_FinalItem, 0.7f);
    GrowTo(m_VideoItem);
    const float yb = static_cast<float>(m_BaseY);
    m_RankImage = zen::Sprite::create("ui-2-2.png");
    if (PlaceBoardNode(m_ContentLayer, m_RankImage, {400.0f, yb - 40.0f})) {
        m_RankImage->setScale(0.0f);
        GrowTo(m_RankImage);
    } else {
        m_RankImage = nullptr;
    }
    m_RankLabel = AddRankLabel(OfferScoreRankPercent(m_TotalScore), {480.0f, yb - 10.0f});
}

void EndLevelLayer::IsRelifeGame(zen::Node*)
{
    CSoundMgr::instance()->PlayEffect(kSoundSlide);
    if (m_GameMode == GameMode::Levels) {
        ReplaceTitle("ui_zi_csb2.png");
    }
    RemoveLevelRows();
    if (m_GameMode == GameMode::Levels) {
        ScheduleOnceAfter(&EndLevelLayer::ShowWatchVideoText, 1.0f, "ShowWatchVideoText");
    }
}

void EndLevelLayer::ShowWatchVideoText(float)
{
    CSoundMgr::instance()->PlayEffect(kSoundScore4);
    BuildWatchVideoItems();
    const float yb = static_cast<float>(m_BaseY);
    // The heart the video would give back, at the first place of the lives picture.
    m_HeartSprite = zen::Sprite::create("heart.png");
    if (PlaceBoardNode(this, m_HeartSprite, {310.0f, yb - 120.0f}, 1)) {
        m_HeartSprite->runAction(zen::RepeatForever::create(
            zen::Sequence::create({zen::FadeTo::create(1.5f, 120), zen::FadeTo::create(1.5f, 255)})));
    } else {
        m_HeartSprite = nullptr;
    }
    m_RankImage = zen::Sprite::create("ui-2.png");
    if (PlaceBoardNode(m_ContentLayer, m_RankImage, {400.0f, yb - 24.0f})) {
        m_RankImage->setScale(0.0f);
        GrowTo(m_RankImage);
    } else {
        m_RankImage = nullptr;
    }
    m_RankLabel = AddRankLabel(LevelRankPercent(m_CurLevel), {480.0f, yb + 2.0f});
}

void EndLevelLayer::BuildWatchVideoItems()
{
    const float yb = static_cast<float>(m_BaseY);
    m_FinalItem = NewBoardItem("ui_an7.png", "ui_an8.png", [this](zen::Ref* s) { ShowFinalResoult(s); });
    PlaceHidden(m_FinalItem, {300.0f, yb - 180.0f});
    m_VideoItem = NewBoardItem("ui_an9.png", "ui_an10.png", [this](zen::Ref* s) { ShowVideoAD(s); });
    PlaceHidden(m_VideoItem, {500.0f, yb - 180.0f});
    if (zen::Menu* menu = NewBoardMenu({m_FinalItem, m_VideoItem})) {
        addChild(menu, 1);
    }
    GrowTo(m_FinalItem, 0.7f);
    GrowTo(m_VideoItem);
}

// --- The video -------------------------------------------------------------------------

void EndLevelLayer::ShowVideoAD(zen::Ref*)
{
    HostBridge::PlayVideoAD();
    // Pressing again asks for the video again but keeps the one polling timer on its
    // beat; a host that cannot play simply never reports.
    if (!isScheduled("CheckTheRewardNum")) {
        schedule([this](float dt) { CheckTheRewardNum(dt); }, 0.5f, "CheckTheRewardNum");
    }
}

void EndLevelLayer::CheckTheRewardNum(float)
{
    const int status = HostBridge::GetVideoADPlayStatus();
    if (status != 1 && status != 2) {
        return;
    }
    unschedule("CheckTheRewardNum");
    CloseOffer();
    if (m_GameMode == GameMode::ScoreGame) {
        runAction(zen::Sequence::create({
            zen::MoveBy::create(0.3f, {0.0f, 400.0f}),
            zen::CallFuncN::create([this](zen::Node* board) { GoContinuePlayingGame(board); }),
        }));
        return;
    }
    m_LifeNum = 1;
    GameGlobalMgr::instance()->SetModeLife(1);
    ReplayButtonCallBack(nullptr);
}

// The offer is answered once: its items stop listening, whichever answer came first.
void EndLevelLayer::CloseOffer()
{
    for (zen::MenuItem* item : {m_FinalItem, m_VideoItem}) {
        if (item) {
            item->setEnabled(false);
        }
    }
}

void EndLevelLayer::GoContinuePlayingGame(zen::Node*)
{
    GameGlobalMgr::instance()->SetRelifeFlag(false);
    zen::Scene* running = zen::Director::instance().getRunningScene();
    zen::Node* child = running ? running->getChildByTag(kTagPlayLayer) : nullptr;
    if (auto* play = dynamic_cast<PlayingGameLayer*>(child)) {
        play->ContinueGameStart(LimitType::Knives);
    }
    removeFromParentAndCleanup(true);
}

void EndLevelLayer::ShowFinalResoult(zen::Ref*)
{
    CloseOffer();
    unschedule("CheckTheRewardNum");
    m_RelifeFlag = false;
    // Giving up leads to the results even if the host has offered the revive anew
    // meanwhile: the player has just said no to it.
    FlyOutAndBack(false);
}
