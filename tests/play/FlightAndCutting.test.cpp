// The flight tick: reach, bombs, one cut per tick, combos, mode-1 points, target
// counts, the giant fruit, bounces, knives leaving, and the two ends it decides.
#include "play/LeaderSprite.h"
#include "play/PlayRules.h"
#include "play/PlayingGameLayer.h"

#include "PlayFixture.h"

#include "core/GameGlobalMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The centre of the 800 by 480 field, far from its edges, so that a test placing things here meets
// no bounce or exit by accident.
constexpr zen::Vec2 kMiddle{400.0f, 240.0f};

using FlightTest = play_test::PlayLayerTest;
using play_test::Count;

// --- Reach ---------------------------------------------------------------------------

TEST_F(FlightTest, AFruitIsReachedStrictlyWithinItsSizePlusFourteen)
{
    // At 43.5 the fruit is cut and at 44.0 it is not, so the limit itself is out of reach: 44 is
    // the fourteen of the test's name plus 30.
    struct Case {
        float distance;
        bool cut;
    };
    for (const Case c : {Case{0.0f, true}, Case{43.5f, true}, Case{44.0f, false}, Case{60.0f, false}}) {
        // A new level for each case, so that the cut count checked below starts from 0 again.
        Start(2);
        zen::Sprite* fruit = Fruit(3, {kMiddle.x + c.distance, kMiddle.y});
        FlyingKnife& knife = m_Layer->AddKnife(kMiddle, {0, 0});
        // The flight check asks the one hit rule: both must say the same.
        const FruitData data = m_Layer->state().m_FlyingFruits.begin()->data;
        // CheckIFCuted answers 0 for a hit and -1 for a miss. It is asked before the tick, because
        // a cut takes the fruit out of the list.
        EXPECT_EQ(m_Layer->CheckIFCuted(data, fruit, knife.m_Node) == 0, c.cut) << "distance " << c.distance;
        m_Layer->Tick();
        EXPECT_EQ(m_Layer->state().m_FlyingFruits.empty(), c.cut) << "distance " << c.distance;
        EXPECT_EQ(m_Layer->state().m_CutCount, c.cut ? 1 : 0);
    }
}

TEST_F(FlightTest, AFruitBelowTheBottomCannotBeCut)
{
    // Knife and fruit share one point, so distance cannot be what saves the fruit; its height
    // below 0 is.
    zen::Sprite* fruit = Fruit(3, {400.0f, -1.0f});
    FlyingKnife& knife = m_Layer->AddKnife({400.0f, -1.0f}, {0, 0});
    EXPECT_EQ(m_Layer->CheckIFCuted(m_Layer->state().m_FlyingFruits.begin()->data, fruit, knife.m_Node), -1);
    m_Layer->Tick();
    EXPECT_EQ(m_Layer->state().m_FlyingFruits.size(), 1u);
}

TEST_F(FlightTest, ABombOutsideItsBoxIsOutOfReach)
{
    // Each point lies 29 from one edge of the field, as in 800 - 771 and 480 - 451, and well
    // inside the other edges. The knife sits right on the bomb, so the bomb's box alone decides.
    for (zen::Vec2 at :
         {zen::Vec2{29.0f, 240.0f}, zen::Vec2{771.0f, 240.0f}, zen::Vec2{400.0f, 29.0f}, zen::Vec2{400.0f, 451.0f}}) {
        Start(2);
        Fruit(kKindBomb, at);
        m_Layer->AddKnife(at, {0, 0});
        m_Layer->Tick();
        EXPECT_FALSE(m_Layer->state().IsGameOver()) << at.x << ", " << at.y;
        EXPECT_EQ(m_Layer->state().m_FlyingKnives.size(), 1u);
    }
}

// --- Bombs -----------------------------------------------------------------------------

TEST_F(FlightTest, APlainKnifeSetsABombOffAndTheLevelEndsThreeAndAHalfSecondsLater)
{
    Fruit(kKindBomb, kMiddle);
    m_Layer->AddKnife(kMiddle, {0, 0});
    // This knife has a speed so that the check below can tell whether the tick reached it: had it
    // been moved, it would no longer be at 200, 200.
    FlyingKnife& later = m_Layer->AddKnife({200.0f, 200.0f}, {20, 0});
    // Taken before the tick, which removes the first knife from the list.
    zen::Sprite* laterSprite = later.m_Node;
    m_Layer->Tick();

    EXPECT_TRUE(m_Layer->state().IsGameOver());
    ASSERT_EQ(m_Layer->state().m_FlyingKnives.size(), 1u);
    EXPECT_EQ(m_Layer->state().m_FlyingKnives.front().m_Node, laterSprite);
    EXPECT_EQ(laterSprite->getPosition(), zen::Vec2(200.0f, 200.0f)) << "the tick ended at the bomb";
    EXPECT_EQ(Count(m_Stage->sounds(), "ZS_Bomb.mp3"), 1);
    EXPECT_FALSE(m_Layer->onTouchBegan(nullptr)) << "no throws once the bomb went off";

    // The two steps close in on the three and a half seconds: no end yet at 3.4, exactly one at
    // 3.6.
    m_Stage->stepSeconds(3.4);
    EXPECT_EQ(PlayOvers(), 0);
    m_Stage->stepSeconds(0.2);
    EXPECT_EQ(PlayOvers(), 1);
    EXPECT_FALSE(GameGlobalMgr::instance()->isLevelSuccess());
    EXPECT_EQ(m_Layer->getPosition(), zen::Vec2(0.0f, 0.0f)) << "the shake puts the layer back";
}

TEST_F(FlightTest, ASecondBombDuringTheExplosionDoesNotEndTheLevelAgain)
{
    Fruit(kKindBomb, kMiddle);
    Fruit(kKindBomb, {600.0f, 240.0f});
    m_Layer->AddKnife(kMiddle, {0, 0});
    m_Layer->Tick();
    m_Layer->AddKnife({600.0f, 240.0f}, {0, 0});
    m_Layer->Tick();
    // The second bomb still uses up its knife although the level is already over.
    EXPECT_TRUE(m_Layer->state().m_FlyingKnives.empty());
    // Long enough for a second ending, started by the second bomb, to show up as well.
    m_Stage->stepSeconds(6.0);
    EXPECT_EQ(PlayOvers(), 1);
}

TEST_F(FlightTest, AFireKnifeKnocksABombToTheEdgeAndFliesOn)
{
    m_Layer->stateForTests().m_TargetType = TargetType::DeflectBombs;
    // The RefPtr keeps the sprite alive once the layer has let go of it, so its position and
    // parent can still be read at the end.
    zen::RefPtr<zen::Sprite> bomb = Fruit(kKindBomb, kMiddle); // watched after it has gone
    // The last argument sets the knife on fire; a plain knife here would set the bomb off.
    FlyingKnife& knife = m_Layer->AddKnife(kMiddle, {20, 20}, true);
    m_Layer->Tick();

    EXPECT_FALSE(m_Layer->state().IsGameOver());
    EXPECT_TRUE(m_Layer->state().m_FlyingFruits.empty()) << "no knife reaches it again";
    EXPECT_EQ(m_Layer->state().m_FlyingKnives.size(), 1u);
    EXPECT_EQ(knife.m_Node->getPosition(), kMiddle) << "the tick ended at the bomb";
    EXPECT_EQ(m_Layer->state().m_CutCount, 1) << "a deflect-bombs level counts it";

    m_Stage->stepSeconds(0.2);
    // The knife's speed of 20, 20 points up and to the right, and the bomb must leave the same
    // way.
    const zen::Vec2 heading = bomb->getPosition() - kMiddle;
    EXPECT_GT(heading.y, 0.0f);
    EXPECT_GT(heading.x, 0.0f);
    m_Stage->stepSeconds(0.2);
    EXPECT_EQ(bomb->getParent(), nullptr) << "it bursts at the edge";
}

// The slope is given as dy before dx, in the order BombDeflectionEnd takes them.
struct DeflectionCase {
    zen::Vec2 pos;
    float dy, dx;
    zen::Vec2 end;
};

TEST(BombDeflectionEnd, MeetsTheEdgeAlongTheKnifesSlope)
{
    const zen::Size win{800, 480};
    // The path starts 400 from either side and 240 from top and bottom. With dy 3 and dx 10 it
    // climbs 400 * 0.3 = 120 on the way to the right edge and ends at 800, 360. With 10 and 10 it
    // meets the top first, after 240 across, at 640, 480.
    const DeflectionCase cases[] = {
        {{400, 240}, 0, 10, {800, 240}}, // level: straight right
        {{400, 240}, 0, -10, {800, 240}}, // level leftwards: still right
        {{400, 240}, 10, 0, {400, 480}}, // vertical: straight up
        {{400, 240}, -10, 0, {400, 480}}, // vertical downwards: still up
        {{400, 240}, 3, 10, {800, 360}}, // up-right, meets the right edge
        {{400, 240}, 10, 10, {640, 480}}, // up-right, meets the top
        {{400, 240}, 3, -10, {0, 360}}, // up-left, meets the left edge
        {{400, 240}, 10, -10, {160, 480}}, // up-left, meets the top
        {{400, 240}, -3, 10, {800, 120}}, // down-right, right edge
        {{400, 240}, -10, 10, {640, 0}}, // down-right, bottom
        {{400, 240}, -10, -10, {640, 0}}, // down-left goes down and right
    };
    for (const DeflectionCase& c : cases) {
        const zen::Vec2 end = BombDeflectionEnd(c.pos, c.dy, c.dx, win);
        EXPECT_NEAR(end.x, c.end.x, 1e-3) << "dy " << c.dy << " dx " << c.dx;
        EXPECT_NEAR(end.y, c.end.y, 1e-3) << "dy " << c.dy << " dx " << c.dx;
    }
}

// --- Cuts, combos, counts ----------------------------------------------------------------

TEST_F(FlightTest, AKnifeCutsOneFruitPerTickAndItsSecondCutIsTheOnlyCombo)
{
    // Three fruits on one spot under a knife that does not move, so each tick has something in
    // reach and the count shows how many a tick takes.
    for (int i = 0; i < 3; ++i)
        Fruit(3, kMiddle);
    FlyingKnife& knife = m_Layer->AddKnife(kMiddle, {0, 0});

    m_Layer->Tick();
    EXPECT_EQ(m_Layer->state().m_FlyingFruits.size(), 2u);
    EXPECT_EQ(m_Layer->state().m_ComboCount, 0);
    m_Layer->Tick();
    EXPECT_EQ(m_Layer->state().m_FlyingFruits.size(), 1u);
    // The combo comes with the knife's second hit; the third leaves the count at 1.
    EXPECT_EQ(m_Layer->state().m_ComboCount, 1);
    EXPECT_EQ(Count(m_Stage->sounds(), "ZS_HitCombo.mp3"), 1);
    m_Layer->Tick();
    EXPECT_TRUE(m_Layer->state().m_FlyingFruits.empty());
    EXPECT_EQ(m_Layer->state().m_ComboCount, 1);
    EXPECT_EQ(knife.m_HitCount, 3);
    EXPECT_EQ(m_Layer->state().m_CutCount, 3);
}

TEST_F(FlightTest, ACutSplitsTheFruitIntoTwoFallingHalves)
{
    zen::Sprite* fruit = Fruit(5, kMiddle);
    // Counted with the fruit but before the knife. The knife, two halves and the splash add four
    // and the fruit takes one away, giving before + 3; when halves and splash have gone, the knife
    // has taken the fruit's place and the count is back at before.
    const std::size_t before = m_Layer->getChildrenCount();
    m_Layer->AddKnife(kMiddle, {0, 0});
    m_Layer->Tick();
    EXPECT_EQ(fruit->getParent(), nullptr);
    // The knife, two halves and the splash replace the fruit.
    EXPECT_EQ(m_Layer->getChildrenCount(), before + 3);
    const auto sounds = m_Stage->sounds();
    EXPECT_EQ(Count(sounds, "ZS_cutSound_1.mp3"), 1);
    EXPECT_EQ(Count(sounds, "ZS_juiceSound_1.mp3"), 1);
    m_Stage->stepSeconds(5.0);
    EXPECT_EQ(m_Layer->getChildrenCount(), before) << "the halves and the splash have gone, the knife stays";
}

TEST_F(FlightTest, EveryCutCountsTowardAFruitTargetWhateverTheKind)
{
    // The target names kind 3, yet neither fruit below is of that kind and both cuts count.
    m_Layer->stateForTests().m_NeedCutType = 3;
    Fruit(9, kMiddle);
    // Only 20 away from the knife, so still in reach; it falls to the second tick, as a knife cuts
    // one fruit per tick.
    Fruit(kKindSmoke, {420.0f, 240.0f});
    m_Layer->AddKnife(kMiddle, {0, 0});
    m_Layer->Tick();
    m_Layer->Tick();
    EXPECT_EQ(m_Layer->state().m_CutCount, 2);
    EXPECT_EQ(Count(m_Stage->sounds(), "ZS_Smoke.mp3"), 1);
}

TEST_F(FlightTest, TheGiantFruitStaysWholeAndIsCutOnEveryTickInReach)
{
    // The giant is neither split nor taken from the list, so the same knife hits it again on each
    // tick: three cuts, but one combo, since that comes with the second hit alone.
    zen::Sprite* giant = Fruit(kKindGiant, kMiddle, 80);
    m_Layer->AddKnife(kMiddle, {0, 0});
    for (int i = 0; i < 3; ++i)
        m_Layer->Tick();
    EXPECT_EQ(m_Layer->state().m_CutCount, 3);
    EXPECT_EQ(m_Layer->state().m_ComboCount, 1);
    EXPECT_TRUE(m_Layer->state().m_FlyingFruits.contains(giant));
    EXPECT_EQ(giant->getParent(), m_Layer);
}

TEST(CutPoints, AreScoreTimesHitsBetweenTenAndSixty)
{
    struct Case {
        int score, hits, points;
    };
    // The product is held between 10 and 60: 5 x 1 is raised to 10, 30 x 3 = 90 is lowered to 60,
    // and 25 x 2 = 50 stays. A score of 0 still earns 10.
    for (const Case c : {Case{5, 1, 10}, Case{30, 3, 60}, Case{3, 2, 10}, Case{25, 2, 50}, Case{12, 1, 12},
                         Case{0, 4, 10}, Case{61, 1, 60}})
        EXPECT_EQ(CutPoints(c.score, c.hits), c.points) << c.score << " x " << c.hits;
}

TEST_F(FlightTest, ModeOnePointsArriveWithTheFlyingNumberASecondLater)
{
    struct Case {
        int score, cuts, total;
    };
    // The hits of one knife pay more as they add up: a score of 30 gives 30, 60 and 60 (held down
    // from 90), together 150; a score of 12 gives 12 + 24 = 36.
    for (const Case c : {Case{5, 1, 10}, Case{30, 3, 150}, Case{12, 2, 36}}) {
        Start(1);
        for (int i = 0; i < c.cuts; ++i)
            m_Layer->AddFruit(3, kMiddle, [&](FruitData& d) { d.Score = c.score; });
        m_Layer->AddKnife(kMiddle, {0, 0});
        for (int i = 0; i < c.cuts; ++i)
            m_Layer->Tick();
        EXPECT_EQ(m_Layer->state().m_CurrentScore, 0) << "not before the number arrives";
        // A little over the second the number flies, so that the points have arrived.
        m_Stage->stepSeconds(1.1);
        EXPECT_EQ(m_Layer->state().m_CurrentScore, c.total) << "score " << c.score << ", " << c.cuts << " cuts";
        EXPECT_EQ(GameGlobalMgr::instance()->GetTotalScore(), c.total);
    }
}

// --- Bounces ----------------------------------------------------------------------------

TEST_F(FlightTest, KnivesBounceOffThePillarTheFloorAndTheFireWall)
{
    struct Case {
        const char* name;
        int barricade; // 0 pillar, 1 floor, 2 fire wall, 3 fire backdrop alone, -1 none
        zen::Vec2 at, speed, after;
    };
    // A bounce turns one part of the speed and leaves the other. A knife already moving away from
    // the pillar keeps its speed; turning it there would send it back into the pillar.
    const Case cases[] = {
        {"pillar", 0, {745, 240}, {20, 0}, {-20, 0}},
        {"no pillar", -1, {745, 240}, {20, 0}, {20, 0}},
        {"pillar, moving away", 0, {745, 240}, {-20, 0}, {-20, 0}},
        {"floor", 1, {400, 55}, {10, -20}, {10, 20}},
        {"no floor", -1, {400, 55}, {10, -20}, {10, -20}},
        {"fire wall", 2, {25, 240}, {-20, 5}, {20, 5}},
        {"fire backdrop without wall", 3, {25, 240}, {-20, 5}, {-20, 5}},
    };
    for (const Case& c : cases) {
        Start(2);
        if (c.barricade == 0)
            m_Layer->ChangeDangBoard(0);
        if (c.barricade == 1)
            m_Layer->ChangeDangBoard(1);
        // The wall is a child of the backdrop, found by its tag. Case 3 adds the backdrop alone,
        // which must not bounce anything.
        if (c.barricade >= 2) {
            zen::Node* backdrop = zen::Node::create();
            m_Layer->addChild(backdrop, -1, kTagFireBackdrop);
            if (c.barricade == 2)
                backdrop->addChild(zen::Node::create(), 2, kTagFireWall);
        }
        // Counted before the tick, so the difference below holds this tick's sounds and none from
        // earlier cases.
        const int irons = Count(m_Stage->sounds(), "ZS_hitIron.mp3");
        FlyingKnife& knife = m_Layer->AddKnife(c.at, c.speed);
        m_Layer->Tick();
        EXPECT_EQ(knife.m_SpeedX, c.after.x) << c.name;
        EXPECT_EQ(knife.m_SpeedY, c.after.y) << c.name;
        const bool bounced = c.speed.x != c.after.x || c.speed.y != c.after.y;
        EXPECT_EQ(Count(m_Stage->sounds(), "ZS_hitIron.mp3") - irons, bounced ? 1 : 0) << c.name;
        // The knife moves by half its speed within the same tick, and with the speed it has after
        // the bounce: at the pillar from 745 to 735.
        EXPECT_EQ(knife.m_Node->getPosition(), c.at + zen::Vec2(c.after.x * 0.5f, c.after.y * 0.5f)) << c.name;
    }
}

// --- Knives leaving, and the ends -----------------------------------------------------------

TEST_F(FlightTest, AKnifeLeavesBySidesAndBottomButNeverByTheTop)
{
    struct Case {
        zen::Vec2 at, speed;
        bool leaves;
    };
    // The knife at a height of 5000 stays in flight, as it can still fall back. The one at 820
    // without speed shows that being past the field's edge at 800 is not enough to leave.
    const Case cases[] = {
        // A step is half the speed: 820 + 10 is not yet beyond 830, 820 + 20 is.
        {{820, 240}, {40, 0}, true},  {{820, 240}, {20, 0}, false},  {{-20, 240}, {-40, 0}, true},
        {{400, -20}, {0, -40}, true}, {{400, 5000}, {0, 40}, false}, {{820, 240}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        Start(2);
        m_Layer->AddKnife(c.at, c.speed);
        m_Layer->Tick();
        EXPECT_EQ(m_Layer->state().m_FlyingKnives.empty(), c.leaves) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(FlightTest, TheKnifeBudgetEndsWhenTheLastKnifeHasLeft)
{
    struct Case {
        int cut, total, percent;
        bool won;
    };
    // 5 of 20 is 25 percent and lost, 20 of 20 is won. With a target of 0 the level is won
    // although the percentage stays 0, so the percentage cannot be used to tell a win.
    for (const Case c : {Case{5, 20, 25, false}, Case{20, 20, 100, true}, Case{7, 0, 0, true}}) {
        Start(2);
        // No knives left to throw, so the end depends on those still in flight.
        m_Layer->stateForTests().m_KnifeNum = 0;
        m_Layer->stateForTests().m_CutCount = c.cut;
        m_Layer->stateForTests().m_NeedCutTotal = c.total;
        // One step takes both knives past 830, to 840 and 835, yet a tick removes just one of
        // them. The second is what keeps the level open until the next tick.
        m_Layer->AddKnife({820, 240}, {40, 0});
        m_Layer->AddKnife({815, 240}, {40, 0});
        m_Layer->Tick();
        EXPECT_FALSE(m_Layer->state().IsGameOver()) << "a knife is still in flight";
        EXPECT_EQ(m_Layer->state().m_FlyingKnives.size(), 1u);
        m_Layer->Tick();
        EXPECT_TRUE(m_Layer->state().IsGameOver());
        EXPECT_EQ(PlayOvers(), 1);
        GameGlobalMgr* global = GameGlobalMgr::instance();
        EXPECT_EQ(global->isLevelSuccess(), c.won);
        EXPECT_EQ(global->ReturnLevelComplete(), c.percent);
        EXPECT_EQ(m_Layer->state().m_CompletePercent, c.percent);
    }
}

TEST_F(FlightTest, ClearingTheScreenWinsWhenTheLastKnifeSeesNoOrdinaryFruit)
{
    struct Case {
        const char* name;
        int kind; // 0: no fruit
        zen::Vec2 at;
        bool won;
    };
    const Case cases[] = {
        {"empty field", 0, {}, true},
        {"only a bomb left", kKindBomb, {400, 240}, true},
        {"a fruit below the bottom still counts", 3, {400, -10}, false},
        {"a fruit left", 3, {400, 240}, false},
    };
    for (const Case& c : cases) {
        Start(2);
        m_Layer->stateForTests().m_TargetType = TargetType::ClearScreen;
        // Kind 0 stands for an empty field, so nothing is added.
        if (c.kind)
            Fruit(c.kind, c.at);
        // Leaves on its first step, to 840, and is far from the fruits, so it cuts nothing on its
        // way out.
        m_Layer->AddKnife({820, 100}, {40, 0});
        m_Layer->Tick();
        // A fruit left over does not lose the level here; the game simply goes on.
        EXPECT_EQ(m_Layer->state().IsGameOver(), c.won) << c.name;
        EXPECT_EQ(PlayOvers(), c.won ? 1 : 0) << c.name;
        if (c.won) {
            EXPECT_TRUE(GameGlobalMgr::instance()->isLevelSuccess());
            EXPECT_EQ(GameGlobalMgr::instance()->ReturnLevelComplete(), 100);
        }
    }
}

// Many knives cutting special and plain fruits in one tick: the handlers add and erase
// fruits while the tick goes on (the sanitizer runs watch this one).
TEST_F(FlightTest, TheScanStaysSoundWhileCutsEraseFruits)
{
    // Ten kinds with two fruits each, in columns 60 apart. A fruit of size 20 is reached within 20
    // + 14 = 34, so a knife stays with its own column and needs two ticks to clear it.
    const int kinds[] = {kKindNet, kKindFire, kKindSmoke, 106, 3, 7, kKindGiant, 1, 2, 4};
    float x = 100.0f;
    for (int kind : kinds) {
        Fruit(kind, {x, 240.0f}, 20);
        Fruit(kind, {x, 240.0f}, 20);
        // Only the knife in the fire fruits' column is burning.
        m_Layer->AddKnife({x, 240.0f}, {0, 0}, kind == kKindFire);
        x += 60.0f;
    }
    for (int i = 0; i < 3; ++i)
        m_Layer->Tick();
    EXPECT_EQ(m_Layer->state().m_FlyingFruits.size(), 2u) << "only the giant fruits stay";
    // Gives the flame time to travel to the launcher before it is checked.
    m_Stage->stepSeconds(2.0);
    EXPECT_TRUE(m_Layer->GetLeaderKnife()->GetKnifeIsOnFire() == 1) << "the fire fruit's flame reached the launcher";
}

} // namespace
