// Whole levels played headless through the stage: touches at design points and time
// stepped. Knives fly where aimed, fruits are cut, the HUD shows the counts, the end
// is reached, and once the scene is replaced nothing of it is left.
#include "core/GameRandom.h"
#include "play/LeaderSprite.h"
#include "play/PlayingGameLayer.h"

#include "RandSeeds.h"
#include "support/GameStage.h"

#include "core/GameGlobalMgr.h"
#include "engine/action/Action.h"
#include "engine/director/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayTimers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace play_test;

namespace {

// The level starts when the target board would leave: 0.6 s + 2.7 s after creation.
constexpr double kLevelStart = 3.4;

// Each play of the same sound counts. The cast to int lets tests subtract two counts or compare
// them with signed numbers without unsigned wrap-around.
int Count(const std::vector<std::string>& sounds, const std::string& name)
{
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// Depth first: a node's own text goes in before its children's, and labels nested under other
// labels are found too.
void CollectLabels(const zen::Node& node, std::vector<std::string>& texts)
{
    if (auto* label = dynamic_cast<const zen::Label*>(&node))
        texts.push_back(label->getString());
    for (const zen::Node* child : node.getChildren())
        CollectLabels(*child, texts);
}

// Compares whole texts, so 12 matches a label reading "12" but not "120" or "x12". The answer is
// for the HUD as a whole: it does not tell which label carried the number.
bool HudShows(const PlayNumLayer& hud, int value)
{
    std::vector<std::string> texts;
    CollectLabels(hud, texts);
    return std::find(texts.begin(), texts.end(), std::to_string(value)) != texts.end();
}

struct Aim {
    zen::Vec2 target;
    zen::Vec2 finger;
};

// Picks the highest ordinary fruit well inside the field, right of the launcher.
bool ChooseTarget(const PlayingGameLayer& layer, Aim& aim)
{
    const zen::Vec2 launcher = layer.GetLeaderKnife()->getPosition();
    const FlyingFruitMap::Entry* best = nullptr;
    for (const FlyingFruitMap::Entry& entry : layer.state().m_FlyingFruits) {
        const zen::Vec2 p = entry.sprite->getPosition();
        // The borders themselves count as inside: a fruit at x 250 or y 440 is still taken. Kinds
        // numbered 100 and up are passed over.
        if (entry.data.Num >= 100 || p.x < 250 || p.x > 700 || p.y < 120 || p.y > 440)
            continue;
        // The strict comparison keeps the first of two fruits at equal height.
        if (!best || p.y > best->sprite->getPositionY())
            best = &entry;
    }
    // With no suitable fruit `aim` is left as the caller passed it, so it may be read only after a
    // true answer.
    if (!best)
        return false;
    aim.target = best->sprite->getPosition();
    const zen::Vec2 toward = aim.target - launcher;
    // Only the direction to the fruit matters, not its distance. A fruit at (160, 120) from the
    // launcher is 200 away, so the factor is 0.4 and the finger lands at (64, 48), which is 80
    // away and past both pull caps, 40 and 50.
    aim.finger = launcher + toward * (80.0f / toward.length()); // beyond the cap: full speed
    return true;
}

// Counterclockwise from the positive x axis, between -180 and 180, with y pointing up.
double Degrees(zen::Vec2 v)
{
    return std::atan2(v.y, v.x) * 180.0 / 3.14159265358979;
}

// Level 1 with a knife budget and the given pattern.
unsigned KnifeBudgetLevelOneSeed(int pattern)
{
    // The first draw must be even and the second must leave `pattern` when divided by 3. The
    // result is dereferenced unchecked, so `pattern` has to be 0, 1 or 2; with 3 no seed could
    // match.
    return *SeedWhere({Even(), Mod(3, pattern)});
}

class PlayLevelTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees the stage of another.
    GameStage m_Stage;
};

TEST_F(PlayLevelTest, AKnifeBudgetLevelIsPlayedToItsEnd)
{
    // Seeding has to come before startPlay, because the seed was chosen for the first draws made
    // while the level is set up. The check of the limit type below confirms that they arrived
    // there.
    SeedGameRand(KnifeBudgetLevelOneSeed(1));
    PlayingGameLayer* layer = m_Stage.startPlay(2, 1);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->state().m_LimitType, LimitType::Knives);
    // Taken after startPlay, so that calls made while the level is built do not count towards the
    // single play-over checked at the end.
    const int banners = m_Stage.host().countOf("GoogleRemoveBanner");
    m_Stage.stepSeconds(kLevelStart);
    ASSERT_TRUE(layer->IsTouchEnabled());

    bool checkedFlight = false;
    int throws = 0;
    // The bound is 2000 steps of 0.05 s, about 100 s of play. A level that does not end leaves the
    // loop and fails at the IsGameOver check instead of hanging.
    for (int step = 0; step < 2000 && !layer->state().IsGameOver(); ++step) {
        Aim aim;
        // Throwing only when nothing is in flight keeps the knife list at exactly one after the
        // drag, so front() below is the knife just thrown.
        if (layer->state().m_FlyingKnives.empty() && layer->state().m_KnifeNum > 0 && ChooseTarget(*layer, aim)) {
            const int knives = layer->state().m_KnifeNum;
            // Both ends are the same point, yet this still throws; a bare touchDown and touchUp
            // would not, as ALiftWithoutAMoveThrowsNothingAndTheKnifeKeepsSpinning shows.
            m_Stage.drag(aim.finger, aim.finger);
            ++throws;
            ASSERT_EQ(layer->state().m_KnifeNum, knives - 1);
            ASSERT_EQ(layer->state().m_FlyingKnives.size(), 1u);
            if (!checkedFlight) {
                // The knife flies along the aim, from the launcher's front end.
                zen::Sprite* knife = layer->state().m_FlyingKnives.front().m_Node;
                const zen::Vec2 start = knife->getPosition();
                EXPECT_LT(start.distance(layer->GetLeaderKnife()->getPosition()), 80.0f);
                // The sprite is read again after these frames, so the wait must stay shorter than
                // the knife's flight.
                m_Stage.stepFrames(2);
                const zen::Vec2 flown = knife->getPosition() - start;
                // Throws are quantised to whole degrees, so the flight can differ from the exact
                // aim by about one degree; 1.5 leaves room for that.
                EXPECT_NEAR(Degrees(flown), Degrees(aim.target - layer->GetLeaderKnife()->getPosition()), 1.5);
                EXPECT_GT(flown.length(), 20.0f * 3) << "full pull: 20 points a tick";
                checkedFlight = true;
            }
        }
        m_Stage.stepSeconds(0.05);
    }

    ASSERT_TRUE(layer->state().IsGameOver());
    EXPECT_EQ(layer->state().m_KnifeNum, 0);
    EXPECT_GT(throws, 10);
    EXPECT_GT(layer->state().m_CutCount, 2) << "the aimed knives cut fruits";
    EXPECT_EQ(m_Stage.host().countOf("GoogleRemoveBanner") - banners, 1) << "one play-over";
    GameGlobalMgr* global = GameGlobalMgr::instance();
    EXPECT_EQ(global->isLevelSuccess(), layer->state().m_CutCount >= layer->state().m_NeedCutTotal);
    // Multiplying before dividing keeps the percentage: 7 cuts of 30 give 700 / 30 = 23, while 7 /
    // 30 first would give 0.
    EXPECT_EQ(global->ReturnLevelComplete(), layer->state().m_CutCount * 100 / layer->state().m_NeedCutTotal);
    ASSERT_TRUE(m_Stage.hud());
    EXPECT_TRUE(HudShows(*m_Stage.hud(), 0)) << "the knife counter";
    EXPECT_TRUE(HudShows(*m_Stage.hud(), layer->state().m_CutCount)) << "the cut counter";
    // A lower bound, not an equality: the knives loaded at the level's start play ZS_blade_1.mp3
    // as well.
    EXPECT_GE(Count(m_Stage.sounds(), "ZS_blade_1.mp3") + Count(m_Stage.sounds(), "ZS_blade_2.mp3") +
                  Count(m_Stage.sounds(), "ZS_blade_3.mp3"),
              throws);
}

TEST_F(PlayLevelTest, ModeOneRunsItsScriptToTheFirstCheckpoint)
{
    SeedGameRand(5);
    PlayingGameLayer* layer = m_Stage.startPlay(1);
    ASSERT_TRUE(layer);
    const int banners = m_Stage.host().countOf("GoogleRemoveBanner");
    struct Waypoint {
        double at;
        int pattern;
        bool producing;
    };
    // Ticks every 1.1 s: 36 at 39.6 s, 56 at 61.6 s, 81 at 89.1 s, 85 at 93.5 s.
    double now = 0.0;
    // Times are absolute while stepSeconds takes a span, hence the subtraction of `now`: the steps
    // are 39, 1, 22 and 27.5 s. The first two rows lie on either side of tick 36, and the last
    // comes just after tick 81, when production stops but the pattern stays at 5.
    for (const Waypoint w :
         {Waypoint{39.0, 0, true}, Waypoint{40.0, 1, true}, Waypoint{62.0, 5, true}, Waypoint{89.5, 5, false}}) {
        m_Stage.stepSeconds(w.at - now);
        now = w.at;
        EXPECT_EQ(layer->state().m_PatternIndex, w.pattern) << "at " << w.at << " s";
        EXPECT_EQ(layer->isScheduled(PlayTimer::kProduceFruits), w.producing) << "at " << w.at << " s";
    }
    EXPECT_EQ(m_Stage.host().countOf("GoogleRemoveBanner") - banners, 0);
    // The remaining 4.5 s carry the run past tick 85 at 93.5 s.
    m_Stage.stepSeconds(94.0 - now);
    EXPECT_EQ(m_Stage.host().countOf("GoogleRemoveBanner") - banners, 1) << "the run ended at tick 85";
    EXPECT_FALSE(layer->isScheduled(PlayTimer::kUpdateTimeFlow));
    EXPECT_FALSE(GameGlobalMgr::instance()->isLevelSuccess());
    // A fruit may already have gone by now, so those still flying are added to the throw sounds
    // heard.
    EXPECT_GT(layer->state().m_FlyingFruits.size() + Count(m_Stage.sounds(), "ZS_ThrowFruit.mp3"), 80u);
}

// --- Nothing is left of a replaced scene --------------------------------------------------

struct Census {
    std::size_t nodes, actions, timers;
    bool operator==(const Census&) const = default;
};

// The counts cover everything alive, including what the stage itself holds, so a census means
// something only when compared with another one, not with zero.
Census TakeCensus()
{
    return {zen::Node::liveCount(), zen::Action::liveCount(), zen::Director::instance().getScheduler().timerCount()};
}

// Lets GoogleTest print both counts in words when the comparison fails.
std::ostream& operator<<(std::ostream& os, const Census& c)
{
    return os << c.nodes << " nodes, " << c.actions << " actions, " << c.timers << " timers";
}

TEST_F(PlayLevelTest, AReplacedPlaySceneLeavesNoNodeActionOrTimer)
{
    struct Case {
        const char* name;
        int mode, level;
        double seconds;
    };
    for (const Case c : {Case{"level 1", 2, 1, 12.0}, Case{"mode 1", 1, 1, 30.0}, Case{"level 12", 2, 12, 12.0},
                         Case{"bonus to its end", 2, 1002, 15.0}}) {
        // Both censuses follow two stepped frames, so that work put off to a later frame does not
        // show up as a difference between them.
        m_Stage.stepFrames(2);
        const Census before = TakeCensus();
        SeedGameRand(3);
        PlayingGameLayer* layer = m_Stage.startPlay(c.mode, c.level);
        ASSERT_TRUE(layer) << c.name;
        // 0.25 is exact in binary, so the passes come out even: 12 s is 48 of them. Drags made
        // before touches are enabled simply throw nothing.
        for (double t = 0.0; t < c.seconds; t += 0.25) {
            Aim aim;
            if (ChooseTarget(*layer, aim))
                m_Stage.drag(aim.finger, aim.finger);
            m_Stage.stepSeconds(0.25);
        }
        // Proves that the scene really added nodes; without this, the equality below would also
        // hold for a scene that built nothing.
        EXPECT_GT(TakeCensus().nodes, before.nodes + 10) << c.name;
        // Knives, fruits, halves, bursts and timers are all in flight here.
        zen::Director::instance().replaceScene(zen::Scene::create());
        m_Stage.stepFrames(2);
        EXPECT_EQ(TakeCensus(), before) << c.name;
    }
}

// --- Touches ----------------------------------------------------------------------------------

class TouchTest : public PlayLevelTest {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so the tests may use
    // m_Layer without checking it.
    void SetUp() override
    {
        SeedGameRand(KnifeBudgetLevelOneSeed(0));
        m_Layer = m_Stage.startPlay(2, 1);
        ASSERT_TRUE(m_Layer);
        m_Stage.stepSeconds(kLevelStart);
    }
    zen::Vec2 launcher() const { return m_Layer->GetLeaderKnife()->getPosition(); }
    PlayingGameLayer* m_Layer = nullptr;
};

TEST_F(TouchTest, ALiftWithoutAMoveThrowsNothingAndTheKnifeKeepsSpinning)
{
    const int knives = m_Layer->state().m_KnifeNum;
    m_Stage.stage().touchDown(300, 300);
    m_Stage.stage().touchUp(300, 300);
    EXPECT_TRUE(m_Layer->state().m_FlyingKnives.empty());
    EXPECT_EQ(m_Layer->state().m_KnifeNum, knives);
    m_Stage.stepFrames(3);
    EXPECT_GT(m_Layer->GetLeaderKnife()->GetKnifeSprite()->getNumberOfRunningActions(), 0u);
}

TEST_F(TouchTest, AFingerLeftOfTheLauncherThrowsFlatToTheRightWithoutTurningIt)
{
    const float before = m_Layer->GetLeaderKnife()->getRotation();
    m_Stage.drag({20, 400}, {20, 400});
    ASSERT_EQ(m_Layer->state().m_FlyingKnives.size(), 1u);
    const FlyingKnife& knife = m_Layer->state().m_FlyingKnives.front();
    // Compared exactly: the touch must not turn the launcher at all. The finger is far past the
    // cap, so the whole speed of 40 goes into x.
    EXPECT_EQ(m_Layer->GetLeaderKnife()->getRotation(), before);
    EXPECT_NEAR(knife.m_SpeedX, 40.0f, 1e-3);
    EXPECT_NEAR(knife.m_SpeedY, 0.0f, 1e-3);
}

TEST_F(TouchTest, TheSpeedGrowsWithThePullUpToTheCap)
{
    struct Case {
        float distance, speed;
    };
    // A level-mode level has been set up: the cap is 40.
    for (const Case c : {Case{10, 10}, Case{25, 25}, Case{40, 40}, Case{200, 40}}) {
        m_Stage.drag(launcher() + zen::Vec2(c.distance, 0), launcher() + zen::Vec2(c.distance, 0));
        ASSERT_FALSE(m_Layer->state().m_FlyingKnives.empty());
        // Knives from earlier rows may still be in flight; the newest is at the back.
        const FlyingKnife& knife = m_Layer->state().m_FlyingKnives.back();
        EXPECT_NEAR(std::hypot(knife.m_SpeedX, knife.m_SpeedY), c.speed, 1e-3) << "distance " << c.distance;
    }
}

TEST_F(TouchTest, TouchesAreRefusedOnceTheLevelIsOverOrTheKnivesAreGone)
{
    m_Stage.drag({300, 300}, {300, 300});
    EXPECT_EQ(m_Layer->state().m_FlyingKnives.size(), 1u);
    // Ends only because each drag is accepted and spends a knife while any remain.
    while (m_Layer->state().m_KnifeNum > 0)
        m_Stage.drag({300, 300}, {300, 300});
    const std::size_t inFlight = m_Layer->state().m_FlyingKnives.size();
    m_Stage.drag({300, 300}, {300, 300});
    EXPECT_EQ(m_Layer->state().m_FlyingKnives.size(), inFlight) << "no knife left";
    m_Stage.stepSeconds(2.0);
    EXPECT_TRUE(m_Layer->state().IsGameOver());
    EXPECT_TRUE(m_Layer->state().m_FlyingKnives.empty());
}

TEST_F(TouchTest, TheFingerHintStopsAtTheFirstAcceptedTouch)
{
    m_Stage.stepSeconds(2.0); // the first hint shows 1.9 s after the start, for 0.8 s
    EXPECT_TRUE(m_Stage.stage().findByTagPath({kTagPlayLayer, kTagFingerHint}));
    // No move follows, so no knife is thrown: an accepted press alone must end the hint.
    m_Stage.stage().touchDown(300, 300);
    m_Stage.stage().touchUp(300, 300);
    m_Stage.stepSeconds(4.0);
    EXPECT_FALSE(m_Stage.stage().findByTagPath({kTagPlayLayer, kTagFingerHint}));
}

// --- The way into a level-mode level ----------------------------------------------------------

TEST_F(PlayLevelTest, ALevelModeLevelStartsWhenTheTargetBoardWouldLeave)
{
    SeedGameRand(KnifeBudgetLevelOneSeed(2));
    PlayingGameLayer* layer = m_Stage.startPlay(2, 1);
    ASSERT_TRUE(layer);
    auto* pause = dynamic_cast<zen::Menu*>(m_Stage.stage().findByTagPath({kTagPlayLayer, kTagPauseMenu}));
    ASSERT_TRUE(pause);
    // The level starts at 3.3 s, so 3.2 s is just before it and the 0.2 s below step just past it.
    m_Stage.stepSeconds(3.2);
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_FALSE(layer->IsTouchEnabled());
    EXPECT_EQ(Count(m_Stage.sounds(), "ZS_gameready.mp3"), 0);
    m_Stage.stepSeconds(0.2);
    EXPECT_TRUE(pause->isEnabled());
    EXPECT_TRUE(layer->IsTouchEnabled());
    EXPECT_EQ(Count(m_Stage.sounds(), "ZS_gameready.mp3"), 1);
    // Knives loading: three knives fly into the launcher, at 0.3, 0.6 and 0.9 s.
    const int blades = Count(m_Stage.sounds(), "ZS_blade_1.mp3");
    m_Stage.stepSeconds(1.2);
    // The baseline was taken about 0.1 s after the start, before the first knife at 0.3 s, so all
    // three are in the difference.
    EXPECT_EQ(Count(m_Stage.sounds(), "ZS_blade_1.mp3") - blades, 3);
    EXPECT_FALSE(layer->isScheduled(PlayTimer::kFlyingAdd));
}

TEST_F(PlayLevelTest, ThePauseButtonIsUsableAtOnceInModeOne)
{
    SeedGameRand(1);
    m_Stage.startPlay(1);
    auto* pause = dynamic_cast<zen::Menu*>(m_Stage.stage().findByTagPath({kTagPlayLayer, kTagPauseMenu}));
    ASSERT_TRUE(pause);
    EXPECT_TRUE(pause->isEnabled());
}

// Right after creation: which way into play the layer took.
TEST_F(PlayLevelTest, TheWayIntoPlayDependsOnModeAndLevel)
{
    struct Case {
        const char* name;
        int mode, level;
        int giftAsks; // the host is asked before the level is looked at
        bool targetBoard; // ShowTargetLayer is on its way
        bool producing;
        bool bonus;
        bool pauseEnabled; // disabled only in mode 2, until StartPlayGame
    };
    // The rows for 999 and 1000 sit on either side of the border between levels and bonus stages.
    const Case cases[] = {
        {"mode 1 starts at once", 1, 1, 0, false, true, false, true},
        {"level 3 asks for the gift and brings the target board", 2, 3, 1, true, false, false, false},
        {"level 999 is still a level", 2, 999, 1, true, false, false, false},
        {"level 1000 is a bonus stage", 2, 1000, 0, false, false, true, false},
        {"the bonus stage waits for its own start", 2, 1002, 0, false, false, true, false},
        {"no mode chosen: nothing starts", 0, 1, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        // A fresh stage for each row starts the host's call counts anew, which lets giftAsks be
        // compared as an absolute number.
        GameStage stage;
        SeedGameRand(2);
        // Built as the game builds it, also for the mode the start-up command refuses.
        PlayingGameLayer* layer = stage.startPlayAs<PlayingGameLayer>(c.mode, c.level);
        ASSERT_TRUE(layer) << c.name;
        EXPECT_EQ(stage.host().countOf("GetGiftADStatus"), c.giftAsks) << c.name;
        EXPECT_EQ(layer->isScheduled(PlayTimer::kShowTargetLayer), c.targetBoard) << c.name;
        EXPECT_EQ(layer->isScheduled(PlayTimer::kProduceFruits), c.producing) << c.name;
        EXPECT_EQ(layer->isScheduled(PlayTimer::kBonusTimeStart), c.bonus) << c.name;
        auto* pause = dynamic_cast<zen::Menu*>(stage.stage().findByTagPath({kTagPlayLayer, kTagPauseMenu}));
        ASSERT_TRUE(pause) << c.name;
        EXPECT_EQ(pause->isEnabled(), c.pauseEnabled) << c.name;
    }
}

// Level 1000, where a won level 999 leads, is a bonus stage like those after every
// fifth level: a giant fruit, a 12-second clock, and an end as won.
TEST_F(PlayLevelTest, EveryBonusStageIsPlayedToItsEnd)
{
    for (int level : {1000, 1001, 1199}) {
        GameStage stage;
        SCOPED_TRACE("level " + std::to_string(level));
        SeedGameRand(1);
        // The manager is shared between the runs. Clearing the flag makes sure that the success
        // read at the end was set by this stage and not by the one before.
        GameGlobalMgr::instance()->SetLevelSuccess(false);
        PlayingGameLayer* layer = stage.startPlay(2, level);
        ASSERT_TRUE(layer);
        stage.stepSeconds(1.1);
        EXPECT_FALSE(layer->isScheduled(PlayTimer::kBonusTimeStart));
        ASSERT_FALSE(layer->state().m_FlyingFruits.empty());
        EXPECT_EQ(layer->state().m_FlyingFruits.begin()->data.Num, kKindGiant);
        EXPECT_TRUE(HudShows(*layer->GetPlayNumLayer(), 12)) << "the stage's clock";
        // Twelve clock ticks of 1.1 s are 13.2 s, and the stage is still running then; one more
        // tick ends it.
        stage.stepSeconds(12 * 1.1);
        EXPECT_FALSE(layer->state().IsGameOver());
        stage.stepSeconds(1.1);
        EXPECT_TRUE(layer->state().IsGameOver());
        EXPECT_TRUE(GameGlobalMgr::instance()->isLevelSuccess());
    }
}

TEST_F(PlayLevelTest, TheBackKeyDuringPlayOnlySilencesTheEffects)
{
    SeedGameRand(KnifeBudgetLevelOneSeed(0));
    PlayingGameLayer* layer = m_Stage.startPlay(2, 1);
    m_Stage.stepSeconds(kLevelStart);
    GameGlobalMgr* global = GameGlobalMgr::instance();
    // These values differ from the 3, 1 and 0 that a back press gives after the level is over, so
    // a reset during play would show in each of them.
    global->SetModeLife(1);
    global->SetCurrentLevel(7);
    global->SetTotalScore(500);
    m_Stage.stage().pressBack();
    EXPECT_EQ(global->GetModeLife(), 1);
    EXPECT_EQ(global->GetCurrentLevel(), 7);
    EXPECT_EQ(global->GetTotalScore(), 500);
    EXPECT_EQ(m_Stage.playLayer(), layer);

    // Using up the knives ends the level, and the same key then resets the run.
    while (layer->state().m_KnifeNum > 0)
        m_Stage.drag({300, 100}, {300, 100});
    m_Stage.stepSeconds(2.0);
    ASSERT_TRUE(layer->state().IsGameOver());
    m_Stage.stage().pressBack();
    EXPECT_EQ(global->GetModeLife(), 3);
    EXPECT_EQ(global->GetCurrentLevel(), 1);
    EXPECT_EQ(global->GetTotalScore(), 0);
}

} // namespace
