// The level generator: its outcome for named draws, the draws it takes, its ranges
// over many levels and seeds, and the wrapping wobble.
#include "play/LevelParams.h"
#include "core/GameRandom.h"
#include "play/LevelsTool.h" // LevelParamsJson, to compare whole outcomes
#include "play/PlayingGameLayer.h"

#include "RandSeeds.h"

#include <gtest/gtest.h>

using namespace play_test;

namespace {

// Gives a draw that the generator turns into wobble w. w must lie in -2 to 2, since it also picks
// the table entry.
Draw Wobble(int w)
{
    // A draw for each wobble, from the table below.
    const int values[] = {1717986918, 858993459, 0, 2, 1};
    // Adding 2 shifts w from -2..2 to the indexes 0..4, so w = -2 takes 1717986918 and w = 2 takes
    // 1. The lambda copies w, because the Draw is used after this function has returned and a
    // reference would dangle.
    return Where([w](int r) { return LevelWobbleOf(r) == w; }, "wobble " + std::to_string(w), values[w + 2]);
}

// --- The wobble -------------------------------------------------------------------------

struct WobbleCase {
    int r;
    int w;
};

// The rows fit the remainder by 3 of 5 x r held in a signed 32-bit integer, with the sign kept.
// For r = 858993459 the product 4294967295 wraps to -1, so the wobble is -1. For r = 858993460 it
// wraps to 4, so the wobble is 1. For r = 429496730 it wraps to -2147483646, which 3 divides,
// while the unwrapped 2147483650 would leave 1.
TEST(LevelWobble, WrapsInThirtyTwoBitsBeforeTheRemainder)
{
    // Rows past 429496729 overflow 5 x r: a 64-bit or saturating product gives other values.
    const WobbleCase cases[] = {
        {0, 0},          {1, 2},         {2, 1},          {3, 0},           {429496729, 2},   {429496730, 0},
        {858993459, -1}, {858993460, 1}, {1000000000, 1}, {1288490189, -1}, {1717986918, -2}, {2147483647, 0},
    };
    for (const WobbleCase& c : cases)
        EXPECT_EQ(LevelWobbleOf(c.r), c.w) << "r = " << c.r;
}

// --- Named draws --------------------------------------------------------------------------

struct LevelCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    int level;
    // The draws in the order the generator asks for them. Their number is checked too, so a row
    // must list each one, even a draw that changes no field.
    std::vector<Draw> draws;
    LevelParams expected; // level filled from `level`
};

// GoogleTest finds this by the type's namespace and prints the row's name in its messages, where
// it would otherwise print the raw bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class LevelParamsForDraws : public ::testing::TestWithParam<LevelCase> { };

// Runs the generator on the row's draws and checks two things apart: how many draws it took and
// what it made of them. One draw too many or too few would shift the outcome of whatever is
// generated next from the same seed, even when this level's fields are right.
TEST_P(LevelParamsForDraws, GivesTheRulesOutcomeAndTakesExactlyThoseDraws)
{
    const LevelCase& c = GetParam();
    LevelParams got;
    // The lambda fills got by reference, since DrawsTaken hands back the count and not the
    // generator's result.
    const int taken = DrawsTaken(c.draws, [&] { got = GenerateLevelParams(c.level); });
    EXPECT_EQ(taken, static_cast<int>(c.draws.size()));
    LevelParams want = c.expected;
    want.level = c.level;
    // Comparing the JSON text covers the eight fields in one check, and a failure prints both
    // levels in full.
    EXPECT_EQ(LevelParamsJson(got), LevelParamsJson(want));
}

// Expected fields: level, targetType, pattern, limitType, knives, time, needCutType, needCutTotal.
constexpr TargetType kClear = TargetType::ClearScreen;
constexpr TargetType kCut = TargetType::CutFruit;
constexpr TargetType kBombs = TargetType::DeflectBombs;
constexpr LimitType kKnives = LimitType::Knives;
constexpr LimitType kTime = LimitType::Time;
// In these rows the last draw of a level without bombs gives needCutType as its remainder by 13
// plus 1, so Mod(13, 4) gives 5. Bomb levels skip that draw and have 105. Level 1 needs 18 plus
// the wobble: with -2 that is 16, and a knife limit then gives 16 + 5 = 21 knives for pattern 0.
// At level 15 a remainder of 0 by 4 gives bombs at once. Any other remainder leaves it to the next
// draw, where odd means fruits and even means bombs.
const LevelCase kLevelCases[] = {
    {"L1_knives_P0_Wm2", 1, {Even(), Mod(3, 0), Wobble(-2), Mod(13, 4)}, {0, kCut, 0, kKnives, 21, 80, 5, 16}},
    {"L1_knives_P1_W0", 1, {Even(), Mod(3, 1), Wobble(0), Mod(13, 0)}, {0, kCut, 1, kKnives, 20, 75, 1, 18}},
    {"L1_time_P2_W2", 1, {Odd(), Mod(3, 2), Wobble(2), Mod(13, 12)}, {0, kCut, 2, kTime, 15, 30, 13, 20}},
    {"L2_time", 2, {Odd(), Wobble(1), Mod(3, 2), Mod(13, 0)}, {0, kClear, 2, kTime, 17, 25, 1, 1}},
    {"L2_knives", 2, {Even(), Mod(3, 2), Mod(3, 0), Mod(13, 3)}, {0, kClear, 0, kKnives, 14, 36, 4, 1}},
    {"L3_knives_P5", 3, {Even(), Mod(3, 2), Wobble(-1), Mod(13, 1)}, {0, kCut, 5, kKnives, 29, 60, 2, 68}},
    {"L3_time_P3", 3, {Odd(), Mod(3, 0), Wobble(2), Mod(13, 5)}, {0, kCut, 3, kTime, 15, 30, 6, 25}},
    {"L3_time_P5", 3, {Odd(), Mod(3, 2), Wobble(0), Mod(13, 7)}, {0, kCut, 5, kTime, 25, 27, 8, 72}},
    {"L11_time", 11, {Odd(), Wobble(-1), Mod(3, 1), Mod(13, 9)}, {0, kClear, 1, kTime, 12, 43, 10, 1}},
    {"L12_knives_P5_becomes_0", 12, {Even(), Mod(6, 5), Wobble(-2)}, {0, kBombs, 0, kKnives, 23, 115, 105, 7}},
    {"L12_time", 12, {Odd(), Mod(6, 1), Wobble(2)}, {0, kBombs, 1, kTime, 10, 40, 105, 10}},
    {"L14_fruit_target", 14, {Odd(), Even(), Mod(6, 2), Wobble(-2), Mod(13, 2)}, {0, kCut, 2, kKnives, 20, 100, 3, 27}},
    {"L15_bombs_first_draw", 15, {Mod(4, 0), Odd(), Mod(6, 4), Wobble(1)}, {0, kBombs, 4, kTime, 10, 46, 105, 15}},
    {"L15_fruits_second_draw_odd",
     15,
     {Mod(4, 2), Odd(), Even(), Mod(6, 5), Wobble(0), Mod(13, 6)},
     {0, kCut, 5, kKnives, 20, 100, 7, 64}},
    {"L15_bombs_second_draw_even",
     15,
     {Mod(4, 1), Even(), Even(), Mod(6, 1), Wobble(-1)},
     {0, kBombs, 1, kKnives, 26, 130, 105, 14}},
    {"L17_knives_equal_count",
     17,
     {Mod(4, 3), Odd(), Even(), Mod(6, 0), Wobble(1), Mod(13, 8)},
     {0, kCut, 0, kKnives, 31, 155, 9, 35}},
    {"L18_knives_four_fifths",
     18,
     {Mod(4, 1), Odd(), Even(), Mod(6, 0), Wobble(0), Mod(13, 10)},
     {0, kCut, 0, kKnives, 24, 120, 11, 34}},
    {"L30_still_one_in_four",
     30,
     {Mod(4, 3), Odd(), Even(), Mod(6, 3), Wobble(2), Mod(13, 0)},
     {0, kCut, 3, kKnives, 41, 205, 1, 56}},
    {"L31_one_in_five", 31, {Mod(5, 0), Odd(), Mod(6, 5), Wobble(-2)}, {0, kBombs, 0, kTime, 10, 72, 105, 27}},
    {"L31_four_of_five_then_odd",
     31,
     {Mod(5, 4), Odd(), Even(), Mod(6, 2), Wobble(1), Mod(13, 11)},
     {0, kCut, 2, kKnives, 48, 240, 12, 55}},
    {"L0_fruit_target_P5",
     0,
     {Odd(), Even(), Mod(6, 5), Wobble(0), Mod(13, 12)},
     {0, kCut, 5, kKnives, 21, 80, 13, 36}},
    {"L0_clear_screen", 0, {Even(), Even(), Mod(3, 0), Mod(3, 1), Mod(13, 0)}, {0, kClear, 1, kKnives, 12, 28, 1, 1}},
    {"Lminus5_time", -5, {Odd(), Odd(), Mod(6, 1), Wobble(2), Mod(13, 3)}, {0, kCut, 1, kTime, 15, 30, 4, 20}},
};

INSTANTIATE_TEST_SUITE_P(Rule, LevelParamsForDraws, ::testing::ValuesIn(kLevelCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Ranges over many levels and seeds ---------------------------------------------------

TEST(LevelParamsRanges, HoldForEveryLevelAndSeed)
{
    // The seed is set once for each run of 64 levels, so a level's draws depend on the levels
    // before it. To repeat a failure, seed again and generate from level -3 up to the failing one.
    for (unsigned seed = 1; seed <= 120; ++seed) {
        SeedGameRand(seed);
        for (int level = -3; level <= 60; ++level) {
            const LevelParams p = GenerateLevelParams(level);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + LevelParamsJson(p));
            // These bounds are ASSERTs, which end the whole test at the first break. The EXPECTs
            // below let the loop go on, so one run can show several broken rules.
            ASSERT_GE(NumberOf(p.targetType), 0);
            ASSERT_LE(NumberOf(p.targetType), 2);
            ASSERT_GE(p.pattern, 0);
            ASSERT_LE(p.pattern, 5);
            ASSERT_TRUE(p.limitType == LimitType::Knives || p.limitType == LimitType::Time);
            // A bomb level that draws pattern 5 gets pattern 0 in its place, as the row
            // L12_knives_P5_becomes_0 shows.
            EXPECT_FALSE(p.targetType == TargetType::DeflectBombs && p.pattern == 5);
            if (p.targetType == TargetType::DeflectBombs) {
                EXPECT_EQ(p.needCutType, 105);
            } else {
                EXPECT_TRUE(p.needCutType >= 1 && p.needCutType <= 13);
            }
            if (p.targetType == TargetType::ClearScreen) {
                EXPECT_EQ(p.needCutTotal, 1);
                EXPECT_LE(p.pattern, 2);
            }
            // Leaves out ClearScreen, whose knife count under a time limit is not fixed: the named
            // draws give 17 at level 2 and 12 at level 11.
            if (p.targetType >= TargetType::CutFruit && p.limitType == LimitType::Time) {
                // Level 3 depends on its pattern, 25 knives for pattern 5 and 15 otherwise. The
                // other levels up to 4, zero and negative ones among them, have 15, and later
                // levels have 10.
                const int knives = level == 3 ? (p.pattern == 5 ? 25 : 15) : (level <= 4 ? 15 : 10);
                EXPECT_EQ(p.knives, knives);
            }
            if (level == 1) {
                EXPECT_EQ(p.targetType, TargetType::CutFruit);
                EXPECT_LE(p.pattern, 2);
                EXPECT_GE(p.needCutTotal, 16);
                EXPECT_LE(p.needCutTotal, 20);
                // The knife budget follows the target: 16 fruits in pattern 0 give 21 knives, and
                // 18 in another pattern give 20.
                if (p.limitType == LimitType::Knives) {
                    EXPECT_EQ(p.knives, p.needCutTotal + (p.pattern == 0 ? 5 : 2));
                }
            }
            if (level == 2 || level == 11) {
                EXPECT_EQ(p.targetType, TargetType::ClearScreen);
            }
            if (level == 3) {
                EXPECT_EQ(p.targetType, TargetType::CutFruit);
                EXPECT_GE(p.pattern, 3);
            }
            if (level == 12) {
                EXPECT_EQ(p.targetType, TargetType::DeflectBombs);
                EXPECT_GE(p.needCutTotal, 7);
                EXPECT_LE(p.needCutTotal, 10);
            }
        }
    }
}

} // namespace
