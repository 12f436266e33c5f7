// PlayingGameLayer: the layer of the play scene, created anew for every level.
//
// It owns the level's state (a PlayState value) and runs play on its own timers
// (keys in PlayTimers.h): fruit production, the knife flight check, the level clock,
// the special-fruit effects. Its operations live in files by concern:
//   PlayingGameLayer.cpp  creation, the start of play, pause and the Back key
//   LevelParams.cpp       LoadParamsOfGame (the level generator is shared with the tool)
//   FruitProduction.cpp   the producer, the kind choice and the flight patterns
//   Formations.cpp        clear-the-screen sets and the bonus stage start
//   Throwing.cpp          aiming and throwing, knives loading, the finger hint
//   FlightAndCutting.cpp  the flight tick: bounces, hits, cuts, knives leaving
//   FruitEffects.cpp      bomb, net, fire and giant fruit effects
//   LevelClock.cpp        clock tick, barricades, level end, continue and resume
//   PlayBoards.h          the boards the layer brings in (made by the application)
//
// Depends on GameGlobalMgr (mode, level, outcome), the catalogue, CSoundMgr, the host
// bridge, the HUD (PlayNumLayer, child tag 222) and the engine. Every timer, action
// and listener belongs to this layer or its children, so replacing the scene ends
// them all. Children found later are kept as plain pointers (valid while they are in
// the tree) or looked up by tag.
#pragma once

#include "core/FruitData.h"
#include "core/FruitKinds.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/node/Scene.h"
#include "engine/node/SubtreePause.h"
#include "play/FruitStageInfo.h"
#include "play/PlayState.h"
#include "play/PlayTags.h"

#include <list>
#include <string>
#include <vector>

namespace zen {
class ActionInterval;
class Menu;
class Sprite;
class Touch;
} // namespace zen
class LeaderSprite;
class PlayNumLayer;

// Set by the first level-mode level of the process, never cleared; the pull cap of
// the aim depends on it.
extern bool g_LevelParamsLoaded;

class PlayingGameLayer : public zen::Layer {
public:
    using LevelEnd = PlayState::LevelEnd;
    // What ended a level; each cause settles it through SettleLevel.
    enum class LevelCause { TimeOver, LastKnife, ScreenCleared, Bomb, Checkpoint, GaveUp };

    static zen::Scene* scene();
    static PlayingGameLayer* create();
    ~PlayingGameLayer() override;
    bool init();
    void onKeyReleased(zen::KeyCode key) override;
    const char* typeName() const override { return "PlayingGameLayer"; }

    // --- Creation and the start of play --------------------------------------------
    void LoadParamsOfGame();
    void LoadScene();
    void LoadLeaderKnife();
    void LevelPlayingGame();
    void ShowTargetLayer(float dt);
    void StartPlayGame();
    void PlayPauseLayerCall(zen::Ref* sender);
    // Mode 1 as a player who has already scored would have it: the layer's score, the
    // total and the HUD's counter all show it. For starting a run at a moment.
    void StartWithScore(int score);

    // --- Fruit production and flight patterns ------------------------------------
    void ProduceFruitsSchedule(float dt);
    void SpriteFlyingAction(FruitStageInfo info, FruitData data);
    void SpriteUpAction(FruitStageInfo info, FruitData data);
    void SpriteCEAction(FruitStageInfo info, FruitData data);
    void SpriteCETanAction(FruitStageInfo info, FruitData data);
    void SpriteBouceAction(FruitStageInfo info, FruitData data);
    void SpriteBigBouceAction(FruitStageInfo info, FruitData data);
    void SpriteAllJumpAction(FruitStageInfo info, FruitData data, int index);

    // --- Formations and the bonus stage ------------------------------------------
    void CreateFruitList();
    static void SeperateStringArr(const std::string& text, std::vector<std::string>& pieces, char separator);
    static void TransferStringToIntArr(const std::string& text, std::vector<int>& numbers);
    void AddFruitListScreen();
    void CreateAllFruitOnce();
    void BonusTimeStartPlay(float dt);
    void ProduceBonusFruitsSchedule(float dt);

    // --- Throwing ------------------------------------------------------------------
    bool onTouchBegan(zen::Touch* touch);
    void onTouchMoved(zen::Touch* touch);
    void onTouchEnded(zen::Touch* touch);
    void FlyingAddSchedule(float dt);
    void FlyingAddScheduleEnd(float dt);
    void FingerTipsShow(float dt);
    void FigerRemoveItself(zen::Node* node);
    // A board over the field ends the hint: it would be drawn over the board.
    void StopFingerTips();
    void RemoveItself(zen::Node* node);
    // Clockwise angle from +x of the direction from a to b, in [0, 360).
    static float CalculateAngel(zen::Vec2& a, zen::Vec2& b);

    // --- Knife flight and cutting --------------------------------------------------
    void FlyingCheckSchedule(float dt);
    void CallBackForSplitOver(zen::Node* node);
    void ScoreFadeOverCaLL(zen::Node* node);
    // The hit rule: 0 when the knife reaches the fruit (within its radius plus a
    // margin, the fruit above the bottom edge), else -1.
    int CheckIFCuted(const FruitData& data, zen::Sprite* fruit, zen::Sprite* knife);
    static float CaculateDistanceBetween(zen::Vec2& a, zen::Vec2& b);

    // --- Special fruits ------------------------------------------------------------
    void CutEndBomb(zen::Vec2 pos, zen::Sprite* sprite);
    void EndBombFire(float dt);
    void CurrentLayerPositon();
    void BombDeflectionCallFor(zen::Vec2 pos, zen::Sprite* bomb, float dy, float dx);
    void BombDeflectionOverCall(zen::Node* bomb);
    void CutNetFruitCall(zen::Vec2 pos, zen::Sprite* sprite);
    void NetFruitCallSpecil(float dt);
    void NetFruitBowOutOver(float dt);
    void CutFireFruitCall(zen::Vec2 pos, zen::Sprite* sprite);
    void FireTheKinfe(zen::Node* flame);
    void FireFruitBowOutOver(float dt);
    void TheBigFruitBowOut();
    void TheBigFruitBowOver(zen::Node* fruit);

    // --- Level clock, barricades and level end ------------------------------------
    void Update_Time_Flow(float dt);
    void ChangeDangBoard(int which);
    void ShowWarningTimeOver(float dt);
    void TransToGameOverShow();
    void LevelFailShow();
    void ContinueGameStart(LimitType limitType);
    void ContinueTimeCount(float dt);
    void ContinuePlayingGame();
    // True while the pause board holds play still.
    bool IsPlayHeld() const { return m_PlayHold.isHolding(); }

    // --- Read by the boards, the HUD, the tools and the tests ------------------------
    const PlayState& state() const { return m_State; }
    // For a test or a benchmark that sets up a moment of play by hand.
    PlayState& stateForTests() { return m_State; }
    LeaderSprite* GetLeaderKnife() const { return m_LeaderKnife; }
    PlayNumLayer* GetPlayNumLayer() const { return m_PlayNumLayer; }
    bool IsTouchEnabled() const { return m_TouchEnabled; }

protected:
    // Touches reach the layer only while enabled; the listener is made at creation.
    void SetTouchEnabled(bool enabled);
    void SetPauseMenuEnabled(bool enabled);
    // Creation helpers: the mode's or the level's rules, the pause button, the touches.
    void SetUpLevelRules();
    void AddPauseButton();
    void AddTouchListener();
    // Start-of-play helpers: the bomb budget and the first fruits, the intro's gift.
    void SetUpFruitsOfLevel();
    void TakeGift();
    void ScheduleEvery(void (PlayingGameLayer::*handler)(float), float interval, const char* key);
    void ScheduleOnceAfter(void (PlayingGameLayer::*handler)(float), float delay, const char* key);

    // Throwing helpers.
    void DropAimUnderBoard();
    void ThrowAimedKnife();

    // Fruit production helpers.
    int ChooseKind();
    void ThrowOneFruit(const FruitList& catalogue);
    zen::Sprite* AddFruitSprite(const FruitData& data, zen::Vec2 start);
    void AttachBombSparks(zen::Sprite* fruit, const FruitData& data, std::vector<zen::ActionInterval*> spins,
                          bool forever);

    // Flight helpers.
    struct FruitHit {
        zen::Sprite* fruit = nullptr;
        FruitData data;
    };
    FruitHit FindFruitInReach(zen::Sprite* knife, int& ordinarySeen);
    // True when the tick must end at once (a bomb was reached).
    bool CutFruit(FlyingKnife& knife, const FruitHit& hit, zen::Vec2 step);
    void CutBomb(FlyingKnife& knife, zen::Sprite* bomb, zen::Vec2 f, zen::Vec2 step);
    void CutSpecialFruit(int kind, zen::Vec2 f, zen::Sprite* fruit);
    void CountCombo(const FlyingKnife& knife, zen::Vec2 f);
    // What a cut is worth in this mode: points (mode 1), the target count, the bonus count.
    void ScoreCut(const FlyingKnife& knife, const FruitHit& hit, zen::Vec2 f);
    void FlyPoints(int points, zen::Vec2 f);
    void CountTargetCut(zen::Vec2 f);
    void CountBonusCut(zen::Vec2 f);
    void SplitFruit(const FruitHit& hit, zen::Vec2 f);
    void BounceKnife(FlyingKnife& knife, zen::Vec2 p);
    void KnifeSpark(const FlyingKnife& knife, zen::Vec2 at);
    void KnifeLeft(int ordinarySeen);

    // Level end helpers.
    // The one way a level ends, whatever ended it: writes the outcome, then offers the
    // continue prompt or stops what the ending stops and shows the play-over. Does
    // nothing to a level that has already ended otherwise. True when the prompt came.
    bool SettleLevel(LevelCause cause);
    void WriteOutcome(LevelCause cause);
    void WriteCompletion();
    void WriteLostByBombOrCheckpoint();
    // The play-over: the result board comes in and the level is over until a revive.
    void ShowPlayOver(LevelEnd over);
    bool ContinueOffered();
    int CompletionPercent() const;
    // True when the tick must end here (the prompt came, or the level had ended).
    bool LevelTimeOver();
    void ModeOneTick(int t);
    // False (and the run ends) unless the mode-1 score is above `scoreToBeat`.
    bool PassModeOneCheckpoint(int scoreToBeat);
    void MoveFloorIn();
    void LevelModeTick(int t);
    void MoveFloorOut();
    void ToggleBarricade(int tag, const char* frame, zen::Vec2 moveIn, float delay);

    // Adds to the level's clock, and shows it.
    void AddTime(int seconds);

    // Pause helper.
    void ResumeHeldPlay();

    // The children the operations talk to, found at creation.
    LeaderSprite* m_LeaderKnife = nullptr;
    PlayNumLayer* m_PlayNumLayer = nullptr;

    // Engine plumbing.
    zen::Size m_WinSize;
    zen::RefPtr<zen::EventListenerTouchOneByOne> m_TouchListener;
    bool m_TouchEnabled = false;
    // The pause holds the layer and everything on it; touches come back as they were.
    zen::SubtreePause m_PlayHold;
    bool m_TouchBeforePause = false;

private:
    // The level's state, shared by the operations of every file named above.
    PlayState m_State;
};

// The play layer a board was added to, or null when it sits anywhere else (a board
// made on its own in a tool or test then tells nobody).
PlayingGameLayer* PlayLayerUnder(const zen::Node& board);
