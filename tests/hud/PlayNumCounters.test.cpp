// The counters the play layer refreshes: the clock, the knife counter, the target
// cuts, the score position, the continue countdown, and the rule that a label
// refreshed many times a frame keeps one pulse that looks like the pile would.
#include "HudTestFixture.h"

#include "engine/action/Actions.h"
#include "engine/render/Texture2D.h"

#include <functional>
#include <vector>

namespace {

// Values follow the field order of HudLevel: mode 2, level 5, time budget, target 1, 6 cuts
// needed, 75 seconds, 10 knives, score 0.
constexpr HudLevel kTimeLevel{2, 5, 1, 1, 6, 75, 10, 0};
// The same level with a knife budget (limit 0) and 40 seconds.
constexpr HudLevel kKnifeLevel{2, 5, 0, 1, 6, 40, 10, 0};

std::string ClockOf(const PlayNumLayer* hud)
{
    return TextOf(hud->elements().MinuteLabel) + ":" + TextOf(hud->elements().SecondLabel);
}

// ---------------------------------------------------------------------------------
// The clock
// ---------------------------------------------------------------------------------

TEST_F(HudTest, SeventyFiveSecondsCountDownAcrossTheMinute)
{
    PlayNumLayer* hud = buildHud(kTimeLevel);
    EXPECT_EQ(ClockOf(hud), "01:15");
    // IsTimeOver answers 10 while a minute or more is left. Before tick 16 there are still 75 - 15
    // = 60 seconds, so it is 10 there too; one tick later it gives the real 59.
    for (int tick = 1; tick <= 16; ++tick) {
        EXPECT_EQ(hud->IsTimeOver(), 10) << "before tick " << tick;
        tickClock(hud);
    }
    EXPECT_EQ(ClockOf(hud), "00:59");
    EXPECT_EQ(hud->IsTimeOver(), 59);
}

// The play layer asks before each tick: a level of T seconds under a minute sees
// T, T - 1, ..., 1 and then 0, and the clock stays at zero after that.
TEST_F(HudTest, ShortLevelReportsEverySecondThenStaysAtZero)
{
    HudLevel level = kTimeLevel;
    level.timeTotal = 12;
    PlayNumLayer* hud = buildHud(level);
    // The checks see 12 before tick 1, 1 before tick 12 and 0 before tick 13, so the thirteenth
    // tick already runs on an empty clock.
    for (int tick = 1; tick <= 13; ++tick) {
        EXPECT_EQ(hud->IsTimeOver(), 13 - tick) << "before tick " << tick;
        tickClock(hud);
    }
    EXPECT_EQ(ClockOf(hud), "00:00");
    tickClock(hud);
    EXPECT_EQ(ClockOf(hud), "00:00");
    EXPECT_EQ(hud->IsTimeOver(), 0);
}

TEST_F(HudTest, AddedTimeCarriesIntoTheMinutes)
{
    struct Case {
        int total, added;
        const char* shown;
        int timeOver;
    };
    // timeOver is the seconds left below a minute and 10 from a minute up: 40 + 10 gives 50, while
    // 50 + 10 gives 60 and therefore 10. In the row 0 + 10 the 10 is the real number of seconds.
    const Case cases[] = {
        {55, 10, "01:05", 10}, {50, 10, "01:00", 10}, {40, 10, "00:50", 50},
        {0, 10, "00:10", 10},  {65, 10, "01:15", 10},
    };
    for (const Case& c : cases) {
        HudLevel level = kTimeLevel;
        level.timeTotal = c.total;
        PlayNumLayer* hud = buildHud(level);
        addTime(hud, c.added);
        EXPECT_EQ(ClockOf(hud), c.shown) << c.total << " + " << c.added;
        EXPECT_EQ(hud->IsTimeOver(), c.timeOver) << c.total << " + " << c.added;
        // Long enough for a pulse started by the added time to finish, so both labels must be back
        // at full size.
        stepSeconds(0.7);
        EXPECT_FLOAT_EQ(hud->elements().MinuteLabel->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(hud->elements().SecondLabel->getScale(), 1.0f);
        // Takes the HUD away with its layer, so the next case builds into a scene without an older
        // play layer.
        playLayer()->removeFromParentAndCleanup(true);
    }
}

// With a knife budget the clock has no labels, yet added time still counts.
TEST_F(HudTest, KnifeBudgetClockRunsUnseen)
{
    HudLevel level = kKnifeLevel;
    level.timeTotal = 50;
    PlayNumLayer* hud = buildHud(level);
    // 50 + 10 makes 60 seconds, reported as 10; the tick below brings it to 59. Both answers come
    // from the clock in the play state, which runs without labels.
    addTime(hud, 10);
    EXPECT_EQ(hud->IsTimeOver(), 10);
    tickClock(hud);
    EXPECT_EQ(hud->IsTimeOver(), 59);
}

// ---------------------------------------------------------------------------------
// The knife counter
// ---------------------------------------------------------------------------------

TEST_F(HudTest, KnifeCounterShowsTheKnivesLeft)
{
    PlayNumLayer* hud = buildHud(kKnifeLevel);
    hud->UpdateKnifeNum(7);
    EXPECT_EQ(TextOf(hud->elements().KnifeLabel), "7");
    // The pulse peaks at 1.4 after 0.3 seconds and settles by 0.6. This label rests at 1.2, not at
    // 1.
    stepSeconds(0.3);
    EXPECT_NEAR(hud->elements().KnifeLabel->getScale(), 1.4f, 1e-4f);
    stepSeconds(0.4);
    EXPECT_FLOAT_EQ(hud->elements().KnifeLabel->getScale(), 1.2f);
}

TEST_F(HudTest, KnifeCounterIgnoredWithoutAKnifeBudget)
{
    struct Case {
        const char* name;
        HudLevel level;
    };
    // The last two rows do have limit 0, so a knife limit alone is not enough: mode 1 and level
    // 1001 must leave the counter alone as well.
    const Case cases[] = {
        {"time budget", kTimeLevel},
        {"mode 1", {1, 5, 0, 1, 6, 40, 500, 0}},
        {"bonus stage", {2, 1001, 0, 1, 6, 40, 10, 0}},
    };
    for (const Case& c : cases) {
        PlayNumLayer* hud = buildHud(c.level);
        // The snapshot also holds the number of running actions, so a pulse started by mistake is
        // caught even before it changes a scale.
        const std::string before = Snapshot(hud);
        hud->UpdateKnifeNum(7);
        EXPECT_EQ(Snapshot(hud), before) << c.name;
        playLayer()->removeFromParentAndCleanup(true);
    }
}

// ---------------------------------------------------------------------------------
// Target cuts
// ---------------------------------------------------------------------------------

TEST_F(HudTest, SixFruitTargetPopsTheNumbersLeftThenTheDoneMark)
{
    // Target types 1 and 2 must behave alike here.
    for (int target : {1, 2}) {
        HudLevel level = kKnifeLevel;
        level.target = target;
        PlayNumLayer* hud = buildHud(level);
        const zen::Vec2 cut{300.0f, 200.0f};

        for (int cutNumber = 1; cutNumber <= 6; ++cutNumber) {
            hud->SetCutPosition(cut);
            // The number passed still includes the present cut: cut 1 passes 6 and cut 6 passes 1.
            // The pop-up shows that number, while the other label shows the cuts made so far,
            // which countCut raises first.
            countCut(hud, 6 - (cutNumber - 1));
            EXPECT_EQ(TextOf(hud->elements().CutNumLabel), std::to_string(7 - cutNumber)) << "cut " << cutNumber;
            EXPECT_EQ(TextOf(hud->elements().CutCountLabel), std::to_string(cutNumber)) << "cut " << cutNumber;
            if (cutNumber == 1) {
                // Checked before any time passes, because the pop-up then rises from its starting
                // place 40 points above the cut.
                EXPECT_FLOAT_EQ(hud->elements().CutNumLabel->getScale(), 1.6f);
                EXPECT_EQ(hud->elements().CutNumLabel->getPosition(), cut + zen::Vec2(0.0f, 40.0f));
            }
            // Outlasts the pop-up, so the next cut starts from a finished one.
            stepSeconds(1.5);
        }
        EXPECT_FLOAT_EQ(hud->elements().CutNumLabel->getScale(), 0.0f);

        // The seventh cut: the target is met, a "done" mark rises from the cut instead.
        const std::size_t children = hud->getChildrenCount();
        countCut(hud, 0);
        // Zero left does not touch the pop-up label: it keeps the "1" of the sixth cut, while the
        // count goes on to 7.
        EXPECT_EQ(TextOf(hud->elements().CutNumLabel), "1");
        EXPECT_EQ(TextOf(hud->elements().CutCountLabel), "7");
        ASSERT_EQ(hud->getChildrenCount(), children + 1);
        const zen::Node* done = hud->getChildren().back();
        // The mark is recognised by its texture, which must be the one a new sprite of the same
        // picture gets.
        EXPECT_EQ(static_cast<const zen::Sprite*>(done)->getTexture(),
                  zen::Sprite::create("ui_zi_12.png")->getTexture());
        EXPECT_EQ(done->getLocalZOrder(), 1);
        EXPECT_EQ(done->getPosition(), cut + zen::Vec2(10.0f, 40.0f));
        // One frame more than the mark's second, so that its removal has also taken place.
        stepSeconds(1.0 + 1.0 / 60);
        EXPECT_EQ(hud->getChildrenCount(), children) << "the mark removes itself";
        playLayer()->removeFromParentAndCleanup(true);
    }
}

TEST_F(HudTest, CutsOfAClearTheScreenLevelShowNothing)
{
    HudLevel level = kKnifeLevel;
    level.target = 0;
    PlayNumLayer* hud = buildHud(level);
    const std::string before = Snapshot(hud);
    hud->SetCutPosition({300.0f, 200.0f});
    // The play state still counts these two cuts. The HUD must show neither a number for 3 left
    // nor a done mark for 0.
    countCut(hud, 3);
    countCut(hud, 0);
    EXPECT_EQ(Snapshot(hud), before);
}

// Two quick cuts: the first pop-up's shrink must not cut the second one short.
TEST_F(HudTest, QuickSecondCutPopsForItsFullTime)
{
    PlayNumLayer* hud = buildHud(kKnifeLevel);
    hud->SetCutPosition({300.0f, 200.0f});
    countCut(hud, 6);
    stepSeconds(0.5);
    hud->SetCutPosition({500.0f, 300.0f});
    countCut(hud, 5);
    stepSeconds(1.0); // past the first pop-up's end
    // This is 1.5 seconds after the first cut, when its pop-up would have shrunk to 0. The second
    // is 1.0 second old and must still be at its full 1.6.
    EXPECT_FLOAT_EQ(hud->elements().CutNumLabel->getScale(), 1.6f);
    stepSeconds(0.2); // the second one has risen its full 10 points
    // 300 for the cut, 40 for the offset and 10 for the rise make 350.
    EXPECT_NEAR(hud->elements().CutNumLabel->getPositionY(), 350.0f, 1e-3f);
    EXPECT_NEAR(hud->elements().CutNumLabel->getPositionX(), 500.0f, 1e-3f);
    stepSeconds(0.25);
    EXPECT_FLOAT_EQ(hud->elements().CutNumLabel->getScale(), 0.0f);
}

TEST_F(HudTest, BonusCounterGrowsWithTheCutsAtTheCut)
{
    PlayNumLayer* hud = buildHud({2, 1001, 1, 1, 6, 40, 10, 0});
    // The play state's own count goes only from 1 to 5 here, so the text must come from the number
    // passed. The scale grows by 0.005 per cut from 1.3: 1.35 at 10 cuts, 1.6 at 60 and 2.3 at
    // 200, with no cap in that range.
    for (int cuts : {1, 2, 10, 60, 200}) {
        // Moves with each pass, so a label left at the previous cut is noticed. Unlike the pop-up
        // of a normal level, this one sits on the cut itself, without the 40 points of offset.
        const zen::Vec2 cut{190.0f + static_cast<float>(cuts), 250.0f};
        hud->SetCutPosition(cut);
        countCut(hud, cuts);
        EXPECT_EQ(TextOf(hud->elements().CutNumLabel), std::to_string(cuts));
        EXPECT_FLOAT_EQ(hud->elements().CutNumLabel->getScale(), static_cast<float>(cuts * 0.01 * 0.5 + 1.3)) << cuts;
        EXPECT_EQ(hud->elements().CutNumLabel->getPosition(), cut);
    }
}

// ---------------------------------------------------------------------------------
// Score position
// ---------------------------------------------------------------------------------

TEST_F(HudTest, ScorePositionFallsBackWithoutAScoreLabel)
{
    PlayNumLayer* levelHud = buildHud(kKnifeLevel);
    // A normal level of mode 2 has no score label, so a fixed place near the upper right is
    // returned.
    EXPECT_EQ(levelHud->GetScorePosition(), zen::Vec2(780.0f, 460.0f));
    playLayer()->removeFromParentAndCleanup(true);

    PlayNumLayer* modeOne = buildHud({1, 1, 0, 1, 6, 40, 500, 0});
    ASSERT_NE(modeOne->elements().ScoreLabel, nullptr);
    EXPECT_EQ(modeOne->GetScorePosition(), modeOne->elements().ScoreLabel->getPosition());
    modeOne->UpdateScore(120);
    EXPECT_EQ(TextOf(modeOne->elements().ScoreLabel), "120");
}

// A score of many digits stays on its panel: the label shrinks, at rest and after its
// pulse; six digits keep the full size.
struct ScoreFitCase {
    const char* name;
    int mode, level;
    int score;
    // Whether the label must come to rest below scale 1.
    bool shrunk;
};

// HudTest takes no parameter itself; the second base adds GetParam without changing the fixture.
class ScoreFitTest : public HudTest, public ::testing::WithParamInterface<ScoreFitCase> { };

TEST_P(ScoreFitTest, TheScoreStaysOnItsPanel)
{
    const ScoreFitCase& c = GetParam();
    // The two modes get the score by different routes: mode 2 finds it in the global total while
    // the HUD is built, mode 1 starts at 0 and receives it through UpdateScore.
    PlayNumLayer* hud = buildHud({c.mode, c.level, 1, 1, 6, 40, 10, c.mode == 2 ? c.score : 0});
    zen::Label* label = hud->elements().ScoreLabel;
    ASSERT_NE(label, nullptr);
    // Reads the label anew at each call, so it gives the edge after the pulse. Half the scaled
    // width is added because the label is taken to be anchored at its middle.
    const auto rightEdge = [&] { return label->getPositionX() + label->getContentSize().width * label->getScale() / 2; };
    if (c.mode == 1)
        hud->UpdateScore(c.score);
    else
        hud->BigBowCallScore(); // the bonus stage's closing pulse
    stepSeconds(2.0);
    EXPECT_EQ(TextOf(label), std::to_string(c.score));
    zen::Sprite* panel = nullptr;
    // The panel has no tag to ask for, so it is found as the sprite anchored at its right side.
    // Another right-anchored sprite added later in the child list would be picked instead.
    for (zen::Node* child : hud->getChildren())
        if (auto* sprite = dynamic_cast<zen::Sprite*>(child); sprite && sprite->getAnchorPoint().x == 1.0f)
            panel = sprite;
    ASSERT_NE(panel, nullptr);
    // With that anchor the panel's x is its right edge. The text must end at least 4 points inside
    // it; 0.01 allows for rounding.
    EXPECT_LE(rightEdge(), panel->getPositionX() - 4.0f + 0.01f);
    EXPECT_EQ(label->getScale() < 1.0f, c.shrunk);
}

// 1234567890 has ten digits and still fits a 32-bit int, whose largest value is 2147483647.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreFitTest,
                         ::testing::Values(ScoreFitCase{"BonusSixDigits", 2, 1001, 123456, false},
                                           ScoreFitCase{"BonusTenDigits", 2, 1001, 1234567890, true},
                                           ScoreFitCase{"ModeOneTenDigits", 1, 1, 1234567890, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------
// Continue countdown
// ---------------------------------------------------------------------------------

// Driven once a second as the play layer does: 3, 2, 1 rise from the lower middle,
// then the digit is hidden; the count is not reset for a later continue.
TEST_F(HudTest, ContinueCountdownShowsThreeTwoOneThenHides)
{
    PlayNumLayer* hud = buildHud(kTimeLevel);
    std::vector<std::string> shown;
    std::vector<zen::Vec2> risenTo;
    for (int second = 0; second < 4; ++second) {
        // The same question the caller has to ask: after three updates the count is 0, so the
        // fourth pass only lets time run, and the last digit hides without another call.
        if (hud->GetContinueCount() != 0) {
            hud->UpdateContinueCount();
            shown.push_back(TextOf(hud->elements().ContinueLabel));
            EXPECT_FLOAT_EQ(hud->elements().ContinueLabel->getScale(), 3.0f);
        }
        stepSeconds(1.0);
        // Taken at the end of the second, when the digit has finished rising and before the next
        // update moves it back down.
        risenTo.push_back(hud->elements().ContinueLabel->getPosition());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    // The fourth place is left out, since by then the label has been moved off the screen.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(risenTo[static_cast<std::size_t>(i)].y, 340.0f, 1e-3f) << i;
        EXPECT_NEAR(risenTo[static_cast<std::size_t>(i)].x, 400.0f, 1e-3f) << i;
    }
    EXPECT_EQ(hud->elements().ContinueLabel->getPosition(), zen::Vec2(-100.0f, -100.0f));
    EXPECT_FLOAT_EQ(hud->elements().ContinueLabel->getScale(), 0.0f);

    // An update at zero must neither take the count below 0 nor bring the label back.
    hud->UpdateContinueCount();
    EXPECT_EQ(hud->GetContinueCount(), 0);
    EXPECT_EQ(hud->elements().ContinueLabel->getPosition(), zen::Vec2(-100.0f, -100.0f));
}

// ---------------------------------------------------------------------------------
// One pulse per label
// ---------------------------------------------------------------------------------

struct PulseCase {
    const char* name;
    HudLevel level;
    // Receives the running number of the call, from which a row works out the value it passes.
    std::function<void(PlayNumLayer*, int)> refresh;
    // A function rather than a pointer, because the label does not exist until the test has built
    // its HUD.
    std::function<zen::Label*(PlayNumLayer*)> label;
    // The pulse scales to peak over upTime, then to rest over downTime, in seconds.
    float peak, upTime, rest, downTime;
};

// The values stay clear of special cases for the 200 calls the longer test makes: knives run from
// 50 down to 11, cuts left from 900 to 701, so no done mark appears, and scores reach 1990, too
// short to be shrunk.
const PulseCase kPulses[] = {
    {"KnifeCounter", kKnifeLevel, [](PlayNumLayer* hud, int i) { hud->UpdateKnifeNum(50 - i % 40); },
     [](PlayNumLayer* hud) { return hud->elements().KnifeLabel; }, 1.4f, 0.3f, 1.2f, 0.3f},
    {"CutCounter",
     {2, 5, 0, 1, 1000, 40, 10, 0},
     [](PlayNumLayer* hud, int i) { hud->UpdateNeedCut(900 - i); },
     [](PlayNumLayer* hud) { return hud->elements().CutCountLabel; },
     1.5f,
     0.5f,
     1.0f,
     0.5f},
    {"Score",
     {1, 1, 0, 1, 6, 40, 500, 0},
     [](PlayNumLayer* hud, int i) { hud->UpdateScore(i * 10); },
     [](PlayNumLayer* hud) { return hud->elements().ScoreLabel; },
     1.5f,
     0.5f,
     1.0f,
     0.5f},
};

class PulseTest : public HudTest, public ::testing::WithParamInterface<PulseCase> { };

TEST_P(PulseTest, HundredRefreshesInOneFrameKeepOnePulse)
{
    const PulseCase& c = GetParam();
    PlayNumLayer* hud = buildHud(c.level);
    zen::Label* label = c.label(hud);
    ASSERT_NE(label, nullptr);
    for (int i = 0; i < 100; ++i) {
        c.refresh(hud, i);
        // Checked after each refresh, since pulses that piled up and ended together would leave no
        // trace in the final checks.
        ASSERT_LE(label->getNumberOfRunningActions(), 1u) << "after refresh " << i;
    }
    // The whole pulse plus a small margin: 0.65 seconds for the knife counter, 1.05 for the other
    // two.
    stepSeconds(c.upTime + c.downTime + 0.05);
    EXPECT_FLOAT_EQ(label->getScale(), c.rest);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
}

// The label refreshed at an uneven rate scales frame by frame exactly as a node with
// every pulse piled up on it.
TEST_P(PulseTest, LooksLikeThePiledUpPulses)
{
    const PulseCase& c = GetParam();
    PlayNumLayer* hud = buildHud(c.level);
    zen::Label* label = c.label(hud);
    ASSERT_NE(label, nullptr);
    zen::Node* pile = addNode();
    // ScaleTo starts from the node's present scale, so both must begin equal or the first pulse
    // would already differ.
    pile->setScale(label->getScale());

    int calls = 0;
    for (int frame = 0; frame < 180; ++frame) {
        // The remainders repeat as 0, 2, 4, 1, 3, which is 10 refreshes in 5 frames and 200 in the
        // first 100. The 80 quiet frames let the last pulse run out.
        const int refreshes = frame < 100 ? (frame * 7) % 5 : 0; // bursts, gaps, then quiet
        for (int r = 0; r < refreshes; ++r, ++calls) {
            c.refresh(hud, calls);
            // Nothing stops the earlier sequences, so they overlap on this node. It is the
            // reference for what the single pulse has to look like.
            pile->runAction(zen::Sequence::create(
                {zen::ScaleTo::create(c.upTime, c.peak), zen::ScaleTo::create(c.downTime, c.rest)}));
        }
        director().stepFrame();
        ASSERT_FLOAT_EQ(label->getScale(), pile->getScale()) << "frame " << frame;
    }
    // Guards the test itself: with few or no refreshes the two nodes would match without proving
    // anything.
    EXPECT_GT(calls, 100);
    EXPECT_FLOAT_EQ(label->getScale(), c.rest);
}

// Each row runs through both PulseTest tests, so a new label needs only a new row in kPulses.
INSTANTIATE_TEST_SUITE_P(Labels, PulseTest, ::testing::ValuesIn(kPulses),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
