// PlayNumLayer: the counters laid over the playfield (knife budget or level clock,
// target fruit and its counts, record, score), the level banner, the pop-up number at
// a cut, the 3-2-1 countdown after a continue, and the play-over hand-over.
//
// It holds no game rules: the play layer (its parent, tag 1 of the scene) tells it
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
}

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
    void BigBowCallScore(zen::Node* node);

    void UpdateContinueCount();
    int GetContinueCount();

    void PlayOverShow();
    void RemoveItselfCall(zen::Node* node);

    const char* typeName() const override { return "PlayNumLayer"; }

private:
    bool IsBonusStage() const { return ::IsBonusStage(m_CurLevel); }
    // Layout rows, in the order they are built.
    void BuildLimitRows();
    void BuildBonusScoreRows();
    void BuildTargetRows(int needTotal, int record);
    void BuildRecordRow(zen::Vec2 badgePosition, int record);
    void BuildModeOneRows(int record);
    void ShowClock();
    // The banner piece slides in, waits and slides back out, then goes.
    void SlideBannerPiece(zen::Node* piece, zen::Vec2 from, zen::Vec2 to, float wait);

protected: // readable by the tests through a subclass
    zen::Layer* m_ContentLayer = nullptr;

    int m_GameMode = 0;
    int m_LimitType = 0;
    int m_TargetType = 0;
    int m_NeedCutType = 0;
    int m_CurLevel = 0;
    int m_Minutes = 0;
    int m_Seconds = 0;

    zen::Label* m_MinuteLabel = nullptr;
    zen::Label* m_SecondLabel = nullptr;
    zen::Label* m_KnifeLabel = nullptr;
    zen::Label* m_ScoreLabel = nullptr;
    zen::Label* m_CutNumLabel = nullptr;
    zen::Vec2 m_CutPosition;
    zen::Label* m_CutCountLabel = nullptr;
    zen::Label* m_NeedTotalLabel = nullptr;
    int m_CutCount = 0;
    zen::Sprite* m_LimitIcon = nullptr;
    zen::Vec2 m_LimitIconHome; // where the icon rests between warning shakes
    zen::Sprite* m_NeedFruitSprite = nullptr;
    zen::Label* m_ContinueLabel = nullptr;
    int m_ContinueCount = 3;
};
