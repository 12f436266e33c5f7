// Fruit production: the choice of a thrown fruit's kind for each mode and target
// (with the draws each row names, and the number of draws it takes), then the
// producer on the play layer: where each pattern starts its fruits, how many a tick
// throws, the end of a path, missing kinds, bombs and their sparks.
#include "core/GameRandom.h"
#include "play/PlayRules.h"
#include "play/PlayingGameLayer.h"

#include "PlayFixture.h"
#include "RandSeeds.h"

#include "core/GameGlobalMgr.h"
#include "engine/node/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>

using namespace play_test;

namespace {

// --- The choice of kind ------------------------------------------------------------------

struct KindCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    FruitKindInputs in;
    // The draws in the order the choice takes them; their number is also the expected number of
    // draws.
    std::vector<Draw> draws;
    int kind;
    bool bombAdded;
    int needCutType; // afterwards
};

// Target 1 is cutting a kind and 2 is deflecting bombs. In the rows below, gift 3 unlocks the net,
// 4 the fire fruit and 5 both. The default limit of 50 with no bombs yet leaves room for one, so a
// row names a limit only when the limit is its point.
FruitKindInputs LevelMode(int level, int target, int kind, int gift = 0, int pattern = 0, int bombs = 0, int limit = 50)
{
    FruitKindInputs in;
    in.gameMode = GameMode::Levels;
    in.curLevel = level;
    in.targetType = TargetTypeOf(target);
    in.needCutType = kind;
    in.giftType = gift;
    in.patternIndex = pattern;
    in.bombCount = bombs;
    in.bombLimit = limit;
    return in;
}

// lastKind shows whether the choice wrote needCutType: it is still 4 after a bomb or a special
// fruit, and becomes the drawn kind after an ordinary one.
FruitKindInputs ModeOne(int ticks, int lastKind = 4)
{
    FruitKindInputs in;
    in.gameMode = GameMode::ScoreGame;
    in.targetType = TargetType::CutFruit;
    in.needCutType = lastKind;
    in.timeTicks = ticks;
    return in;
}

// GoogleTest finds this by its argument's type, so it has to stay in the namespace of KindCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

class FruitKindForDraws : public ::testing::TestWithParam<KindCase> { };

// The number of draws matters as much as the result: one draw more or less would shift every later
// draw from the same seed, and tests that look for a seed by its draws would no longer hold.
TEST_P(FruitKindForDraws, GivesTheKindAndTakesExactlyThoseDraws)
{
    const KindCase& c = GetParam();
    FruitKindChoice got;
    const int taken = DrawsTaken(c.draws, [&] { got = ChooseFruitKind(c.in); });
    EXPECT_EQ(taken, static_cast<int>(c.draws.size()));
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.bombAdded, c.bombAdded);
    EXPECT_EQ(got.needCutType, c.needCutType);
}

// Mod(n, r) is a draw that leaves r when divided by n. The first draw picks a slot: 0 is the
// bomb's, 1 the special fruits', the rest are plain. "L5_smoke_107" takes slot 1 of 12, then 1 of
// 3 for smoke, then 2 of 4 for kind 107. In mode 1 an ordinary fruit is the remainder by 13 plus
// one, so Mod(13, 6) gives kind 7. A special that is still locked takes no draw for its variant.
const KindCase kKindCases[] = {
    // Level mode, cut a kind: 12 slots below level 8.
    {"L3_bomb_slot_is_target_below_4", LevelMode(3, 1, 7), {Mod(12, 0)}, 7, false, 7},
    {"L3_special_slot_is_target", LevelMode(3, 1, 7), {Mod(12, 1), Mod(3, 0)}, 7, false, 7},
    {"L4_bomb_below_limit", LevelMode(4, 1, 7, 0, 3, 0, 1), {Mod(12, 0)}, 105, true, 7},
    {"L4_bomb_at_limit_is_target", LevelMode(4, 1, 7, 0, 3, 1, 1), {Mod(12, 0)}, 7, false, 7},
    {"L4_net_slot_without_gift", LevelMode(4, 1, 7), {Mod(12, 1), Mod(3, 0)}, 7, false, 7},
    {"L4_net_slot_net_gift", LevelMode(4, 1, 7, 3), {Mod(12, 1), Mod(3, 0)}, 101, false, 7},
    {"L4_net_slot_both_gift", LevelMode(4, 1, 7, 5), {Mod(12, 1), Mod(3, 0)}, 101, false, 7},
    {"L4_smoke_slot_needs_level_5", LevelMode(4, 1, 7), {Mod(12, 1), Mod(3, 1)}, 7, false, 7},
    {"L5_smoke_102", LevelMode(5, 1, 7), {Mod(12, 1), Mod(3, 1), Mod(4, 0)}, 102, false, 7},
    {"L5_smoke_107", LevelMode(5, 1, 7), {Mod(12, 1), Mod(3, 1), Mod(4, 2)}, 107, false, 7},
    {"L5_third_slot_is_target", LevelMode(5, 1, 7, 4), {Mod(12, 1), Mod(3, 2)}, 7, false, 7},
    {"L7_fire_slot_without_gift", LevelMode(7, 1, 7), {Mod(12, 1), Mod(3, 2)}, 7, false, 7},
    {"L7_fire_slot_fire_gift", LevelMode(7, 1, 7, 4), {Mod(12, 1), Mod(3, 2)}, 103, false, 7},
    {"L7_fire_slot_bounce_pattern_smoke", LevelMode(7, 1, 7, 4, 3), {Mod(12, 1), Mod(3, 2), Mod(4, 3)}, 108, false, 7},
    {"L7_plain_slot", LevelMode(7, 1, 7), {Mod(12, 11)}, 7, false, 7},
    {"L8_ten_slots_bomb", LevelMode(8, 1, 2), {Mod(10, 0)}, 105, true, 2},
    {"L8_ten_slots_plain", LevelMode(8, 1, 2, 4), {Mod(10, 9)}, 2, false, 2},
    {"L18_nine_slots_bomb", LevelMode(18, 1, 9), {Mod(9, 0)}, 105, true, 9},
    // Level mode, deflect bombs: the target kind is the bomb.
    {"T2_first_slots_bomb", LevelMode(9, 2, 105), {Mod(10, 0)}, 105, false, 105},
    {"T2_first_slots_fire_gift", LevelMode(9, 2, 105, 5), {Mod(10, 1)}, 103, false, 105},
    {"T2_slot3_bounce_pattern", LevelMode(9, 2, 105, 0, 3), {Mod(10, 3)}, 105, false, 105},
    {"T2_slot3_bounce_pattern_fire_gift", LevelMode(9, 2, 105, 4, 3), {Mod(10, 3)}, 103, false, 105},
    {"T2_slot3_level_not_multiple_of_4", LevelMode(9, 2, 105), {Mod(10, 3)}, 105, false, 105},
    {"T2_slot3_level_12", LevelMode(12, 2, 105), {Mod(10, 3)}, 105, false, 105},
    {"T2_slot3_level_8_smoke_102", LevelMode(8, 2, 105), {Mod(10, 3), Mod(4, 0)}, 102, false, 105},
    {"T2_slot3_level_8_smoke_108", LevelMode(8, 2, 105), {Mod(10, 3), Mod(4, 1)}, 108, false, 105},
    {"T2_other_slot", LevelMode(9, 2, 105, 5), {Mod(10, 2)}, 105, false, 105},
    // Mode 1: ten slots; specials unlock by clock ticks; every ordinary fruit is random.
    {"M1_early_bomb_slot_is_random_fruit", ModeOne(20), {Mod(10, 0), Mod(13, 6)}, 7, false, 7},
    {"M1_bomb_from_tick_21", ModeOne(21), {Mod(10, 0)}, 105, true, 4},
    {"M1_net_before_tick_21_is_random_fruit", ModeOne(20), {Mod(10, 1), Mod(3, 0), Mod(13, 0)}, 1, false, 1},
    {"M1_net_from_tick_21", ModeOne(21), {Mod(10, 1), Mod(3, 0)}, 101, false, 4},
    {"M1_smoke_before_tick_31", ModeOne(30), {Mod(10, 1), Mod(3, 1), Mod(13, 12)}, 13, false, 13},
    {"M1_smoke_from_tick_31", ModeOne(31), {Mod(10, 1), Mod(3, 1), Mod(4, 1)}, 106, false, 4},
    {"M1_fire_before_tick_41", ModeOne(40), {Mod(10, 1), Mod(3, 2), Mod(13, 3)}, 4, false, 4},
    {"M1_fire_from_tick_41", ModeOne(41), {Mod(10, 1), Mod(3, 2)}, 103, false, 4},
    {"M1_plain_slot", ModeOne(100), {Mod(10, 9), Mod(13, 10)}, 11, false, 11},
};

// Names each test after its row, so a failure and a filter show the rule and not an index.
INSTANTIATE_TEST_SUITE_P(Rule, FruitKindForDraws, ::testing::ValuesIn(kKindCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- The producer ---------------------------------------------------------------------------

class ProductionTest : public PlayLayerTest {
protected:
    // Level 3 has no bombs or specials yet, so every fruit thrown is the target kind. The kind is
    // set after Start, to hold whatever the level itself chose.
    void SetUp() override
    {
        Start(2, 3);
        m_Layer->stateForTests().m_NeedCutType = 7;
    }
    // Meant to be read right after a tick, before time is stepped, while the fruits have not yet
    // moved.
    std::vector<zen::Vec2> Starts() const
    {
        std::vector<zen::Vec2> starts;
        for (const FlyingFruitMap::Entry& e : m_Layer->stateForTests().m_FlyingFruits)
            starts.push_back(e.sprite->getPosition());
        return starts;
    }
};

TEST_F(ProductionTest, EachPatternStartsItsFruitsWhereItSays)
{
    struct Case {
        int pattern;
        std::size_t fruits;
        float minX, maxX, minY, maxY;
    };
    // The bounds are inclusive, and an equal minimum and maximum pin that coordinate: pattern 2
    // starts at x 880 exactly, with y anywhere from 350 to 449.
    const Case cases[] = {
        {0, 1, 320, 639, -100, -100}, // tossed from below
        {1, 1, 320, 639, 580, 580}, // dropped from above
        {2, 1, 880, 880, 350, 449}, // thrown from the right side
        {3, 1, 200, 699, 520, 520}, // dropped to bounce
        {4, 1, 880, 880, 520, 520}, // thrown to bounce along the floor
        {5, 4, 320, 639, 580, 580}, // a shower of four drops
        {6, 0, 0, 0, 0, 0}, // no such pattern: nothing
    };
    for (const Case& c : cases) {
        // The free coordinate is random, so each pattern is tried with twenty seeds, each from a
        // fresh start that leaves no earlier fruits or sounds to be counted.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            Start(2, 3, seed);
            m_Layer->stateForTests().m_NeedCutType = 7;
            m_Layer->stateForTests().m_PatternIndex = c.pattern;
            // The tick is called directly, so no time passes and the positions read below are the
            // starting ones.
            m_Layer->ProduceFruitsSchedule(0.0f);
            ASSERT_EQ(m_Layer->state().m_FlyingFruits.size(), c.fruits) << "pattern " << c.pattern;
            // This holds for pattern 6 too, where no fruit is thrown: the sound belongs to the
            // tick and not to the fruits.
            EXPECT_EQ(Count(sounds(), "ZS_ThrowFruit.mp3"), 1) << "one throw sound per tick";
            for (zen::Vec2 p : Starts()) {
                EXPECT_TRUE(p.x >= c.minX && p.x <= c.maxX && p.y >= c.minY && p.y <= c.maxY)
                    << "pattern " << c.pattern << " at (" << p.x << ", " << p.y << ")";
            }
            for (const FlyingFruitMap::Entry& e : m_Layer->stateForTests().m_FlyingFruits)
                EXPECT_EQ(e.data.Num, 7) << "level 3 throws only its target kind";
        }
    }
}

// Each time is chosen to lie past the end of the pattern's path. Pattern 3 is the exception: its
// fruit is still in the map and in the scene after twelve seconds.
TEST_F(ProductionTest, AFruitAtTheEndOfItsPathLeavesTheMapAndTheScene)
{
    struct Case {
        int pattern;
        double seconds;
        bool stays;
    };
    for (const Case c :
         {Case{0, 6.1, false}, Case{1, 4.7, false}, Case{2, 5.1, false}, Case{4, 8.9, false}, Case{3, 12.0, true}}) {
        Start(2, 3, 4);
        m_Layer->stateForTests().m_NeedCutType = 7;
        m_Layer->stateForTests().m_PatternIndex = c.pattern;
        m_Layer->ProduceFruitsSchedule(0.0f);
        // A counted reference, since the layer drops the sprite at the end of the path and its
        // parent is asked for afterwards.
        zen::RefPtr<zen::Sprite> fruit = m_Layer->stateForTests().m_FlyingFruits.begin()->sprite;
        m_Stage->stepSeconds(c.seconds);
        EXPECT_EQ(m_Layer->state().m_FlyingFruits.size(), c.stays ? 1u : 0u) << "pattern " << c.pattern;
        EXPECT_EQ(fruit->getParent() != nullptr, c.stays) << "pattern " << c.pattern;
    }
}

// Kind 7 is the one kind level 3 throws, so with it gone from the catalogue all four throws of the
// shower find nothing. Each is passed over without a failure, and the tick still makes its sound.
TEST_F(ProductionTest, AKindMissingFromTheCatalogueIsSkipped)
{
    GameGlobalMgr::instance()->GetFruitList().erase(7);
    m_Layer->stateForTests().m_PatternIndex = 5;
    m_Layer->ProduceFruitsSchedule(0.0f);
    EXPECT_TRUE(m_Layer->state().m_FlyingFruits.empty());
    EXPECT_EQ(Count(sounds(), "ZS_ThrowFruit.mp3"), 1);
}

// With a fruit target and room under the limit, the bomb is thrown, counted and heard. At the
// limit the same slot gives the target kind, and the count stays at 1. With bombs as the target
// the bomb is the wanted kind itself, so it is neither counted nor given its sound.
TEST_F(ProductionTest, ABombCountsTowardTheLimitWithItsSoundOnlyForAFruitTarget)
{
    struct Case {
        int target, count, limit;
        int kind, countAfter, sounds;
    };
    // The first draw picks the bomb slot (one in ten from level 8).
    for (const Case c : {Case{1, 0, 1, 105, 1, 1}, Case{1, 1, 1, 7, 1, 0}, Case{2, 0, 1, 105, 0, 0}}) {
        // Level 9 has ten slots, which the Mod(10, ...) below depends on.
        Start(2, 9);
        m_Layer->stateForTests().m_TargetType = TargetTypeOf(c.target);
        m_Layer->stateForTests().m_NeedCutType = c.target == 2 ? 105 : 7;
        m_Layer->stateForTests().m_BombCount = c.count;
        m_Layer->stateForTests().m_BombLimit = c.limit;
        m_Layer->stateForTests().m_PatternIndex = 0;
        // Seeded after Start and right before the tick, so that the tick's first draw is the one
        // asked for. For a fruit target that is slot 0, the bomb's; for the bomb target it is slot
        // 2, which gives the target kind whatever the gift.
        SeedGameRand(*SeedWhere({Mod(10, c.target == 2 ? 2 : 0)}));
        m_Layer->ProduceFruitsSchedule(0.0f);
        ASSERT_EQ(m_Layer->state().m_FlyingFruits.size(), 1u);
        EXPECT_EQ(m_Layer->state().m_FlyingFruits.begin()->data.Num, c.kind);
        EXPECT_EQ(m_Layer->state().m_BombCount, c.countAfter);
        EXPECT_EQ(Count(sounds(), "ZS_BombSomke.mp3"), c.sounds);
    }
}

// The end of the level mutes the tick but does not stop it: a fruit still comes onto the field.
TEST_F(ProductionTest, TheEndOfTheLevelSilencesTheProducerButNotItsFruits)
{
    m_Layer->stateForTests().m_LevelEnd = PlayState::LevelEnd::Over;
    m_Layer->ProduceFruitsSchedule(0.0f);
    EXPECT_EQ(Count(sounds(), "ZS_ThrowFruit.mp3"), 0);
    EXPECT_EQ(m_Layer->state().m_FlyingFruits.size(), 1u);
}

TEST_F(ProductionTest, ABombCarriesSparksAtItsTopThatTurnAgainstItsSpin)
{
    // A copy, which the four lambdas below hold by reference, so it has to live as long as they
    // are called.
    const FruitData bomb = GameGlobalMgr::instance()->GetFruitList().at(kKindBomb);
    using Pattern = std::function<void(PlayingGameLayer&, FruitStageInfo)>;
    // Each path is called directly with the bomb's data, so no draw decides the kind and all four
    // are sure to carry a bomb.
    const Pattern patterns[] = {
        [&](PlayingGameLayer& l, FruitStageInfo i) { l.SpriteFlyingAction(i, bomb); },
        [&](PlayingGameLayer& l, FruitStageInfo i) { l.SpriteCETanAction(i, bomb); },
        [&](PlayingGameLayer& l, FruitStageInfo i) { l.SpriteBouceAction(i, bomb); },
        [&](PlayingGameLayer& l, FruitStageInfo i) { l.SpriteUpAction(i, bomb); },
    };
    for (const Pattern& pattern : patterns) {
        Start(2, 3);
        FruitStageInfo info;
        info.m_FlyTime = 5;
        pattern(*m_Layer, info);
        ASSERT_EQ(m_Layer->state().m_FlyingFruits.size(), 1u);
        zen::Sprite* fruit = m_Layer->stateForTests().m_FlyingFruits.begin()->sprite;
        auto* sparks = dynamic_cast<zen::ParticleSystem*>(fruit->getChildByTag(kTagBombSparks));
        // Asserted because the pointer is null both when there is no such child and when the child
        // is no particle system, and it is used below.
        ASSERT_TRUE(sparks);
        EXPECT_EQ(sparks->getLocalZOrder(), -2);
        const zen::Size size = fruit->getContentSize();
        // The position is in the fruit's own space, measured from its lower left corner: half the
        // width and the full height is the middle of the top edge.
        EXPECT_EQ(sparks->getPosition(), zen::Vec2(size.width * 0.5f, size.height));
        for (double t : {0.5, 1.0, 2.0, 3.0}) {
            m_Stage->stepSeconds(0.5);
            // As a child the sparks turn with the fruit, so an equal turn the other way keeps them
            // upright on the screen. The tolerance allows for rounding in the two separate
            // rotations.
            EXPECT_NEAR(sparks->getRotation(), -fruit->getRotation(), 1e-2) << "after " << t << " s";
        }
        // Without this a bomb that never turned would pass the loop above, since zero equals minus
        // zero.
        EXPECT_NE(fruit->getRotation(), 0.0f);
    }
}

} // namespace
