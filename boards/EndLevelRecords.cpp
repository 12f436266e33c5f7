// EndLevelLayer: the final results of a run and the two records it may set (the
// mode's best total and the highest level reached). In mode 2 the board flies out
// and back while its content changes; in mode 1 the results come in place.
#include "boards/EndLevelLayer.h"

#include "boards/EndLevelNodes.h"
#include "boards/EndLevelRules.h"
#include "core/GameKinds.h"
#include "core/GameGlobalMgr.h"
#include "core/NumberText.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "engine/action/Actions.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"

namespace {

// Mode 1's final rows sit higher, where mode 2 shows the level reached.
constexpr int kModeOneRaise = 26;

zen::Label* NewResultLabel(const int value)
{
    char text[kNumberTextSize];
    WriteNumber(text, value);
    zen::Label* label = NewValueLabel("sz_over.fnt", text);
    if (label) {
        label->setScale(0.6f);
    }
    return label;
}

} // namespace

void EndLevelLayer::Mode1ShowRecord(float)
{
    if (m_RelifeFlag) {
        Mode1IsShowVideo(this);
    } else {
        ToldTheRecord(this);
    }
}

void EndLevelLayer::Mode2MadeIt(float)
{
    UpFlyToldTheRecord(this);
}

void EndLevelLayer::UpFlyToldTheRecord(zen::Node*)
{
    FlyOutAndBack(true);
}

// The board leaves through the top, changes while out of sight and comes back. The
// revive offer is the change only while the run still has its revive; taking that
// path clears the flag, so the offer is made once.
void EndLevelLayer::FlyOutAndBack(const bool offerAllowed)
{
    CSoundMgr::instance()->PlayEffect(kSoundSlide);
    GameGlobalMgr* global = GameGlobalMgr::instance();
    m_RelifeFlag = global->GetRelifeFlag();
    const bool offer = offerAllowed && m_GameMode == GameMode::Levels && m_RelifeFlag;
    if (offer) {
        global->SetRelifeFlag(false);
    }
    runAction(zen::Sequence::create({
        zen::MoveBy::create(0.4f, {0.0f, 480.0f}),
        zen::CallFuncN::create([this, offer](zen::Node* board) {
            if (offer) {
                IsRelifeGame(board);
            } else {
                ToldTheRecord(board);
            }
        }),
        zen::DelayTime::create(0.3f),
        zen::MoveBy::create(0.4f, {0.0f, -480.0f}),
    }));
}

void EndLevelLayer::ReplaceTitle(const char* image)
{
    RemoveAndClear(m_TitleImage);
    m_TitleImage = zen::Sprite::create(image);
    if (PlaceBoardNode(m_ContentLayer, m_TitleImage, {400.0f, 580.0f})) {
        m_TitleImage->runAction(zen::MoveTo::create(0.1f, {400.0f, m_BaseY + 90.0f}));
    }
}

void EndLevelLayer::RemoveLevelRows()
{
    if (!m_RowImage1) {
        return;
    }
    RemoveAndClear(m_RowImage1);
    RemoveAndClear(m_RowLabel1);
    RemoveAndClear(m_RowImage2);
    RemoveAndClear(m_RowLabel2);
    RemoveAndClear(m_RowImage3);
    RemoveAndClear(m_RowLabel3);
    RemoveAndClear(m_TotalImage);
    RemoveAndClear(m_TotalLabel);
}

void EndLevelLayer::RemoveOfferNodes()
{
    // A video that finishes after the player gave up must not revive a run whose
    // results are already showing.
    unschedule("CheckTheRewardNum");
    if (m_FinalItem) {
        RemoveAndClear(m_FinalItem);
        RemoveAndClear(m_VideoItem);
    }
    RemoveAndClear(m_HeartSprite);
    if (m_RankImage) {
        RemoveAndClear(m_RankImage);
        RemoveAndClear(m_RankLabel);
    }
}

void EndLevelLayer::ToldTheRecord(zen::Node*)
{
    CSoundMgr::instance()->PlayEffect(kSoundSlide);
    // The flag may have been cleared by the host while the offer was up: the results
    // still replace the offer's title.
    if (m_GameMode == GameMode::Levels || m_RelifeFlag || m_TitleIsOffer) {
        ReplaceTitle("ui_zi_fr.png");
        m_TitleIsOffer = false;
    }
    RemoveLevelRows();
    RemoveOfferNodes();
    if (m_GameMode == GameMode::Levels) {
        RemoveAndClear(m_LifeImage);
        ScheduleOnceAfter(&EndLevelLayer::ShowTopLevel, 1.0f, "ShowTopLevel");
        ScheduleOnceAfter(&EndLevelLayer::ShowCompleteTotalScore, 1.4f, "ShowCompleteTotalScore");
        ScheduleOnceAfter(&EndLevelLayer::ShowCompleteBest, 1.8f, "ShowCompleteBest");
        ScheduleOnceAfter(&EndLevelLayer::ShowInterAds, 0.8f, "ShowInterAds");
        return;
    }
    ScheduleOnceAfter(&EndLevelLayer::ShowCompleteTotalScore, 0.6f, "ShowCompleteTotalScore");
    ScheduleOnceAfter(&EndLevelLayer::ShowCompleteBest, 1.0f, "ShowCompleteBest");
    ScheduleOnceAfter(&EndLevelLayer::ShowInterAds, 0.4f, "ShowInterAds");
}

void EndLevelLayer::ShowTopLevel(float)
{
    CSoundMgr::instance()->PlayEffect(kSoundScore1);
    const float yb = static_cast<float>(m_BaseY);
    m_RowImage1 = PlaceCaption(m_ContentLayer, "Complete_top.png", {260.0f, yb - 35.0f});
    // The highest level only ever rises.
    GameGlobalMgr* global = GameGlobalMgr::instance();
    if (global->GetTopLevel() < m_CurLevel) {
        global->SetTopLevel(m_CurLevel);
    }
    m_RowLabel1 = NewResultLabel(m_CurLevel);
    if (!PlaceBoardNode(m_ContentLayer, m_RowLabel1, {530.0f, yb - 35.0f})) {
        m_RowLabel1 = nullptr;
    }
}

void EndLevelLayer::ShowCompleteTotalScore(float)
{
    CSoundMgr::instance()->PlayEffect(kSoundScore2);
    if (m_GameMode == GameMode::ScoreGame) {
        m_BaseY += kModeOneRaise;
    }
    const float yb = static_cast<float>(m_BaseY);
    m_RowImage2 = PlaceCaption(m_ContentLayer, "Complete_total.png", {260.0f, yb - 80.0f});
    m_RowLabel2 = NewResultLabel(m_TotalScore);
    if (!PlaceBoardNode(m_ContentLayer, m_RowLabel2, {530.0f, yb - 80.0f})) {
        m_RowLabel2 = nullptr;
    }
}

void EndLevelLayer::ShowCompleteBest(float)
{
    CSoundMgr::instance()->PlayEffect(kSoundScore4);
    const float yb = static_cast<float>(m_BaseY);
    PlaceCaption(m_ContentLayer, "Complete_thebest.png", {260.0f, yb - 120.0f});

    // A run that equals the record holds it too, and is celebrated as a new one.
    GameGlobalMgr* global = GameGlobalMgr::instance();
    const int record = global->GetRecordScore();
    const bool newRecord = m_TotalScore >= record;
    if (newRecord) {
        global->SetRecordScore(m_TotalScore);
        CelebrateRecord();
    }
    ShowBestCaption(newRecord);
    PlaceBoardNode(m_ContentLayer, NewResultLabel(newRecord ? m_TotalScore : record), {530.0f, yb - 120.0f});
    ShowRunEndButtons();

    zen::Sprite* rankCaption = zen::Sprite::create("ui-1.png");
    if (PlaceBoardNode(m_ContentLayer, rankCaption, {400.0f, m_GameMode == GameMode::ScoreGame ? yb - 40.0f : yb})) {
        rankCaption->setScale(0.0f);
        GrowTo(rankCaption);
    }
    const int rank =
        m_GameMode == GameMode::Levels ? LevelRankPercent(m_CurLevel) : FinalScoreRankPercent(m_TotalScore);
    AddRankLabel(rank, m_GameMode == GameMode::ScoreGame ? zen::Vec2{480.0f, yb - 40.0f} : zen::Vec2{485.0f, yb});
}

void EndLevelLayer::CelebrateRecord()
{
    const float yb = static_cast<float>(m_BaseY);
    zen::Sprite* stamp = zen::Sprite::create("new1.png");
    if (PlaceBoardNode(m_ContentLayer, stamp, {530.0f, yb + 10.0f})) {
        stamp->setScale(5.0f);
        stamp->runAction(zen::ScaleTo::create(0.5f, 1.0f));
    }
    CSoundMgr::instance()->PlayEffect(kSoundNewRecord);
    ScheduleOnceAfter(&EndLevelLayer::ShowCopleteFlowerFlow, 0.1f, "ShowCopleteFlowerFlow");
}

void EndLevelLayer::ShowBestCaption(const bool newRecord)
{
    const float yb = static_cast<float>(m_BaseY);
    zen::Sprite* caption = zen::Sprite::create(newRecord ? "ui_zi_8.png" : "ui_zi_18.png");
    if (PlaceBoardNode(m_ContentLayer, caption, {400.0f, m_GameMode == GameMode::Levels ? yb + 30.0f : yb - 10.0f})) {
        caption->setScale(0.0f);
        GrowTo(caption);
    }
}

// Menu and Replay were placed when the board was built; Next stays hidden.
void EndLevelLayer::ShowRunEndButtons()
{
    GrowTo(m_MenuButton, 0.7f);
    GrowTo(m_ReplayItem);
}
