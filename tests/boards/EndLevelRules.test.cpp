// The rank percentages and the next level number, over their bounds.
#include "boards/EndLevelRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks four number rules directly, without a board, each against a table of inputs and expected
// results. Many rows sit on both sides of a bound, so a comparison that is off by one fails at a
// single named row.
struct RuleCase {
    int input;
    int expected;
};

// gtest wants names that are unique within a suite and made of letters, digits and underscores. An
// input can therefore stand only once in a table, and a negative one would put a minus sign into
// the name.
std::string NameOf(const ::testing::TestParamInfo<RuleCase>& info)
{
    return "From" + std::to_string(info.param.input);
}

class LevelRankTest : public ::testing::TestWithParam<RuleCase> { };

TEST_P(LevelRankTest, GivesThePercentShown)
{
    EXPECT_EQ(LevelRankPercent(GetParam().input), GetParam().expected);
}

// The rows from 2 to 20 fit level * 100 / 24 rounded down: 5 gives 20 and 20 gives 83. Level 1 is
// 0 instead of 4, and 21 gives 84 where the division would give 87.
INSTANTIATE_TEST_SUITE_P(Bounds, LevelRankTest,
                         ::testing::Values(RuleCase{1, 0}, RuleCase{2, 8}, RuleCase{5, 20}, RuleCase{20, 83},
                                           RuleCase{21, 84}, RuleCase{25, 88}, RuleCase{30, 93}, RuleCase{31, 93},
                                           RuleCase{32, 94}, RuleCase{40, 98}, RuleCase{41, 98}, RuleCase{50, 98},
                                           RuleCase{51, 99}, RuleCase{999, 99}),
                         NameOf);

class FinalScoreRankTest : public ::testing::TestWithParam<RuleCase> { };

TEST_P(FinalScoreRankTest, GivesThePercentShown)
{
    EXPECT_EQ(FinalScoreRankPercent(GetParam().input), GetParam().expected);
}

// Up to 16000 the rows fit score / 180 rounded down, so 179 gives 0 and 16000 gives 88. One point
// more jumps to 96.
INSTANTIATE_TEST_SUITE_P(Bounds, FinalScoreRankTest,
                         ::testing::Values(RuleCase{0, 0}, RuleCase{179, 0}, RuleCase{180, 1}, RuleCase{16000, 88},
                                           RuleCase{16001, 96}, RuleCase{20000, 96}, RuleCase{20001, 98}),
                         NameOf);

class OfferScoreRankTest : public ::testing::TestWithParam<RuleCase> { };

TEST_P(OfferScoreRankTest, GivesThePercentShown)
{
    EXPECT_EQ(OfferScoreRankPercent(GetParam().input), GetParam().expected);
}

// Each bound is twice that of the final score: the first percent comes at 360 instead of 180, and
// 88 is reached at 32000.
INSTANTIATE_TEST_SUITE_P(Bounds, OfferScoreRankTest,
                         ::testing::Values(RuleCase{0, 0}, RuleCase{359, 0}, RuleCase{360, 1}, RuleCase{32000, 88},
                                           RuleCase{32001, 96}, RuleCase{40000, 96}, RuleCase{40001, 98}),
                         NameOf);

class NextLevelTest : public ::testing::TestWithParam<RuleCase> { };

TEST_P(NextLevelTest, FollowsTheLevelJustPlayed)
{
    EXPECT_EQ(NextLevelNumber(GetParam().input), GetParam().expected);
}

// A multiple of 5 below 1000 leads to 1000 + level / 5, so 10 gives 1002. A number n above 1000
// leads back to (n - 1000) * 5 + 1, so 1005 gives 26. 1000 itself goes to 1, not to 1200.
INSTANTIATE_TEST_SUITE_P(Levels, NextLevelTest,
                         ::testing::Values(RuleCase{1, 2}, RuleCase{4, 5}, RuleCase{5, 1001}, RuleCase{10, 1002},
                                           RuleCase{995, 1199}, RuleCase{999, 1000}, RuleCase{1000, 1},
                                           RuleCase{1001, 6}, RuleCase{1005, 26}, RuleCase{1010, 51}),
                         NameOf);

} // namespace
