// PlayNumLayer: the counters laid over the playfield (knife budget or level clock,
// target fruit and its counts, record, score), the level banner, the pop-up number at
// a cut, the 3-2-1 countdown after a continue, and the play-over hand-over.
//
// It holds no game rules and keeps no fact of the level's: the play layer (its
// parent, kTagPlayLayer in the scene) owns the mode, the level, its limit, target and
// target kind, the clock and the cut count in its PlayState, changes them, and tells
// the HUD what changed; the HUD reads them from there. It reads GameGlobalMgr only for
// the record when built, the total score and the play-over, and reaches the play
// layer's nodes through getParent() and tags.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/node/Scene.h"
#include "play/PlayRules.h"
#include "play/PlayState.h"

namespace zen {
class Label;
class Sprite;
} // namespace zen

// The values the HUD keeps of its own: where the last cut was, and the countdown after
// a continue.
struct PlayNumState {
    zen::Vec2 CutPosition;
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
    float ScoreRoom = 0.0f; // the widest the score may be and stay on its panel (0: any)
    zen::Label* CutNumLabel = nullptr;
    zen::Label* CutCountLabel = nullptr;
    zen::Label* NeedTotalLabel = nullptr;
    zen::Sprite* LimitIcon = nullptr;
    zen::Sprite* NeedFruitSprite = nullptr;
    zen::Label* ContinueLabel = nullptr;
};

class PlayNumLayer : public zen::Layer {
public:
    // The HUD of a level whose counts `play` holds; `play` outlives the HUD.
    static PlayNumLayer* create(const PlayState& play) { return zen::create<PlayNumLayer>(play); }
    // Builds the layout for the mode, level and target `play` holds by now; false only
    // when the base layer fails.
    bool init(const PlayState& play);

    void UpdateKnifeNum(int num);
    void UpdateScore(int score);
    // The score counter shows the score at once, without the pulse of a new score
    // (a run set up to start from a score).
    void ShowScore(int score);
    // How much the score's text must shrink to stay on its panel: 1 while it fits.
    float ScoreFit() const;
    // The score's panel ends at `panelRight`: its centred text may reach that far, less a rim.
    void SetScoreRoom(float panelRight);
    // For target types 1 and 2: the number still needed before this cut (the count,
    // already raised, goes to the cut counter); in a bonus stage: the cuts so far.
    void UpdateNeedCut(int num);
    void SetCutPosition(zen::Vec2 position);
    zen::Vec2 GetScorePosition();

    // The clock after the play state added `seconds`, with a pulse.
    void AddTimeCall(int seconds);
    // The clock after the play state's tick.
    void Update_Time_Flow(float dt);
    // What the play state's clock says (PlayClock::IsTimeOver).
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
    // The level as play holds it. Mode 1 has no level number, so never a bonus stage.
    bool IsScoreGame() const { return m_Play->m_GameMode == GameMode::ScoreGame; }
    bool IsBonusStage() const { return ::IsBonusStage(m_Play->m_CurLevel); }
    // A bonus stage runs on its clock, whatever limit the level before it had.
    LimitType ShownLimit() const { return IsBonusStage() ? LimitType::Time : m_Play->m_LimitType; }
    bool ShowsTargetCount() const
    {
        return m_Play->m_TargetType == TargetType::CutFruit || m_Play->m_TargetType == TargetType::DeflectBombs;
    }
    // Construction steps, and the layout rows in the order they are built.
    void SetUpClock();
    void BuildRows(int record);
    void BuildContinueCount();
    void BuildLimitRows();
    void BuildBonusScoreRows();
    void BuildTargetRows(int record);
    void BuildRecordRow(zen::Vec2 badgePosition, int record);
    void BuildModeOneRows(int record);
    void ShowClock();
    void ShowBonusCuts(int num);
    void ShowStillNeeded(int num);
    // The banner piece slides in, waits and slides back out, then goes.
    void SlideBannerPiece(zen::Node* piece, zen::Vec2 from, zen::Vec2 to, float wait);
    // Mode 1, at the play-over: whether the revive by video stays on offer.
    void DecideReviveOffer();

    const PlayState* m_Play = nullptr;
    PlayNumState m_State;
    PlayNumElements m_Elements;
};
