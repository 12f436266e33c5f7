// The designer's level table: one JSON line per level, from the shared generator.
#include "play/LevelsTool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

TEST(LevelsTool, PrintsTheGeneratorsLevelsInTurnAsJsonLines)
{
    std::ostringstream out;
    EXPECT_EQ(RunLevelsTool(77, 10, 16, out), 0);

    std::srand(77);
    std::istringstream lines(out.str());
    std::string line;
    int level = 10;
    for (; std::getline(lines, line); ++level) {
        const auto json = nlohmann::ordered_json::parse(line);
        std::vector<std::string> keys;
        for (const auto& item : json.items())
            keys.push_back(item.key());
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"level", "target_type", "pattern", "limit_type", "knives", "time",
                                            "need_cut_type", "need_cut_total"}));
        const LevelParams p = GenerateLevelParams(level);
        EXPECT_EQ(json["level"], level);
        EXPECT_EQ(line, LevelParamsJson(p));
    }
    EXPECT_EQ(level, 17);
}

TEST(LevelsTool, EmptyRangeAndRangeEndingAtIntMax)
{
    std::ostringstream none;
    RunLevelsTool(1, 5, 4, none);
    EXPECT_EQ(none.str(), "");

    std::ostringstream last;
    RunLevelsTool(1, INT_MAX - 1, INT_MAX, last);
    const std::string text = last.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

} // namespace
