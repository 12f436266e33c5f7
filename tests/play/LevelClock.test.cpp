// The level clock: the mode-1 stage script and its checkpoints, time-over, the
// warnings, the periodic barricades, the end decision's questions to the host, and
// the continue and resume paths.
#include "core/GameRandom.h"
#include "play/PlayingGameLayer.h"

#include "PlayFixture.h"
#include "RandSeeds.h"

#include "core/GameGlobalMgr.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayTimers.h"

#include <gtest/gtest.h>

using namespace play_test;

namespace {

// Drives the level clock by calling Update_Time_Flow directly, so a tick happens exactly where a
// test asks for one and no stage time passes with it. Pictures and moving barricades therefore
// stay as they are until a test steps the stage.
class ClockTest : public PlayLayerTest {
protected:
    // Runs only the step of tick t: the counter is put at t - 1 and one call moves it on. The
    // ticks jumped over never run, so their effects (a producer stopped, a score checked) are
    // missing, and the seconds in m_Clock are not moved by the jump. A passed tick 190 leaves the
    // counter at 15, not at t.
    void TickTo(int t)
    {
        m_Layer->stateForTests().m_TimeTicks = t - 1;
        m_Layer->Update_Time_Flow(0.0f);
    }
    // Runs n ticks in sequence with all their effects. Tests about remaining seconds need this one
    // rather than TickTo, because the seconds are counted down by the ticks themselves.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            m_Layer->Update_Time_Flow(0.0f);
    }
    // Warning pictures on screen: sprites at z-order 4 without a tag.
    int Warnings() const
    {
        // The comparison is added as 0 or 1. The tag test matters because the finger hint is also
        // drawn at z 4 but carries a tag, so it is not counted here.
        int n = 0;
        for (const zen::Node* child : m_Layer->getChildren())
            n += child->getLocalZOrder() == 4 && child->getTag() == zen::kInvalidTag;
        return n;
    }
};

// --- Mode 1 ----------------------------------------------------------------------------

TEST_F(ClockTest, TheModeOneScriptSetsTheFlightPatternByTick)
{
    struct Case {
        int tick, pattern; // -1: left as it was
    };
    // The rows sit on both sides of each change: 35 still gives pattern 0 and 36 gives 1, 55 gives
    // 1 and 56 gives 5. The starting value 9 is none of the expected patterns, so a row with -1
    // shows that the tick wrote nothing.
    const Case cases[] = {{1, 0},  {20, 0},  {21, 0},  {35, 0},  {36, 1},   {55, 1},  {56, 5},
                          {80, 5}, {81, -1}, {84, -1}, {86, -1}, {112, -1}, {185, -1}};
    for (const Case c : cases) {
        Start(1);
        m_Layer->stateForTests().m_PatternIndex = 9;
        TickTo(c.tick);
        EXPECT_EQ(m_Layer->state().m_PatternIndex, c.pattern == -1 ? 9 : c.pattern) << "tick " << c.tick;
    }
}

TEST_F(ClockTest, ModeOneChecksTheScoreAtTicks85And190Only)
{
    struct Case {
        int tick, score;
        bool ends;
        int pattern, ticksAfter;
    };
    // The scores lie one point either side of each limit: 2799 fails and 2800 passes at tick 85,
    // 4499 fails and 4500 passes at tick 190. Passing at 85 sets pattern 4; passing at 190 sends
    // the counter back to 15. Ticks 100 and 189 with no points show that nothing is checked in
    // between.
    const Case cases[] = {
        {85, 2799, true, 9, 85},   {85, 2800, false, 4, 85}, {190, 4499, true, 9, 190},
        {190, 4500, false, 9, 15}, {100, 0, false, 9, 100},  {189, 0, false, 9, 189},
    };
    for (const Case c : cases) {
        Start(1);
        // The ticks below are direct calls and do not need this timer. It is scheduled so that the
        // isScheduled check can tell a failed checkpoint, which stops it, from a passed one, which
        // leaves it running.
        m_Layer->ScheduleEvery(&PlayingGameLayer::Update_Time_Flow, PlayTimer::kUpdateTimeFlowEvery,
                               PlayTimer::kUpdateTimeFlow);
        m_Layer->stateForTests().m_PatternIndex = 9;
        m_Layer->stateForTests().m_CurrentScore = c.score;
        TickTo(c.tick);
        SCOPED_TRACE("tick " + std::to_string(c.tick) + ", score " + std::to_string(c.score));
        EXPECT_EQ(PlayOvers(), c.ends ? 1 : 0);
        EXPECT_EQ(m_Layer->isScheduled(PlayTimer::kUpdateTimeFlow), !c.ends);
        EXPECT_EQ(m_Layer->state().m_PatternIndex, c.pattern);
        EXPECT_EQ(m_Layer->state().m_TimeTicks, c.ticksAfter);
        if (c.ends) {
            EXPECT_FALSE(GameGlobalMgr::instance()->isLevelSuccess());
        }
        if (c.tick == 85 && !c.ends) {
            EXPECT_TRUE(m_Layer->isScheduled(PlayTimer::kProduceFruits));
        }
    }
}

TEST_F(ClockTest, AfterASecondCheckpointPassedTheScriptResumesAtTick16)
{
    // Passing tick 190 leaves the counter at 15, so the next tick is 16. Pattern 2 is put in first
    // to make sure the 0 read at the end was written by tick 16 and is not left over.
    Start(1);
    m_Layer->stateForTests().m_CurrentScore = 4500;
    TickTo(190);
    m_Layer->stateForTests().m_PatternIndex = 2;
    Ticks(1);
    EXPECT_EQ(m_Layer->state().m_TimeTicks, 16);
    EXPECT_EQ(m_Layer->state().m_PatternIndex, 0);
}

TEST_F(ClockTest, ModeOneStopsAndRestartsTheProducer)
{
    Start(1);
    m_Layer->ScheduleEvery(&PlayingGameLayer::ProduceFruitsSchedule, PlayTimer::kProduceFruitsEvery,
                           PlayTimer::kProduceFruits);
    // Each of these ticks changes the producer: 81 stops it and shows a warning, 85 starts it, 140
    // stops it, 145 starts it with pattern 2. The checks must keep this order, since each one
    // reads the state the tick before it left.
    TickTo(81);
    EXPECT_FALSE(m_Layer->isScheduled(PlayTimer::kProduceFruits));
    EXPECT_EQ(Warnings(), 1);
    // 3000 is above the 2800 that tick 85 asks for. With too few points that tick would end the
    // level instead of restarting the producer.
    m_Layer->stateForTests().m_CurrentScore = 3000;
    TickTo(85);
    EXPECT_TRUE(m_Layer->isScheduled(PlayTimer::kProduceFruits));
    TickTo(140);
    EXPECT_FALSE(m_Layer->isScheduled(PlayTimer::kProduceFruits));
    TickTo(145);
    EXPECT_TRUE(m_Layer->isScheduled(PlayTimer::kProduceFruits));
    EXPECT_EQ(m_Layer->state().m_PatternIndex, 2);
}

TEST_F(ClockTest, ModeOneMovesTheBarricadesOnItsOwnTicks)
{
    Start(1);
    // Enough points to pass the check at tick 85, so the script can be followed through to tick
    // 150.
    m_Layer->stateForTests().m_CurrentScore = 5000;
    for (int t = 1; t <= 150; ++t) {
        // Taken afresh on every round, after the previous round's second of stage time, so the
        // difference counts just the sounds of this one tick.
        const int before = Count(sounds(), "ZS_Gangban.mp3");
        TickTo(t);
        // The sound marks a barricade coming or going. The pillar is in place after tick 20 and
        // gone after 55; the floor is there after 86 and gone after 145. Ticks 66 and 112 are
        // checked by their sound alone.
        const bool toggles = t == 20 || t == 55 || t == 66 || t == 86 || t == 112 || t == 145;
        EXPECT_EQ(Count(sounds(), "ZS_Gangban.mp3") - before, toggles ? 1 : 0) << "tick " << t;
        m_Stage->stepSeconds(1.0); // moves finish and leaving barricades are removed
        if (t == 20) {
            EXPECT_TRUE(m_Layer->getChildByTag(kTagPillar));
        }
        if (t == 55) {
            EXPECT_FALSE(m_Layer->getChildByTag(kTagPillar));
        }
        if (t == 86) {
            EXPECT_TRUE(m_Layer->getChildByTag(kTagFloor));
        }
        if (t == 145) {
            EXPECT_FALSE(m_Layer->getChildByTag(kTagFloor));
        }
    }
}

// --- Level mode --------------------------------------------------------------------------

TEST_F(ClockTest, ALevelOfTSecondsEndsOnTickTPlusOne)
{
    struct Case {
        int cut, total;
        bool won;
        int percent;
    };
    // The percentage is cuts over cuts needed: 3 of 20 gives 15 and a loss, 20 of 20 gives 100 and
    // a win. Both rows end by the clock, so time running out is not a loss in itself.
    for (const Case c : {Case{3, 20, false, 15}, Case{20, 20, true, 100}}) {
        Start(2, 5, 7);
        const int seconds = GameGlobalMgr::instance()->GetTimeTotal();
        ASSERT_LT(seconds, 60) << "the HUD clock counts seconds only under a minute";
        m_Layer->stateForTests().m_CutCount = c.cut;
        m_Layer->stateForTests().m_NeedCutTotal = c.total;
        // Scheduled so that the later check on it proves something: the ending has to take down a
        // timer other than the clock's own.
        m_Layer->ScheduleEvery(&PlayingGameLayer::FlyingCheckSchedule, PlayTimer::kFlyingCheckEvery,
                               PlayTimer::kFlyingCheck);
        // After as many ticks as the level has seconds the clock reads 0 but the level is still
        // open. The end comes on the next tick, which finds the clock already at 0.
        Ticks(seconds);
        EXPECT_FALSE(m_Layer->state().IsGameOver());
        EXPECT_EQ(m_Stage->hud()->IsTimeOver(), 0);
        Ticks(1);
        EXPECT_TRUE(m_Layer->state().IsGameOver());
        EXPECT_FALSE(m_Layer->IsTouchEnabled());
        EXPECT_FALSE(m_Layer->isScheduled(PlayTimer::kFlyingCheck)) << "every timer of the layer stops";
        EXPECT_EQ(PlayOvers(), 1);
        EXPECT_EQ(GameGlobalMgr::instance()->isLevelSuccess(), c.won);
        EXPECT_EQ(GameGlobalMgr::instance()->ReturnLevelComplete(), c.percent);
    }
}

// The play state keeps the clock: a level runs out of time with no HUD to show it,
// and a continue gives the time back.
TEST_F(ClockTest, ALevelWithoutItsHudStillRunsOutOfTime)
{
    Start(2, 5, 7);
    const int seconds = GameGlobalMgr::instance()->GetTimeTotal();
    // Removed before the first tick, so the whole countdown has to come from m_Clock in the play
    // state.
    m_Layer->RemoveHud();
    Ticks(seconds);
    EXPECT_FALSE(m_Layer->state().HasLevelEnded());
    EXPECT_EQ(m_Layer->state().m_Clock.IsTimeOver(), 0);
    Ticks(1);
    EXPECT_TRUE(m_Layer->state().HasLevelEnded());
    // The continue is of the knife kind, yet the clock goes from 0 to 10, because it had run out.
    // Without those seconds the next tick would end the level again.
    m_Layer->ContinueGameStart(LimitType::Knives);
    EXPECT_EQ(m_Layer->state().m_Clock.IsTimeOver(), 10);
}

TEST_F(ClockTest, TheTimeWarningShowsOnceWithFourSecondsLeft)
{
    Start(2, 5, 7);
    const int seconds = GameGlobalMgr::instance()->GetTimeTotal();
    // The tick that begins with four seconds left shows the picture, and the clock reads 3 once it
    // is done. So there is no warning after seconds - 4 ticks, and one after the tick that
    // follows.
    Ticks(seconds - 4);
    EXPECT_EQ(Warnings(), 0);
    Ticks(1);
    EXPECT_EQ(m_Stage->hud()->IsTimeOver(), 3);
    EXPECT_EQ(Warnings(), 1);
    // Three more ticks bring the clock to 0 with the level still open. No stage time passes, so a
    // second warning would stand beside the first and make the count 2.
    Ticks(3);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(ClockTest, ABonusStageWarnsEveryFourthTickAndEndsWon)
{
    for (int level : {1000, 1001}) {
        Start(2, level);
        SCOPED_TRACE("level " + std::to_string(level));
        // With the flag cleared and a target of 50 cuts, the success read after the last tick must
        // have been written by the ending of the bonus stage itself.
        GameGlobalMgr::instance()->SetLevelSuccess(false);
        m_Layer->stateForTests().m_NeedCutTotal = 50;
        int shown = 0;
        for (int t = 1; t <= 12; ++t) {
            Ticks(1);
            // The pictures pile up because the stage is not stepped, so the value kept from the
            // twelfth tick is the number shown during the whole stage.
            shown = Warnings();
        }
        // Ticks 1, 5 and 9, and the four-seconds warning at tick 9 too.
        EXPECT_EQ(shown, 4);
        EXPECT_FALSE(m_Layer->state().IsGameOver());
        Ticks(1);
        EXPECT_TRUE(m_Layer->state().IsGameOver());
        EXPECT_TRUE(GameGlobalMgr::instance()->isLevelSuccess());
    }
}

TEST_F(ClockTest, BarricadesMoveByTheClockFromLevel9)
{
    struct Case {
        const char* name;
        int level, target, pattern, toggles; // in 16 ticks
    };
    // The rows mark out the range: level 8 has no moves and level 9 has them, 999 has them and
    // 1000 does not. The last two rows differ only in the level, so the bonus stage alone accounts
    // for the change from 2 to 0. Level 9 with side throws shows that target and pattern matter
    // too.
    const Case cases[] = {
        {"level 8", 8, 1, 0, 0},
        {"level 9, fruit target", 9, 1, 0, 2},
        {"level 9, side throws", 9, 2, 2, 0},
        {"level 999", 999, 1, 3, 2},
        {"level 1000 is a bonus stage", 1000, 1, 3, 0},
    };
    for (const Case& c : cases) {
        Start(2, c.level, 7);
        m_Layer->stateForTests().m_TargetType = TargetTypeOf(c.target);
        m_Layer->stateForTests().m_PatternIndex = c.pattern;
        m_Layer->stateForTests().m_LimitType = LimitType::Time;
        Ticks(16);
        EXPECT_EQ(Count(sounds(), "ZS_Gangban.mp3"), c.toggles) << c.name;
    }
}

TEST_F(ClockTest, AClearTheScreenLevelDrawsEveryFifthTickForFloorOrPillar)
{
    for (int pattern : {0, 1}) {
        Start(2, 9, 7);
        m_Layer->stateForTests().m_TargetType = TargetType::ClearScreen;
        m_Layer->stateForTests().m_PatternIndex = pattern;
        const unsigned seed = 99;
        // One draw for each fifth tick: 5, 10, 15 and 20. The list is worked out ahead from the
        // same seed the layer is then given.
        const std::vector<int> draws = DrawsOf(seed, 4);
        // Must come after Start and right before the ticks. A random number taken in between, or a
        // further one taken within the ticks, would shift the sequence away from the expected
        // draws.
        SeedGameRand(seed);
        Ticks(20);
        int expected = 0;
        // An even draw moves the pillar under both patterns, while an odd one moves the floor only
        // from pattern 1. Draws of 4 and 7 would add one move under pattern 0 and two under
        // pattern 1, so pattern 1 always expects all four.
        for (int r : draws)
            expected += (r % 2 == 0) || pattern >= 1; // even: pillar; odd: floor, from pattern 1
        EXPECT_EQ(Count(sounds(), "ZS_Gangban.mp3"), expected) << "pattern " << pattern;
    }
}

// --- The end decision asks the host only when a continue may be offered --------------------

TEST_F(ClockTest, TheContinueIsConsideredOnlyForALostLevelWithLivesToSpare)
{
    struct Case {
        const char* name;
        int mode, lives, shown, cut;
        bool asks;
    };
    // The two asking rows have mode 2, fewer than three lives, no earlier offer and no win. Each
    // of the other rows breaks one of these conditions.
    const Case cases[] = {
        {"lives 3", 2, 3, 0, 0, false},        {"lives 2", 2, 2, 0, 0, true}, {"lives 1", 2, 1, 0, 0, true},
        {"offered before", 2, 2, 1, 0, false}, {"won", 2, 2, 0, 20, false},   {"mode 1", 1, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        Start(c.mode);
        GameGlobalMgr::instance()->SetRelifeFlag(false); // the mode-1 play-over asks otherwise
        m_Layer->stateForTests().m_LifeNum = c.lives;
        m_Layer->stateForTests().m_ContinueShown = c.shown;
        m_Layer->stateForTests().m_CutCount = c.cut;
        // Only the question is counted, as a difference from the calls made before. Whether a
        // prompt then appears depends on the host's answer, which this test does not look at.
        const int asked = host().countOf("GetVideoADStatus");
        m_Layer->TransToGameOverShow();
        EXPECT_EQ(host().countOf("GetVideoADStatus") - asked, c.asks ? 1 : 0) << c.name;
    }
}

// --- Each level ends once, whatever the order of its endings --------------------------------

enum class Event {
    TimeOver, // the clock reaches zero
    LastKnife, // the last knife leaves the field, an ordinary fruit still in it
    Cleared, // a knife leaves the field with no ordinary fruit left in it
    Bomb, // a plain knife reaches a bomb
    ExplosionEnds, // 4 s pass: a bomb's explosion has run its course
    Checkpoint, // mode 1 reaches tick 85 with too few points
    Cut, // a knife cuts an ordinary fruit (in mode 1 its points fly for 1 s)
    Wait, // 4 s pass
    Decline, // the continue prompt's "give up"
    Continue, // a continue or a revive with five knives
};

// One order of endings and what must be left after it. The events run from first to last on the
// same layer, so a later one meets whatever the earlier ones left behind.
struct EndingCase {
    const char* name;
    int mode, target;
    std::vector<Event> events;
    bool won;
    int percent; // -1: not written (mode 1)
    int playOvers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndingCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const EndingCase& row, std::ostream* out)
{
    *out << row.name;
}

class EndingEvents : public ClockTest {
protected:
    // Brings about one event by setting up its condition and then running a single step of play.
    // No case resets the level first, so events can be chained, also after the level has ended.
    void Run(Event event)
    {
        switch (event) {
        case Event::TimeOver:
            // Takes the seconds straight from m_Clock, so none of the ordinary tick effects happen
            // on the way; the one real tick below then ends the level. The limit of 10000 keeps a
            // clock that never reaches 0 from hanging the test.
            for (int i = 0; i < 10000 && m_Stage->hud()->IsTimeOver() > 0; ++i)
                m_Layer->stateForTests().m_Clock.Tick();
            m_Layer->Update_Time_Flow(0.0f);
            break;
        case Event::LastKnife:
            // With no knives in stock, the one added below is the last. The fruit is placed far
            // above that knife's path, so it stays uncut and the field does not count as cleared.
            m_Layer->stateForTests().m_KnifeNum = 0;
            Fruit(1, {400, 420});
            m_Layer->AddKnife({828, 100}, {10, 0});
            m_Layer->Tick();
            break;
        case Event::Cleared:
            // Empties the list of flying fruits before the knife leaves, which is what sets this
            // case apart from the last knife.
            m_Layer->stateForTests().m_FlyingFruits.clear();
            m_Layer->AddKnife({828, 100}, {10, 0});
            m_Layer->Tick();
            break;
        case Event::Bomb:
            // Bomb and knife start on the same spot, so they meet in the very next step.
            Fruit(kKindBomb, {400, 240});
            m_Layer->AddKnife({400, 240}, {10, 0});
            m_Layer->Tick();
            break;
        case Event::Checkpoint:
            // One short of 85, so that the next tick is the checkpoint. The score stays as the
            // test left it and has to be under 2800 for this to be an ending.
            m_Layer->stateForTests().m_TimeTicks = 84;
            m_Layer->Update_Time_Flow(0.0f);
            break;
        case Event::Cut:
            Fruit(1, {300, 300});
            m_Layer->AddKnife({300, 300}, {10, 0});
            m_Layer->Tick();
            break;
        case Event::ExplosionEnds:
        case Event::Wait: m_Stage->stepSeconds(4.0); break;
        case Event::Decline: m_Layer->LevelFailShow(); break;
        case Event::Continue:
            // As the revive does: play goes on, and its result board leaves.
            m_Layer->ContinueGameStart(LimitType::Knives);
            if (zen::Node* board = m_Layer->getChildByTag(kTagBoard))
                board->removeFromParentAndCleanup(true);
            break;
        }
    }
};

class LevelEndTest : public EndingEvents, public ::testing::WithParamInterface<EndingCase> { };

TEST_P(LevelEndTest, TheFirstEndingStandsUntilAContinue)
{
    const EndingCase& c = GetParam();
    Start(c.mode);
    GameGlobalMgr* global = GameGlobalMgr::instance();
    // These starting values are chosen so that a missing write shows up. A loss has to overwrite
    // the true, and the -1 survives where no percentage is written, as the mode 1 rows expect.
    global->SetLevelSuccess(true); // the level before was won
    global->SetLevelComplete(-1);
    global->SetTotalScore(500);
    m_Layer->stateForTests().m_TargetType = TargetTypeOf(c.target);
    // Half of the cuts needed, hence the 50 in the lost rows of mode 2. No event may raise it: a
    // fruit cut after the end must leave the 10 alone.
    m_Layer->stateForTests().m_CutCount = 10;
    m_Layer->stateForTests().m_NeedCutTotal = 20;
    for (Event event : c.events)
        Run(event);
    EXPECT_EQ(PlayOvers(), c.playOvers);
    EXPECT_EQ(global->isLevelSuccess(), c.won);
    EXPECT_EQ(global->ReturnLevelComplete(), c.percent);
    EXPECT_EQ(m_Layer->state().m_CutCount, 10) << "cuts after the end do not count";
    EXPECT_EQ(global->GetTotalScore(), 500) << "points after the end do not count";
    EXPECT_TRUE(m_Layer->state().HasLevelEnded());
    // Mode 1 is left out because a missed checkpoint there ends the level without making it game
    // over.
    if (c.mode == 2) {
        EXPECT_TRUE(m_Layer->state().IsGameOver());
    }
    EXPECT_FALSE(m_Layer->onTouchBegan(nullptr)) << "no throw after the end";
}

using E = Event;
// Whichever ending comes first decides the result. Cleared then LastKnife is won with 100, while
// TimeOver then Cleared is lost with 50, and both give a single play-over. Two play-overs appear
// just in the rows with a Continue between two endings.
const EndingCase kEndings[] = {
    {"TimeOverThenLastKnife", 2, 1, {E::TimeOver, E::LastKnife}, false, 50, 1},
    {"LastKnifeThenTimeOver", 2, 1, {E::LastKnife, E::TimeOver}, false, 50, 1},
    {"TimeOverDuringTheExplosion", 2, 1, {E::Bomb, E::TimeOver, E::ExplosionEnds}, false, 50, 1},
    {"LastKnifeDuringTheExplosion", 2, 1, {E::Bomb, E::LastKnife, E::ExplosionEnds}, false, 50, 1},
    {"TwoBombs", 2, 1, {E::Bomb, E::Bomb, E::ExplosionEnds}, false, 50, 1},
    {"TimeOverThenABomb", 2, 1, {E::TimeOver, E::Bomb, E::ExplosionEnds}, false, 50, 1},
    {"BombInADeflectBombsLevelAfterAWin", 2, 2, {E::Bomb, E::ExplosionEnds}, false, 50, 1},
    {"ClearedThenLastKnife", 2, 0, {E::Cleared, E::LastKnife}, true, 100, 1},
    {"ClearedThenABomb", 2, 0, {E::Cleared, E::Bomb, E::ExplosionEnds}, true, 100, 1},
    {"TimeOverThenCleared", 2, 0, {E::TimeOver, E::Cleared}, false, 50, 1},
    {"CheckpointThenABomb", 1, 1, {E::Checkpoint, E::Bomb, E::ExplosionEnds}, false, -1, 1},
    {"ABombThenACheckpoint", 1, 1, {E::Bomb, E::Checkpoint, E::ExplosionEnds}, false, -1, 1},
    {"PointsInFlightAtACheckpoint", 1, 1, {E::Cut, E::Checkpoint, E::Wait}, false, -1, 1},
    {"ACutAfterTimeOver", 2, 1, {E::TimeOver, E::Cut, E::Wait}, false, 50, 1},
    {"DeclinedTwice", 2, 1, {E::Decline, E::Decline}, false, 50, 1},
    {"DeclinedAfterTimeOver", 2, 1, {E::TimeOver, E::Decline}, false, 50, 1},
    {"DeclinedDuringTheExplosion", 2, 1, {E::Bomb, E::Decline, E::ExplosionEnds}, false, 50, 1},
    // A continue is the way back: the level can end once more.
    {"EndedAgainAfterAContinue", 2, 1, {E::LastKnife, E::Continue, E::LastKnife}, false, 50, 2},
    {"EndedDuringTheContinueCountdown", 2, 1, {E::LastKnife, E::Continue, E::LastKnife, E::Wait}, false, 50, 2},
    {"ABombAfterARevive", 1, 1, {E::Checkpoint, E::Continue, E::Bomb, E::ExplosionEnds}, false, -1, 2},
};

// The row names become part of the test names, so GoogleTest needs them to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EventOrders, LevelEndTest, ::testing::ValuesIn(kEndings),
                         [](const auto& row) { return std::string(row.param.name); });

// Some endings let play run on behind their board (fruits keep coming with their
// sounds, the Back key waits for the board); a bomb stops it, whenever it comes.
struct PlayBehindCase {
    const char* name;
    int mode;
    std::vector<Event> events;
    // Expected value of IsGameOver once the events have run; the level itself has ended in either
    // case.
    bool stopped;
};

void PrintTo(const PlayBehindCase& row, std::ostream* out)
{
    *out << row.name;
}

class PlayBehindTheBoardTest : public EndingEvents, public ::testing::WithParamInterface<PlayBehindCase> { };

TEST_P(PlayBehindTheBoardTest, RunsOnUntilABomb)
{
    const PlayBehindCase& c = GetParam();
    Start(c.mode);
    m_Layer->stateForTests().m_TargetType = TargetType::CutFruit;
    m_Layer->stateForTests().m_NeedCutTotal = 20;
    // Fewer than three lives together with the host's answer of 1 lets the continue prompt appear
    // in mode 2. Without the prompt a lost level would not leave play running behind it.
    m_Layer->stateForTests().m_LifeNum = 2;
    host().setAnswer("GetVideoADStatus", 1);
    for (Event event : c.events)
        Run(event);
    ASSERT_TRUE(m_Layer->state().HasLevelEnded());
    EXPECT_EQ(m_Layer->state().IsGameOver(), c.stopped);
    // The producer is called directly and its throw sound counted: one if play goes on behind the
    // board, none if it has stopped.
    const int before = Count(sounds(), "ZS_ThrowFruit.mp3");
    m_Layer->ProduceFruitsSchedule(0.0f);
    EXPECT_EQ(Count(sounds(), "ZS_ThrowFruit.mp3") - before, c.stopped ? 0 : 1);
}

// The bomb behind the prompt has no wait after it, so play must stop from the hit and not from the
// end of the explosion. Declining the prompt stops play as well.
const PlayBehindCase kPlayBehind[] = {
    {"ContinuePromptAfterTimeOver", 2, {E::TimeOver}, false},
    {"ContinuePromptAfterTheLastKnife", 2, {E::LastKnife}, false},
    {"ABombBehindTheContinuePrompt", 2, {E::TimeOver, E::Bomb}, true},
    {"ContinuePromptAfterABomb", 2, {E::Bomb, E::ExplosionEnds}, true},
    {"ModeOneCheckpoint", 1, {E::Checkpoint}, false},
    {"ABombAfterACheckpoint", 1, {E::Checkpoint, E::Bomb}, true},
    {"DeclinedPrompt", 2, {E::TimeOver, E::Decline}, true},
};

INSTANTIATE_TEST_SUITE_P(Endings, PlayBehindTheBoardTest, ::testing::ValuesIn(kPlayBehind),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ClockTest, ResumingFromThePauseDoesNotReopenAnEndedLevel)
{
    // Touch is off and the level ended before the pause. On a level still in play the same pause
    // and resume turn touch on, so this checks that the resume looks at the ended state first.
    m_Layer->SetTouchEnabled(false);
    m_Layer->LevelFailShow();
    m_Layer->pause();
    m_Layer->ContinuePlayingGame();
    m_Stage->stepFrames(1); // play resumes once the frame's timers have had their turn
    EXPECT_FALSE(m_Layer->isPaused());
    EXPECT_FALSE(m_Layer->IsTouchEnabled());
    EXPECT_TRUE(m_Layer->state().HasLevelEnded());
}

// --- Continue and resume -------------------------------------------------------------------

TEST_F(ClockTest, AKnifeContinueAddsFiveKnivesAndRestartsPlay)
{
    // The ended state is written by hand, without any ending being run, so the effects seen
    // afterwards are those of the continue alone.
    m_Layer->stateForTests().m_KnifeNum = 0;
    m_Layer->stateForTests().m_LevelEnd = PlayState::LevelEnd::Over;
    m_Layer->ContinueGameStart(LimitType::Knives);
    EXPECT_EQ(m_Layer->state().m_KnifeNum, 5);
    EXPECT_FALSE(m_Layer->state().IsGameOver());
    EXPECT_TRUE(m_Layer->IsTouchEnabled());
    for (const char* timer : {PlayTimer::kFlyingCheck, PlayTimer::kUpdateTimeFlow, PlayTimer::kContinueTimeCount})
        EXPECT_TRUE(m_Layer->isScheduled(timer)) << timer;
    EXPECT_EQ(Count(sounds(), "ZS_gameready.mp3"), 1);

    // Long enough for the whole countdown. Its timer then takes itself down, while the clock timer
    // has to be left running.
    m_Stage->stepSeconds(4.5);
    EXPECT_EQ(Count(sounds(), "ZS_score_2.mp3"), 3) << "3, 2, 1";
    EXPECT_FALSE(m_Layer->isScheduled(PlayTimer::kContinueTimeCount));
    EXPECT_TRUE(m_Layer->isScheduled(PlayTimer::kUpdateTimeFlow));
}

// The countdown's end asks for the clock tick again; the clock is already running and
// must keep its 1.1 s rhythm (66 frames), not start a fresh interval there.
TEST_F(ClockTest, TheClockKeepsItsRhythmThroughTheContinueCountdown)
{
    m_Layer->stateForTests().m_KnifeNum = 0;
    m_Layer->stateForTests().m_LevelEnd = PlayState::LevelEnd::Over;
    m_Layer->ContinueGameStart(LimitType::Knives);
    m_Layer->stateForTests().m_KnifeNum = 100; // nothing ends the level while we watch
    std::vector<int> tickFrames;
    int ticks = m_Layer->state().m_TimeTicks;
    // At 60 frames a second this is ten seconds, room for about nine clock ticks of 66 frames.
    for (int frame = 0; frame < 600; ++frame) {
        m_Stage->stepFrames(1);
        if (m_Layer->state().m_TimeTicks != ticks) {
            ticks = m_Layer->state().m_TimeTicks;
            tickFrames.push_back(frame);
        }
    }
    // The watch has to reach past the end of the countdown, or the moment at which the rhythm
    // could break would not be covered.
    ASSERT_FALSE(m_Layer->isScheduled(PlayTimer::kContinueTimeCount)) << "the countdown is over";
    ASSERT_GE(tickFrames.size(), 8u);
    // A clock restarted by the countdown's end would show as one long gap. If 40 frames of an
    // interval had already passed, that gap would be 106 frames instead of 66. The one frame of
    // tolerance is for rounding.
    for (std::size_t i = 1; i < tickFrames.size(); ++i)
        EXPECT_NEAR(tickFrames[i] - tickFrames[i - 1], 66, 1) << "tick " << i;
}

TEST_F(ClockTest, ATimeContinueAddsTenSeconds)
{
    Start(2, 5, 7);
    const int seconds = GameGlobalMgr::instance()->GetTimeTotal();
    // The clock is stopped short of zero, so the ten seconds are added to what is left: 5 becomes
    // 15. A time continue gives no knives, which is why their number is kept for comparison.
    Ticks(seconds - 5);
    ASSERT_EQ(m_Stage->hud()->IsTimeOver(), 5);
    const int knives = m_Layer->stateForTests().m_KnifeNum;
    m_Layer->ContinueGameStart(LimitType::Time);
    EXPECT_EQ(m_Stage->hud()->IsTimeOver(), 15);
    EXPECT_EQ(m_Layer->state().m_KnifeNum, knives);
}

// A continue after the clock ran out gives the time back whatever the level's limit,
// or the next tick would end the level again at once; one after the last knife leaves
// the clock alone.
struct ContinueCase {
    const char* name;
    int limitType; // what the prompt passes on: 0 knives, 1 time
    bool timeOver;
    int secondsAfter; // -1: as before the continue
};

class ContinueClockTest : public ClockTest, public ::testing::WithParamInterface<ContinueCase> { };

TEST_P(ContinueClockTest, GivesTheTimeBackWhenTimeRanOut)
{
    const ContinueCase& c = GetParam();
    host().setAnswer("GetVideoADStatus", 0); // no prompt: the level just ends
    const int before = m_Stage->hud()->IsTimeOver();
    // Two ways to end the level: the clock is run down to 0 and ticked once more, or the level is
    // failed with its seconds untouched.
    if (c.timeOver) {
        for (int i = 0; i < 10000 && m_Stage->hud()->IsTimeOver() > 0; ++i)
            m_Layer->stateForTests().m_Clock.Tick();
        m_Layer->Update_Time_Flow(0.0f);
    } else {
        m_Layer->LevelFailShow();
    }
    ASSERT_TRUE(m_Layer->state().HasLevelEnded());
    m_Layer->ContinueGameStart(LimitTypeOf(c.limitType));
    EXPECT_EQ(m_Stage->hud()->IsTimeOver(), c.secondsAfter < 0 ? before : c.secondsAfter);
    // Covers two clock ticks at 1.1 s each. A clock still at 0 would end the level again in that
    // time and raise the play-overs to 2.
    m_Stage->stepSeconds(2.5);
    EXPECT_FALSE(m_Layer->state().HasLevelEnded());
    EXPECT_EQ(PlayOvers(), 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, ContinueClockTest,
                         ::testing::Values(ContinueCase{"KnifeLevelTimeOver", 0, true, 10},
                                           ContinueCase{"TimeLevelTimeOver", 1, true, 10},
                                           ContinueCase{"KnifeLevelOutOfKnives", 0, false, -1}),
                         [](const auto& row) { return std::string(row.param.name); });

// The hint is drawn at z 4 on the play layer: a board that comes over the field stops
// it, or it would be drawn over the board.
class FingerHintTest : public ClockTest, public ::testing::WithParamInterface<bool> { };

TEST_P(FingerHintTest, StopsWhenABoardComesOverTheField)
{
    // True when the host lets the continue prompt come up first, false when the results follow
    // directly.
    const bool prompt = GetParam();
    m_Layer->ScheduleEvery(&PlayingGameLayer::FingerTipsShow, PlayTimer::kFingerTipsEvery, PlayTimer::kFingerTips);
    m_Stage->stepSeconds(2.0);
    // The hint has to be on screen before the board comes, or its absence later would prove
    // nothing.
    ASSERT_TRUE(m_Layer->getChildByTag(kTagFingerHint));
    m_Layer->stateForTests().m_LifeNum = 2;
    host().setAnswer("GetVideoADStatus", prompt ? 1 : 0);
    m_Layer->TransToGameOverShow();
    ASSERT_EQ(m_Layer->getChildByTag(kTagFrontBoard) != nullptr, prompt);
    EXPECT_FALSE(m_Layer->getChildByTag(kTagFingerHint));
    if (prompt)
        m_Layer->LevelFailShow(); // declined
    // Four more seconds, twice the time in which the hint first came up, so a hint timer left
    // running would show itself. Looking every half second also catches a hint that comes and
    // goes.
    for (int i = 0; i < 8; ++i) {
        m_Stage->stepSeconds(0.5);
        EXPECT_FALSE(m_Layer->getChildByTag(kTagFingerHint)) << "at " << 2.0 + 0.5 * (i + 1) << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, FingerHintTest, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "ContinuePromptThenResults" : "Results"; });

TEST_F(ClockTest, DecliningTheContinueEndsTheLevelAsLost)
{
    // The 10 cuts give 50 percent, which must be found both in the play state and in the global
    // manager that outlives the layer's own state.
    m_Layer->stateForTests().m_CutCount = 10;
    m_Layer->LevelFailShow();
    EXPECT_TRUE(m_Layer->state().IsGameOver());
    EXPECT_EQ(m_Layer->state().m_CompletePercent, 50);
    EXPECT_EQ(GameGlobalMgr::instance()->ReturnLevelComplete(), 50);
    EXPECT_EQ(PlayOvers(), 1);
}

TEST_F(ClockTest, ResumingAfterThePauseRestartsTimersActionsAndTouch)
{
    // The counterpart of the ended level above: here the level is still in play, so resuming has
    // to turn touch back on.
    m_Layer->pause();
    m_Layer->ContinuePlayingGame();
    m_Stage->stepFrames(1); // play resumes once the frame's timers have had their turn
    EXPECT_FALSE(m_Layer->isPaused());
    EXPECT_TRUE(m_Layer->IsTouchEnabled());
}

} // namespace
