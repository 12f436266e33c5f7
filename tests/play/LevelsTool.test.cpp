// The designer's level table: one JSON line per level, from the shared generator.
#include "play/LevelsTool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>
#include "core/GameRandom.h"

namespace {

// The tool runs first and its whole output is kept as text. The generator is then replayed from
// the same seed beside it, so the two never take draws from each other.
TEST(LevelsTool, ASequencePrintsTheGeneratorsLevelsInTurnAsJsonLines)
{
    std::ostringstream out;
    EXPECT_EQ(RunLevelsTool(77, 10, 16, out, LevelsOrder::Sequence), 0);

    SeedGameRand(77);
    std::istringstream lines(out.str());
    std::string line;
    int level = 10;
    for (; std::getline(lines, line); ++level) {
        // ordered_json keeps the keys in the order of the text. The plain json type sorts them,
        // which would hide a change of order.
        const auto json = nlohmann::ordered_json::parse(line);
        std::vector<std::string> keys;
        for (const auto& item : json.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"level", "target_type", "pattern", "limit_type", "knives", "time",
                                            "need_cut_type", "need_cut_total"}));
        // Must be called once for each line and in level order, because in a sequence every level
        // goes on from the draws of the one before.
        const LevelParams p = GenerateLevelParams(level);
        EXPECT_EQ(json["level"], level);
        EXPECT_EQ(line, LevelParamsJson(p));
    }
    // The loop ends with the lines, not at a level. Only this check proves that there were seven
    // of them, levels 10 to 16.
    EXPECT_EQ(level, 17);
}

TEST(LevelsTool, EmptyRangeAndRangeEndingAtIntMax)
{
    std::ostringstream none;
    RunLevelsTool(1, 5, 4, none);
    EXPECT_EQ(none.str(), "");

    // INT_MAX is itself in the range, so a loop that steps past the last level before it compares
    // would overflow. Two lines show that it stopped in time.
    std::ostringstream last;
    RunLevelsTool(1, INT_MAX - 1, INT_MAX, last);
    const std::string text = last.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST(LevelsTool, FreshStartRowsStartFromTheSeedEachAndBonusStagesDrawNothing)
{
    std::ostringstream out;
    RunLevelsTool(9, 998, 1001, out);
    std::istringstream lines(out.str());
    std::string line;
    for (int level = 998; level <= 999; ++level) {
        ASSERT_TRUE(std::getline(lines, line));
        // Seeding inside the loop matches the default order, where level 999 does not depend on
        // the draws of 998.
        SeedGameRand(9);
        EXPECT_EQ(line, LevelParamsJson(GenerateLevelParams(level)));
    }
    // The stages cycle through two fire fruits, none and one.
    const char* bonus[] = {
        R"({"level":1000,"bonus_stage":true,"limit_type":1,"time":12,"need_cut_type":14,"fire_fruits":2})",
        R"({"level":1001,"bonus_stage":true,"limit_type":1,"time":12,"need_cut_type":14,"fire_fruits":0})"};
    for (const char* expected : bonus) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, expected);
    }

    // A bonus stage in a sequence takes no draws from the levels after it.
    std::ostringstream sequence;
    // The run holds only a bonus stage, so the generator should still stand right after its seed
    // when the tool returns.
    RunLevelsTool(9, 1000, 1000, sequence, LevelsOrder::Sequence);
    // Read before the seed is set again below. It must equal the first number that seed 9 gives.
    const int next = GameRand();
    SeedGameRand(9);
    EXPECT_EQ(GameRand(), next);
}

} // namespace
