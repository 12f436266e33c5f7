// EndLevelLayer: the board that slides over the play scene when a level or a run ends.
//
// It reads the outcome the play scene left in GameGlobalMgr, reveals it row by row on
// one-shot timers of its own (so removing the board ends them all), keeps the records
// and the lives, and offers Menu, Replay and Next. The same board carries the end of a
// run: the life lost, the revive offer by rewarded video and the final results. Its
// operations live in files by concern:
//   EndLevelLayer.cpp    construction, the interstitial, the touch blocker
//   EndLevelRows.cpp     the level rows, the total row, the fireworks
//   EndLevelButtons.cpp  Menu, Replay and Next
//   EndLevelRecords.cpp  the final results and the records
//   EndLevelRevive.cpp   lives, the heart reward and the revive offer
// The HUD's play-over makes it and adds it to the play layer (kTagBoard, z-order 4).
#pragma once

#include "core/GameKinds.h"
#include "engine/node/Scene.h"

#include <string>

namespace zen {
class Label;
class Menu;
class MenuItem;
class Sprite;
} // namespace zen

class EndLevelLayer : public zen::Layer {
public:
    static EndLevelLayer* create() { return zen::create<EndLevelLayer>(); }
    // Builds the board for the outcome in GameGlobalMgr and schedules its sequence;
    // false only when the base layer fails.
    bool init();
    const char* typeName() const override { return "EndLevelLayer"; }
    // A board whose scene is leaving stops its sequence: nothing it would still write
    // (a life, a record) may land on the run the player has already left.
    void onExitTransitionDidStart() override;

    // --- Level rows and buttons ------------------------------------------------------
    void ShowLevelComplete(float dt);
    void ShowComboResult(float dt);
    void ShowLevelScore(float dt);
    void ShowTotalScore(float dt);
    void ShowCopleteFlowerFlow(float dt);
    void ShowInterAds(float dt);
    void MenuButtonCallBack(zen::Ref* sender);
    void ReplayButtonCallBack(zen::Ref* sender);
    void NextButtonCallBack(zen::Ref* sender);
    void RemoveItself(zen::Node* node);

    // --- Final results and records ---------------------------------------------------
    void Mode1ShowRecord(float dt);
    void Mode2MadeIt(float dt);
    void UpFlyToldTheRecord(zen::Node* node);
    void ToldTheRecord(zen::Node* node);
    void ShowTopLevel(float dt);
    void ShowCompleteTotalScore(float dt);
    void ShowCompleteBest(float dt);

    // --- Lives and the revive --------------------------------------------------------
    void UpdateLifeNum(float dt);
    void RewardOneHeartShin(float dt);
    void RewardOneHeartShinEnd(zen::Node* heart);
    void Mode1IsShowVideo(zen::Node* node);
    void IsRelifeGame(zen::Node* node);
    void ShowWatchVideoText(float dt);
    void ShowVideoAD(zen::Ref* sender);
    void CheckTheRewardNum(float dt);
    void GoContinuePlayingGame(zen::Node* node);
    void ShowFinalResoult(zen::Ref* sender);

private:
    using Timer = void (EndLevelLayer::*)(float);
    void ScheduleOnceAfter(Timer handler, float delay, const char* key);

    // Construction, split at its decisions.
    void BuildFrame();
    void ReadOutcome();
    void ChooseTitleAndScore();
    void BuildModeOneOfferItems();
    void BuildButtons();
    void PlaceButtonsAndSound();
    void ScheduleSequence();

    // Level-row helpers.
    void ShowRow(const char* sound, const char* caption, zen::Vec2 captionAt, const char* font,
                 const std::string& value, zen::Vec2 valueAt, zen::Sprite*& image, zen::Label*& label,
                 float room = 0.0f); // room: the widest the value may be (0: as wide as it is)
    void ShowBonusResult();
    void ShowNormalLevelButtons();
    void LeaveBoard(zen::Ref* sender);
    // Adds the rank percentage as a label growing in at `at`.
    zen::Label* AddRankLabel(int percent, zen::Vec2 at);

    // Final-result and revive helpers.
    void FlyOutAndBack(bool offerAllowed);
    void ReplaceTitle(const char* image);
    void RemoveLevelRows();
    void RemoveOfferNodes();
    void ShowBestCaption(bool newRecord);
    void BuildWatchVideoItems();
    void CloseOffer();
    void CelebrateRecord();
    void ShowLifeImage();
    void ShowRunEndButtons();
    bool IsBonusStage() const;

    zen::Sprite* m_TotalImage = nullptr;
    zen::Label* m_TotalLabel = nullptr;
    zen::Sprite* m_TitleImage = nullptr;
    // The title is the mode-1 offer's ("Continue?"), which the final results replace.
    bool m_TitleIsOffer = false;
    bool m_IsSuccess = false;
    GameMode m_GameMode = GameMode::None;
    int m_CurLevel = 0;
    zen::Layer* m_ContentLayer = nullptr;
    int m_LevelComplete = 0;
    int m_LevelCombo = 0;
    int m_LevelScore = 0;
    int m_TotalScore = 0;
    int m_LifeNum = 0;
    zen::Sprite* m_LifeImage = nullptr;
    zen::Sprite* m_RowImage1 = nullptr;
    zen::Label* m_RowLabel1 = nullptr;
    zen::Sprite* m_RowImage2 = nullptr;
    zen::Label* m_RowLabel2 = nullptr;
    zen::Sprite* m_RowImage3 = nullptr;
    zen::Label* m_RowLabel3 = nullptr;
    zen::MenuItem* m_MenuButton = nullptr;
    zen::MenuItem* m_ReplayItem = nullptr;
    zen::MenuItem* m_NextItem = nullptr;
    zen::MenuItem* m_FinalItem = nullptr;
    zen::MenuItem* m_VideoItem = nullptr;
    int m_BaseY = 0;
    bool m_RelifeFlag = false;
    zen::Sprite* m_RankImage = nullptr;
    zen::Label* m_RankLabel = nullptr;
    zen::Sprite* m_HeartSprite = nullptr;
};
