// PlayNumLayer: the counters laid over the playfield (knife budget or level clock,
// target fruit and its counts, record, score), the level banner, the pop-up number at
// a cut, the 3-2-1 countdown after a continue, and the play-over hand-over.
//
// It holds no game rules: the play layer (its parent, kTagPlayLayer in the scene) tells it
// what changed, and it reads GameGlobalMgr only when built and at the play-over.
// It reaches the play layer's nodes through getParent() and tags only, so hud/ does
// not depend on play/ headers (ShakeAction aside).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/node/Scene.h"
#include "play/PlayRules.h"

namespace zen {
class Label;
class Sprite;
} // namespace zen

// The values the HUD shows: the layout read from GameGlobalMgr when built, the clock,
// the cut counts and the countdown after a continue.
struct PlayNumState {
    int GameMode = 0;
    int LimitType = 0;
    int TargetType = 0;
    int NeedCutType = 0;
    int CurLevel = 0;
    int Minutes = 0;
    int Seconds = 0;
    zen::Vec2 CutPosition;
    int CutCount = 0;
    zen::Vec2 LimitIconHome; // where the icon rests between warning shakes
    int ContinueCount = 3;
};

// The HUD's elements, children of the HUD that live as long as it does.
struct PlayNumElements {
    zen::Layer* ContentLayer = nullptr;
    zen::Label* MinuteLabel = nullptr;
    zen::Label* SecondLabel = nullptr;
    zen::Label* KnifeLabel = nullptr;
    zen::Label* ScoreLabel = nullptr;
    zen::Label* CutNumLabel = nullptr;
    zen::Label* CutCountLabel = nullptr;
    zen::Label* NeedTotalLabel = nullptr;
    zen::Sprite* LimitIcon = nullptr;
    zen::Sprite* NeedFruitSprite = nullptr;
    zen::Label* ContinueLabel = nullptr;
};

class PlayNumLayer : public zen::Layer {
public:
    static PlayNumLayer* create() { return zen::create<PlayNumLayer>(); }
    // Builds the layout for the mode, level and target read from GameGlobalMgr;
    // false only when the base layer fails.
    bool init();

    void UpdateKnifeNum(int num);
    void UpdateScore(int score);
    // The score counter shows the score at once, without the pulse of a new score
    // (a run set up to start from a score).
    void ShowScore(int score);
    // For target types 1 and 2: the number still needed before this cut;
    // in a bonus stage: the cuts so far.
    void UpdateNeedCut(int num);
    void SetCutPosition(zen::Vec2 position);
    zen::Vec2 GetScorePosition();

    void AddTimeCall(int seconds);
    void Update_Time_Flow(float dt);
    int IsTimeOver();

    void StartGameShowLevel(float dt);
    void ShakeTheLimite();

    void CutNumCallScore();
    void BigBowCallScore();

    void UpdateContinueCount();
    int GetContinueCount();

    void PlayOverShow();
    void RemoveItselfCall(zen::Node* node);

    const char* typeName() const override { return "PlayNumLayer"; }

    // What the HUD shows, as values, and the elements showing it (null where an asset
    // failed to load or the layout has no such row); read by tests and diagnostics.
    const PlayNumState& state() const { return m_State; }
    const PlayNumElements& elements() const { return m_Elements; }

private:
    bool IsBonusStage() const { return ::IsBonusStage(m_State.CurLevel); }
    // Construction steps, and the layout rows in the order they are built.
    void SetUpClock();
    void BuildRows(int needTotal, int record);
    void BuildContinueCount();
    void BuildLimitRows();
    void BuildBonusScoreRows();
    void BuildTargetRows(int needTotal, int record);
    void BuildRecordRow(zen::Vec2 badgePosition, int record);
    void BuildModeOneRows(int record);
    void ShowClock();
    void ShowBonusCuts(int num);
    void ShowStillNeeded(int num);
    // The banner piece slides in, waits and slides back out, then goes.
    void SlideBannerPiece(zen::Node* piece, zen::Vec2 from, zen::Vec2 to, float wait);
    // Mode 1, at the play-over: whether the revive by video stays on offer.
    void DecideReviveOffer();

    PlayNumState m_State;
    PlayNumElements m_Elements;
};
