// The level clock (one tick every 1.1 s), the barricades it raises and lowers, the
// mode-1 stage script, and the level end: the decision between the continue prompt
// and the play-over, the continue itself, and the resume after the pause board.
#include "play/PlayingGameLayer.h"

#include "core/GameKinds.h"
#include "core/GameRandom.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "core/host/HostBridge.h"
#include "engine/action/Actions.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayBoards.h"
#include "play/PlayRules.h"
#include "play/PlayTimers.h"
#include "play/PlaySounds.h"

#include <cstdlib>

namespace {

constexpr const char* kPillarFrame = "ui_barracade_pillar.png";
constexpr const char* kFloorFrame = "ui_barracade_floor.png";
constexpr float kBarricadeMove = 0.8f;
// Mode-1 checkpoints: the run ends unless the score is above these.
constexpr int kFirstCheckpoint = 2799;
constexpr int kSecondCheckpoint = 4499;

} // namespace

// --- Barricades -----------------------------------------------------------------------

void PlayingGameLayer::ChangeDangBoard(int which)
{
    CSoundMgr::instance()->PlayEffect(PlaySound::kBarricade);
    if (which == 0)
        ToggleBarricade(kTagPillar, kPillarFrame, {-30.0f, 0.0f}, 0.0f);
    else
        ToggleBarricade(kTagFloor, kFloorFrame, {0.0f, 30.0f}, 0.0f);
}

// Moves a present barricade out and removes it, or makes an absent one and moves it in
// (after `delay`). The pillar stands at the right edge, the floor along the bottom.
void PlayingGameLayer::ToggleBarricade(int tag, const char* frame, zen::Vec2 moveIn, float delay)
{
    if (zen::Node* present = getChildByTag(tag)) {
        present->runAction(
            zen::Sequence::create({zen::MoveBy::create(kBarricadeMove, -moveIn), zen::RemoveSelf::create()}));
        return;
    }
    zen::Sprite* barricade = zen::Sprite::createWithSpriteFrameName(frame);
    if (!barricade)
        return;
    const zen::Size size = barricade->getContentSize();
    if (tag == kTagPillar)
        barricade->setPosition(850 - size.width / 2, 240.0f);
    else
        barricade->setPosition(400.0f, size.height / 2 - 50);
    addChild(barricade, 0, tag);
    zen::FiniteTimeAction* in = zen::MoveBy::create(kBarricadeMove, moveIn);
    if (delay > 0.0f)
        barricade->runAction(zen::Sequence::create({zen::DelayTime::create(delay), in}));
    else
        barricade->runAction(in);
}

void PlayingGameLayer::MoveFloorOut()
{
    zen::Node* floor = getChildByTag(kTagFloor);
    if (!floor)
        return;
    CSoundMgr::instance()->PlayEffect(PlaySound::kBarricade);
    floor->runAction(
        zen::Sequence::create({zen::MoveBy::create(kBarricadeMove, {0.0f, -30.0f}), zen::RemoveSelf::create()}));
}

void PlayingGameLayer::ShowWarningTimeOver(float)
{
    zen::Sprite* warning = zen::Sprite::create("warn.png");
    if (!warning)
        return;
    warning->setPosition(400.0f, 240.0f);
    addChild(warning, 4);
    warning->setOpacity(60);
    warning->runAction(zen::Sequence::create({zen::FadeTo::create(1.5f, 255), zen::FadeTo::create(1.5f, 60),
                                              zen::FadeTo::create(1.5f, 255), zen::FadeTo::create(1.5f, 60),
                                              zen::RemoveSelf::create()}));
}

// --- The clock tick ---------------------------------------------------------------------

void PlayingGameLayer::Update_Time_Flow(float)
{
    m_State.m_TimeTicks += 1;
    if (m_State.m_GameMode == GameMode::ScoreGame)
        ModeOneTick(m_State.m_TimeTicks);
    else
        LevelModeTick(m_State.m_TimeTicks);
}

void PlayingGameLayer::ModeOneTick(int t)
{
    // The mode-1 script: what each stretch of ticks does. Through a stretch the flight
    // pattern is set (unless -1) at every tick, then a barricade changes at `boardAt`,
    // then `also` runs. Passing the second checkpoint goes back to tick 15, so the
    // script from tick 16 on repeats for as long as the player keeps up.
    struct Stretch {
        int from;
        int to;
        int pattern;
        int boardAt;
        void (*also)(PlayingGameLayer&);
    };
    static constexpr Stretch kScript[] = {
        {1, 20, 0, 20, [](PlayingGameLayer& p) { p.MoveFloorOut(); }},
        {21, 35, 0, 0, nullptr},
        {36, 55, 1, 55, nullptr},
        {56, 80, 5, 66, nullptr},
        {81, 81, -1, 0,
         [](PlayingGameLayer& p) {
             p.unschedule(PlayTimer::kProduceFruits);
             p.ShowWarningTimeOver(0.0f);
         }},
        {85, 85, -1, 0,
         [](PlayingGameLayer& p) {
             if (!p.PassModeOneCheckpoint(kFirstCheckpoint))
                 return;
             p.m_State.m_PatternIndex = 4;
             p.ScheduleEvery(&PlayingGameLayer::ProduceFruitsSchedule, PlayTimer::kProduceFruitsEvery,
                             PlayTimer::kProduceFruits);
         }},
        {86, 86, -1, 0, [](PlayingGameLayer& p) { p.MoveFloorIn(); }},
        {112, 112, -1, 112, nullptr},
        {140, 140, -1, 0, [](PlayingGameLayer& p) { p.unschedule(PlayTimer::kProduceFruits); }},
        {145, 145, -1, 0,
         [](PlayingGameLayer& p) {
             p.MoveFloorOut();
             p.m_State.m_PatternIndex = 2;
             p.ScheduleEvery(&PlayingGameLayer::ProduceFruitsSchedule, PlayTimer::kProduceFruitsEvery,
                             PlayTimer::kProduceFruits);
         }},
        {185, 185, -1, 0, [](PlayingGameLayer& p) { p.ShowWarningTimeOver(0.0f); }},
        {190, 190, -1, 0,
         [](PlayingGameLayer& p) {
             if (p.PassModeOneCheckpoint(kSecondCheckpoint))
                 p.m_State.m_TimeTicks = 15;
         }},
    };
    for (const Stretch& stretch : kScript) {
        if (t < stretch.from || t > stretch.to)
            continue;
        if (stretch.pattern >= 0)
            m_State.m_PatternIndex = stretch.pattern;
        if (t == stretch.boardAt)
            ChangeDangBoard(0);
        if (stretch.also)
            stretch.also(*this);
        return;
    }
}

bool PlayingGameLayer::PassModeOneCheckpoint(int scoreToBeat)
{
    if (m_State.m_CurrentScore > scoreToBeat)
        return true;
    unschedule(PlayTimer::kUpdateTimeFlow);
    TransToGameOverShow();
    return false;
}

void PlayingGameLayer::MoveFloorIn()
{
    if (getChildByTag(kTagFloor))
        return;
    CSoundMgr::instance()->PlayEffect(PlaySound::kBarricade);
    ToggleBarricade(kTagFloor, kFloorFrame, {0.0f, 30.0f}, 1.5f);
}

void PlayingGameLayer::LevelModeTick(int t)
{
    const bool bonus = IsBonusStage(m_State.m_CurLevel);
    const int v = m_State.m_Clock.IsTimeOver();

    if (v >= 1 && v <= 4 && m_State.m_LimitType == LimitType::Knives && m_PlayNumLayer)
        m_PlayNumLayer->ShakeTheLimite();

    if (v == 4) {
        ShowWarningTimeOver(0.0f);
        if (bonus)
            TheBigFruitBowOut();
    } else if (v == 0) {
        if (LevelTimeOver())
            return;
    } else if (v == 2 && bonus) {
        if (m_PlayNumLayer)
            m_PlayNumLayer->CutNumCallScore();
    }

    if (bonus && !m_State.IsGameOver() && (t - 1) % 4 == 0)
        ShowWarningTimeOver(0.0f);

    m_State.m_Clock.Tick();
    if (m_PlayNumLayer)
        m_PlayNumLayer->Update_Time_Flow(0.0f);

    if (m_State.m_CurLevel < 9 || bonus)
        return;
    if (m_State.m_TargetType == TargetType::CutFruit || m_State.m_TargetType == TargetType::DeflectBombs) {
        if (m_State.m_PatternIndex != 2 && t % 8 == 0)
            ChangeDangBoard(0);
    } else if (m_State.m_TargetType == TargetType::ClearScreen && t % 5 == 0) {
        if (GameRand() % 2 == 1) {
            if (m_State.m_PatternIndex >= 1)
                ChangeDangBoard(1);
        } else {
            ChangeDangBoard(0);
        }
    }
}

bool PlayingGameLayer::LevelTimeOver()
{
    unschedule(PlayTimer::kUpdateTimeFlow);
    // A clock that a continue or its countdown started again may still reach zero
    // after another ending: the level has its outcome, and the tick ends here.
    return m_State.HasLevelEnded() || SettleLevel(LevelCause::TimeOver);
}

// --- The end decision -------------------------------------------------------------------

int PlayingGameLayer::CompletionPercent() const
{
    return m_State.m_NeedCutTotal == 0 ? 0 : m_State.m_CutCount * 100 / m_State.m_NeedCutTotal;
}

namespace {

// What an ending stops once it has decided against the continue prompt. The clock
// has already stopped itself at a time-over and a checkpoint, and with the bomb.
enum class Stops { Nothing, Clock, Everything };

struct Settling {
    bool fromPlay; // where the level may stand for the ending to apply: in play,
    bool fromExplosion; // in a bomb's explosion,
    bool fromPrompt; // before the continue prompt
    bool offers; // the continue prompt may come, and a board on the field defers the end
    Stops stops;
};

constexpr Settling SettlingOf(PlayingGameLayer::LevelCause cause)
{
    using C = PlayingGameLayer::LevelCause;
    switch (cause) {
    case C::TimeOver: return {true, false, false, true, Stops::Everything};
    case C::LastKnife: return {true, false, false, true, Stops::Clock};
    case C::ScreenCleared: return {true, false, false, false, Stops::Clock};
    case C::Bomb: return {false, true, false, true, Stops::Nothing};
    case C::Checkpoint: return {true, false, false, true, Stops::Nothing};
    case C::GaveUp: return {true, false, true, false, Stops::Clock};
    }
    return {};
}

bool Applies(const Settling& how, PlayState::LevelEnd end)
{
    using E = PlayState::LevelEnd;
    switch (end) {
    case E::InPlay: return how.fromPlay;
    case E::Exploding: return how.fromExplosion;
    case E::Offered:
    case E::OfferedAfterBomb: return how.fromPrompt;
    case E::Over:
    case E::OverAtCheckpoint: return false;
    }
    return false;
}

} // namespace

bool PlayingGameLayer::SettleLevel(LevelCause cause)
{
    const Settling how = SettlingOf(cause);
    if (!Applies(how, m_State.m_LevelEnd))
        return false;
    WriteOutcome(cause);
    if (how.offers) {
        if (ContinueOffered())
            return true;
        if (getChildByTag(kTagFrontBoard))
            return false;
    }
    if (cause == LevelCause::LastKnife)
        WriteCompletion();
    if (how.stops == Stops::Everything) {
        SetTouchEnabled(false);
        unscheduleAllCallbacks();
    } else if (how.stops == Stops::Clock) {
        unschedule(PlayTimer::kUpdateTimeFlow);
    }
    // Ended from play, a checkpoint leaves play running behind the result board.
    ShowPlayOver(cause == LevelCause::Checkpoint ? LevelEnd::OverAtCheckpoint : LevelEnd::Over);
    return false;
}

void PlayingGameLayer::WriteOutcome(LevelCause cause)
{
    GameGlobalMgr* global = GameGlobalMgr::instance();
    switch (cause) {
    case LevelCause::TimeOver:
        if (IsBonusStage(m_State.m_CurLevel)) {
            global->SetLevelSuccess(true);
            return;
        }
        global->SetLevelSuccess(m_State.m_CutCount >= m_State.m_NeedCutTotal);
        WriteCompletion();
        return;
    case LevelCause::LastKnife:
        // The completion is written only if the level ends without the prompt.
        global->SetLevelSuccess(m_State.m_CutCount >= m_State.m_NeedCutTotal);
        return;
    case LevelCause::ScreenCleared:
        global->SetLevelSuccess(true);
        m_State.m_CompletePercent = 100;
        global->SetLevelComplete(100);
        global->SetLevelCombo(m_State.m_ComboCount);
        return;
    case LevelCause::Bomb:
    case LevelCause::Checkpoint: WriteLostByBombOrCheckpoint(); return;
    case LevelCause::GaveUp:
        // The prompt is only offered for a lost level, so this changes nothing after it;
        // called in play it must not pass on the previous level's outcome.
        global->SetLevelSuccess(false);
        WriteCompletion();
        return;
    }
}

void PlayingGameLayer::WriteCompletion()
{
    m_State.m_CompletePercent = CompletionPercent();
    GameGlobalMgr::instance()->SetLevelComplete(m_State.m_CompletePercent);
    GameGlobalMgr::instance()->SetLevelCombo(m_State.m_ComboCount);
}

void PlayingGameLayer::WriteLostByBombOrCheckpoint()
{
    GameGlobalMgr* global = GameGlobalMgr::instance();
    if (m_State.m_GameMode == GameMode::ScoreGame || IsBonusStage(m_State.m_CurLevel) ||
        m_State.m_TargetType == TargetType::ClearScreen)
        global->SetLevelSuccess(false);
    if (m_State.m_GameMode != GameMode::Levels)
        return;
    const int pct = CompletionPercent();
    // A bomb in a deflect-bombs level is judged as in a fruit-target level: won only
    // with the count met. Leaving the flag alone would pass on the previous level's
    // outcome, and a bomb after a won level would count as a win.
    if (m_State.m_TargetType == TargetType::CutFruit || m_State.m_TargetType == TargetType::DeflectBombs)
        global->SetLevelSuccess(pct >= 100);
    global->SetLevelComplete(pct);
    global->SetLevelCombo(m_State.m_ComboCount);
}

void PlayingGameLayer::ShowPlayOver(LevelEnd over)
{
    m_State.m_LevelEnd = over;
    StopFingerTips();
    if (m_PlayNumLayer)
        m_PlayNumLayer->PlayOverShow();
}

// Offers the watch-video continue prompt when the level was lost, in mode 2, with
// lives to spare, once per level, and a video is ready (or the host cannot say).
bool PlayingGameLayer::ContinueOffered()
{
    if (GameGlobalMgr::instance()->isLevelSuccess() || m_State.m_ContinueShown != 0 ||
        m_State.m_GameMode != GameMode::Levels || m_State.m_LifeNum > 2)
        return false;
    if (HostBridge::GetVideoADStatus() != 1)
        return false;
    // Without the prompt the level would hang; it ends as without the offer.
    zen::Layer* prompt = CreateWatchAdLayer();
    if (!prompt)
        return false;
    removeChildByTag(kTagFrontBoard, true);
    StopFingerTips();
    prompt->setPosition(0.0f, 240.0f);
    addChild(prompt, 4, kTagFrontBoard);
    prompt->runAction(zen::MoveTo::create(0.3f, {0.0f, 0.0f}));
    m_State.m_ContinueShown = 1;
    m_State.m_LevelEnd = m_State.IsGameOver() ? LevelEnd::OfferedAfterBomb : LevelEnd::Offered;
    return true;
}

void PlayingGameLayer::TransToGameOverShow()
{
    // The end of a bomb's explosion settles the level the bomb ended; otherwise this is
    // a mode-1 checkpoint ending a level in play. Any other ending came first and stands.
    SettleLevel(m_State.m_LevelEnd == LevelEnd::Exploding ? LevelCause::Bomb : LevelCause::Checkpoint);
}

void PlayingGameLayer::LevelFailShow()
{
    // The prompt's "give up" (or a level ended as lost while in play). Once the level
    // is over, or while a bomb's explosion is still to settle it, a second call would
    // bring in a second result board.
    SettleLevel(LevelCause::GaveUp);
}

// --- Continue and resume ------------------------------------------------------------------

void PlayingGameLayer::AddTime(int seconds)
{
    m_State.m_Clock.Add(seconds);
    if (m_PlayNumLayer)
        m_PlayNumLayer->AddTimeCall(seconds);
}

void PlayingGameLayer::ContinueGameStart(const LimitType limitType)
{
    // The explosion settles the level first; nothing can be continued before that.
    if (m_State.m_LevelEnd == LevelEnd::Exploding)
        return;
    CSoundMgr::instance()->PlayEffect(PlaySound::kGameReady);
    m_State.m_LevelEnd = LevelEnd::InPlay;
    // A knife-budget level ends by time-over too; the knives alone would leave the
    // clock at zero, and the next tick would end the level again at once.
    const bool timeRanOut = m_State.m_GameMode == GameMode::Levels && m_State.m_Clock.IsTimeOver() == 0;
    if (limitType != LimitType::Knives || timeRanOut)
        AddTime(10);
    if (limitType == LimitType::Knives) {
        m_State.m_KnifeNum += 5;
        if (m_PlayNumLayer)
            m_PlayNumLayer->UpdateKnifeNum(m_State.m_KnifeNum);
    }
    ScheduleEvery(&PlayingGameLayer::FlyingCheckSchedule, PlayTimer::kFlyingCheckEvery, PlayTimer::kFlyingCheck);
    ScheduleEvery(&PlayingGameLayer::Update_Time_Flow, PlayTimer::kUpdateTimeFlowEvery, PlayTimer::kUpdateTimeFlow);
    ScheduleEvery(&PlayingGameLayer::ContinueTimeCount, PlayTimer::kContinueTimeCountEvery,
                  PlayTimer::kContinueTimeCount);
    SetTouchEnabled(true);
    SetPauseMenuEnabled(true);
}

void PlayingGameLayer::ContinueTimeCount(float)
{
    if (m_PlayNumLayer && m_PlayNumLayer->GetContinueCount() != 0) {
        CSoundMgr::instance()->PlayEffect(kSoundScore2);
        m_PlayNumLayer->UpdateContinueCount();
        return;
    }
    unschedule(PlayTimer::kContinueTimeCount);
    // The level may have ended again during the countdown (the five knives gone):
    // the countdown's end must not bring it back into play.
    if (m_State.HasLevelEnded())
        return;
    ScheduleEvery(&PlayingGameLayer::Update_Time_Flow, PlayTimer::kUpdateTimeFlowEvery, PlayTimer::kUpdateTimeFlow);
    SetTouchEnabled(true);
    SetPauseMenuEnabled(true);
}

void PlayingGameLayer::ContinuePlayingGame()
{
    // The pause board leaves from the end of its action, in the middle of a frame's
    // action pass: resuming there would let play's timers run in this frame while its
    // actions wait for the next, and the fruits would drift from the clock. Resuming
    // once the frame's timers have had their turn costs every part of play the same
    // frames, so the run goes on as if it had never been paused.
    zen::Node* scene = getParent();
    if (scene && scene->isRunning())
        scene->scheduleOnce([this](float) { ResumeHeldPlay(); }, PlayTimer::kResumeHeldPlayAfter,
                            PlayTimer::kResumeHeldPlay);
    else
        ResumeHeldPlay();
}

void PlayingGameLayer::ResumeHeldPlay()
{
    // A held pause gives back what it took: touch as it was, and the pause button that
    // was pressed. Without one, closing the board resumes a level in play, and is no
    // way back into a level that has ended.
    const bool held = m_PlayHold.isHolding();
    const bool touch = held ? m_TouchBeforePause : !m_State.HasLevelEnded();
    if (held)
        m_PlayHold.release();
    else
        resume();
    SetTouchEnabled(touch);
    if (held || !m_State.HasLevelEnded())
        SetPauseMenuEnabled(true);
}
