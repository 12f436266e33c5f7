// The designer's level table against the game: every default row is the level as
// `--play --mode 2 --level L` starts it, bonus stages included.
#include "desktop/DesktopTestSupport.h"
#include "desktop/Launcher.h"
#include "desktop/Options.h"
#include "engine/director/Director.h"
#include "play/LevelsTool.h"
#include "play/PlayTags.h"
#include "play/PlayingGameLayer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using namespace desktop;

// What the play layer holds once a fresh `--play --mode 2 --level L` has launched.
PlayState StartOf(int level, const std::string& dataDir)
{
    // The run is headless and lasts only 0.02 seconds, so the state copied below is still the one
    // the level opened with.
    const ParsedOptions parsed =
        ParseOptions(std::vector<std::string>{"--headless", "--play", "--mode", "2", "--level", std::to_string(level),
                                              "--seconds", "0.02", "--data-dir", dataDir});
    // EXPECT is used throughout rather than ASSERT, because ASSERT returns without a value and so
    // cannot stand in a function that returns a PlayState.
    EXPECT_EQ(parsed.error, "");
    std::ostringstream out;
    std::ostringstream err;
    GameRun run(parsed.options, {}, out, err);
    EXPECT_TRUE(run.prepare(false)) << err.str();
    run.runHeadless();
    PlayState state;
    // The layer is looked up after the run and before finish(), and its fields are copied one by
    // one, so the returned state holds no pointer to the scene.
    zen::Scene* scene = zen::Director::instance().getRunningScene();
    auto* layer = scene ? dynamic_cast<PlayingGameLayer*>(scene->getChildByTag(kTagPlayLayer)) : nullptr;
    EXPECT_NE(layer, nullptr) << "no play layer at level " << level;
    // A missing layer has already been reported above; the default-constructed state is then
    // returned instead of dereferencing null.
    if (layer) {
        state.m_CurLevel = layer->state().m_CurLevel;
        state.m_TargetType = layer->state().m_TargetType;
        state.m_PatternIndex = layer->state().m_PatternIndex;
        state.m_LimitType = layer->state().m_LimitType;
        state.m_KnifeNum = layer->state().m_KnifeNum;
        state.m_TimeTotal = layer->state().m_TimeTotal;
        state.m_NeedCutType = layer->state().m_NeedCutType;
        state.m_NeedCutTotal = layer->state().m_NeedCutTotal;
    }
    run.finish();
    // The manager is a singleton shared by every run in this process. Without the reset, the next
    // start would see what this level left behind.
    GameGlobalMgr::instance()->ResetToUnloadedState();
    return state;
}

// How many fire fruits open a bonus stage: each one cut for the player sounds once.
int FireFruitsOpening(int level, const desktop::test::TempFolder& folder)
{
    // The log sits beside the run's own "data" subfolder. StartOf uses the folder itself as its
    // data folder, so the two runs do not share one.
    const std::string log = folder.file("sounds.jsonl");
    const ParsedOptions parsed =
        ParseOptions(std::vector<std::string>{"--headless", "--play", "--mode", "2", "--level", std::to_string(level),
                                              "--seconds", "2", "--data-dir", folder.file("data"), "--sound-log", log});
    EXPECT_EQ(parsed.error, "");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGame(parsed.options, {}, out, err), 0) << err.str();
    GameGlobalMgr::instance()->ResetToUnloadedState();
    std::istringstream lines(desktop::test::ReadText(log));
    int fires = 0;
    // The log is matched as text, one record per line, not parsed. The count relies on "name"
    // being followed directly by "action" with no spaces; a writer with another key order would
    // make it 0.
    for (std::string line; std::getline(lines, line);)
        fires += line.find(R"("name":"ZS_Fire.mp3","action":"play")") != std::string::npos ? 1 : 0;
    return fires;
}

std::string DefaultRow(int level)
{
    // Seed 1 with the same level at both ends asks for a single row in the tool's default order.
    // If the output had no newline, find gives npos and substr returns all of it.
    std::ostringstream out;
    RunLevelsTool(1, level, level, out);
    std::string row = out.str();
    return row.substr(0, row.find('\n'));
}

// GoogleTest builds a new fixture for each parameter, so each level starts with its own temporary
// folder and no progress from another level.
class LevelsTableRow : public ::testing::TestWithParam<int> {
protected:
    desktop::test::TempFolder m_Data;
};

TEST_P(LevelsTableRow, IsTheLevelAFreshStartPlays)
{
    const int level = GetParam();
    const PlayState played = StartOf(level, m_Data.path().string());
    const auto row = nlohmann::json::parse(DefaultRow(level));
    // An ASSERT, since comparing the remaining fields means nothing if the launch ended up on
    // another level.
    ASSERT_EQ(played.m_CurLevel, level);
    if (level >= 1000) {
        // A bonus stage generates nothing: the row must not pretend it does.
        EXPECT_EQ(row.value("bonus_stage", false), true) << row;
        EXPECT_FALSE(row.contains("target_type")) << row;
        EXPECT_EQ(played.m_NeedCutTotal, 0);
        EXPECT_EQ(played.m_TimeTotal, 0);
        EXPECT_EQ(row["fire_fruits"], FireFruitsOpening(level, m_Data)) << row;
        return;
    }
    // Below 1000 the row has no bonus key at all, not one set to false.
    EXPECT_FALSE(row.contains("bonus_stage")) << row;
    EXPECT_EQ(row["target_type"], NumberOf(played.m_TargetType));
    EXPECT_EQ(row["pattern"], played.m_PatternIndex);
    EXPECT_EQ(row["limit_type"], NumberOf(played.m_LimitType));
    EXPECT_EQ(row["knives"], played.m_KnifeNum);
    EXPECT_EQ(row["time"], played.m_TimeTotal);
    EXPECT_EQ(row["need_cut_type"], played.m_NeedCutType);
    EXPECT_EQ(row["need_cut_total"], played.m_NeedCutTotal);
}

// 999 and 1000 stand on either side of the bonus boundary, so both branches of the test are run
// right at the edge.
INSTANTIATE_TEST_SUITE_P(Levels, LevelsTableRow, ::testing::Values(1, 4, 5, 6, 12, 999, 1000, 1001, 1005),
                         [](const ::testing::TestParamInfo<int>& row) { return "Level" + std::to_string(row.param); });

TEST(LevelsTable, OnlyTheFirstRowOfASequenceIsAFreshStart)
{
    // Level 5 is the row that misled: in the sequence it follows four levels' draws.
    std::ostringstream sequence;
    // Same seed and range for both tables; only the order argument differs, so any difference
    // between them comes from it.
    RunLevelsTool(1, 1, 5, sequence, LevelsOrder::Sequence);
    std::ostringstream fresh;
    RunLevelsTool(1, 1, 5, fresh);
    std::istringstream a(sequence.str());
    std::istringstream b(fresh.str());
    std::string rowA;
    std::string rowB;
    // The first rows are taken off before the loop, which therefore starts at level 2 in both
    // streams.
    std::getline(a, rowA);
    std::getline(b, rowB);
    EXPECT_EQ(rowA, rowB);
    std::string lastA;
    std::string lastB;
    // The last values are set only when both reads succeed, so they come from the same row number
    // even if one table were shorter.
    while (std::getline(a, rowA) && std::getline(b, rowB)) {
        lastA = rowA;
        lastB = rowB;
    }
    EXPECT_NE(lastA, lastB);
    // Level 5 asked for as part of 1 to 5 must equal level 5 asked for alone: a fresh row does not
    // depend on the range around it.
    EXPECT_EQ(lastB, DefaultRow(5));
}

} // namespace
