// The target board: what it shows for each kind of level, and its timeline in
// simulated time, at whose end the level starts, once.
#include "boards/TargetShowLayer.h"

#include "BoardTestSupport.h"
#include "core/GameRandom.h"

#include "core/GameGlobalMgr.h"
#include "engine/node/Label.h"
#include "engine/resources/SpriteFrameCache.h"
#include "support/LayoutFile.h"
#include "support/SceneDumpLookup.h"
#include "play/PlayTimers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace board_test;

namespace {

// Follows the tags from the play layer to its front board. The result is null before the board
// comes, after it has gone, and when the board in front is of another type.
TargetShowLayer* FrontBoard(GameStage& stage)
{
    return dynamic_cast<TargetShowLayer*>(stage.stage().findByTagPath({kTagPlayLayer, kTagFrontBoard}));
}

// Goes depth first, a node before its children and the children in list order, so the expected
// texts must be given in that order.
std::vector<std::string> LabelTexts(const zen::Node& node)
{
    std::vector<std::string> texts;
    if (auto* label = dynamic_cast<const zen::Label*>(&node))
        texts.push_back(label->getString());
    for (const zen::Node* child : node.getChildren()) {
        const std::vector<std::string> more = LabelTexts(*child);
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
}

// The fruit picture: the board's one sprite made from an atlas frame.
const zen::Sprite* TargetFruit(const zen::Node& board)
{
    for (const zen::Node* child : board.getChildren()) {
        auto* sprite = dynamic_cast<const zen::Sprite*>(child);
        // The board's other pictures are left out because they have no sprite frame.
        if (sprite && sprite->getSpriteFrame())
            return sprite;
    }
    return nullptr;
}

struct ShowCase {
    const char* name;
    // Target type 0 shows neither count nor fruit. Limit type 0 gives the caption ui_041.png and
    // any other value ui_051.png. The kind is a key into the fruit list.
    int targetType, limitType, kind, count, total;
    const char* limitCaption;
    const char* targetCaption;
    std::vector<std::string> labels; // count (when shown), then the total
    bool pulses; // the fruit picture throbs (the bomb)
    const char* layout; // the board 1.5 s after it came, in boards/layouts/
};

class TargetBoardShows : public ::testing::TestWithParam<ShowCase> { };

TEST_P(TargetBoardShows, TheLevelsAskFromTheGlobalState)
{
    const ShowCase& c = GetParam();
    GameStage stage;
    // A fixed seed makes each run of the level the same.
    SeedGameRand(1);
    PlayingGameLayer* layer = StartLevel(1, 3);
    ASSERT_TRUE(layer);
    // The board reads what the level published when it comes in, 0.6 s later.
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetTargetType(TargetTypeOf(c.targetType));
    global->SetLimitOfGame(LimitTypeOf(c.limitType));
    global->SetNeedCutType(c.kind);
    global->SetNeedCutTotal(c.count);
    global->SetTotalScore(c.total);
    // Ends 1.5 s after the board came, inside its rest from 0.7 s to 2.2 s, so the layout is
    // compared while nothing slides.
    stage.stepSeconds(0.6 + 1.5);
    TargetShowLayer* board = FrontBoard(stage);
    ASSERT_TRUE(board);

    std::vector<std::string> files;
    CollectImageFiles(*board, files);
    const std::vector<std::string> expected = {"TARGET_Board.png", c.limitCaption, c.targetCaption, "ui_zi_4.png"};
    // Compares the complete list in order, so an extra picture fails as well as a missing one.
    EXPECT_EQ(files, expected);
    EXPECT_EQ(LabelTexts(*board), c.labels);
    EXPECT_EQ(board->GetNeedCutLabel() != nullptr, c.targetType != 0);
    EXPECT_TRUE(zen::test::MatchesLayoutFile(board, std::string("boards/layouts/") + c.layout));

    const zen::Sprite* fruit = TargetFruit(*board);
    if (c.targetType == 0) {
        EXPECT_FALSE(fruit);
        // Without a fruit there is no frame or scale to check, and following the null pointer
        // below would crash.
        return;
    }
    ASSERT_TRUE(fruit);
    const FruitData& data = global->GetFruitList().at(c.kind);
    EXPECT_EQ(fruit->getSpriteFrame(), zen::SpriteFrameCache::instance().getSpriteFrameByName(data.Pic));
    // 1.5 s after the board came: the bomb is half way from 0.8 down to 0.6.
    EXPECT_NEAR(fruit->getScale(), c.pulses ? 0.7f : 0.8f, 0.01f);
}

// The row with limit 7 shows that only 0 selects the knives caption, and the last row has a kind
// and a count that must stay off the board.
const ShowCase kShowCases[] = {
    {"cut_fruits_with_knives",
     1,
     0,
     4,
     21,
     350,
     "ui_041.png",
     "ui_zi_19.png",
     {"21", "350"},
     false,
     "target-board-cut-fruits-with-knives.layout"},
    {"cut_fruits_in_time",
     1,
     1,
     13,
     40,
     1234,
     "ui_051.png",
     "ui_zi_19.png",
     {"40", "1234"},
     false,
     "target-board-cut-fruits-in-time.layout"},
    {"any_other_limit_is_time",
     1,
     7,
     2,
     18,
     0,
     "ui_051.png",
     "ui_zi_19.png",
     {"18", "0"},
     false,
     "target-board-any-other-limit.layout"},
    {"knock_bombs_away",
     2,
     0,
     105,
     9,
     80,
     "ui_041.png",
     "ui_zi_19.png",
     {"9", "80"},
     true,
     "target-board-knock-bombs-away.layout"},
    {"clear_the_screen_shows_no_count_or_fruit",
     0,
     1,
     7,
     1,
     0,
     "ui_051.png",
     "ui_zi_11.png",
     {"0"},
     false,
     "target-board-clear-the-screen.layout"},
};

INSTANTIATE_TEST_SUITE_P(TargetShowLayer, TargetBoardShows, testing::ValuesIn(kShowCases),
                         [](const testing::TestParamInfo<ShowCase>& row) { return std::string(row.param.name); });

TEST(TargetShowLayer, AKindTheCatalogueLacksShowsNoFruitButTheCount)
{
    GameStage stage;
    SeedGameRand(1);
    ASSERT_TRUE(StartLevel(1, 3));
    GameGlobalMgr::instance()->SetTargetType(TargetType::CutFruit);
    // No fruit has the kind 99: the lookup must end without a picture and still leave the count's
    // label in place.
    GameGlobalMgr::instance()->SetNeedCutType(99);
    GameGlobalMgr::instance()->SetNeedCutTotal(12);
    // The board came at 0.6 s, so it is 0.9 s old here and at rest.
    stage.stepSeconds(1.5);
    TargetShowLayer* board = FrontBoard(stage);
    ASSERT_TRUE(board);
    EXPECT_FALSE(TargetFruit(*board));
    ASSERT_TRUE(board->GetNeedCutLabel());
    EXPECT_EQ(board->GetNeedCutLabel()->getString(), "12");
}

// Frame by frame from the start of the level: where the board is, and when the level
// starts.
TEST(TargetShowLayer, ArrivesRestsLeavesAndStartsTheLevelOnceAt2Point7Seconds)
{
    GameStage stage;
    SeedGameRand(1);
    PlayingGameLayer* layer = StartLevel(1, 3);
    ASSERT_TRUE(layer);

    struct Sample {
        double t;
        bool present;
        zen::Vec2 pos;
        // The start sounds heard so far, a running count and not the number in this frame.
        int starts;
    };
    std::vector<Sample> trace;
    // Rounded and not cut off, since the division may come out just below a whole number.
    const int frames = int(std::lround(6.0 / kFrame));
    for (int i = 1; i <= frames; ++i) {
        stage.stepFrames(1);
        TargetShowLayer* board = FrontBoard(stage);
        // Without a board the position is a zero vector, which is no real place, so check present
        // before using pos.
        trace.push_back({i * kFrame, board != nullptr, board ? board->getPosition() : zen::Vec2(),
                         Count(stage.sounds(), "ZS_gameready.mp3")});
    }
    // Entry 0 is the state after the first frame, hence the - 1. At 60 frames a second, t = 1.35
    // is frame 81 and entry 80.
    auto at = [&](double t) -> const Sample& { return trace[std::size_t(std::lround(t / kFrame)) - 1]; };

    double first = -1, last = -1;
    // The starting values lie beyond anything the board reaches in that direction, so the first
    // sample with a board replaces them.
    float maxX = -1000, minY = 1000;
    for (const Sample& s : trace) {
        if (!s.present)
            continue;
        if (first < 0)
            first = s.t;
        last = s.t;
        maxX = std::max(maxX, s.pos.x);
        minY = std::min(minY, s.pos.y);
    }
    // One and a half frames of tolerance let the event fall a frame early or late through
    // rounding.
    EXPECT_NEAR(first, 0.6, 1.5 * kFrame) << "made by the play layer 0.6 s in";
    EXPECT_NEAR(maxX, 30.0f, 0.5f) << "the arrival overshoots to x 30";
    EXPECT_NEAR(minY, -80.0f, 0.5f) << "it dips 50 points before it flies out";
    EXPECT_NEAR(last, 0.6 + 2.7, 1.5 * kFrame) << "gone 2.7 s after it came";

    // At rest from 0.7 s to 2.2 s after it came.
    for (double t : {0.6 + 0.75, 0.6 + 1.5, 0.6 + 2.15}) {
        EXPECT_TRUE(at(t).present) << t;
        EXPECT_EQ(at(t).pos, zen::Vec2(0, -30)) << t;
    }
    EXPECT_LT(at(0.6 + 0.3).pos.x, 30.0f) << "still coming in";

    // The level starts in the frame the board goes, and only then.
    for (const Sample& s : trace)
        EXPECT_EQ(s.starts, s.t > last ? 1 : 0) << "at " << s.t << " s";
    EXPECT_TRUE(layer->IsTouchEnabled());
}

// The same timeline as the scene dump shows it: where the board is, what it runs, and
// what the play layer runs once the board has gone.
TEST(TargetShowLayer, TheSceneDumpFollowsTheBoardFromArrivalToTheStart)
{
    struct Moment {
        double at;
        bool board;
        // Used as the tolerance, because a sample may be one frame off: distance divided by
        // duration and by 60 frames.
        double x, y, near; // near: a frame's worth of the movement
        int actions;
        std::vector<std::string> timers; // the board's
        bool playing; // the play layer runs its flight check
    };
    // At 0.25 s the board is half way through 830 points from x -800: -800 + 415 = -385. At 2.3 s
    // it is half way through the dip of 50: -30 - 25 = -55. At 2.6 s it has flown up for 0.2 of
    // 0.3 s: -80 + 333 = 253. The timer is listed until it fires at 2.2 s.
    const Moment moments[] = {
        {0.5, false, 0, 0, 0, 0, {}, false},
        {0.6 + 0.25, true, -385, -30, 830 / 0.5 / 60, 1, {"TargetFlyStart"}, false},
        {0.6 + 1.5, true, 0, -30, 0, 0, {"TargetFlyStart"}, false},
        {0.6 + 2.3, true, 0, -55, 50 / 0.2 / 60, 1, {}, false},
        {0.6 + 2.6, true, 0, -80 + 500.0 * 0.2 / 0.3, 500 / 0.3 / 60, 1, {}, false},
        {0.6 + 2.8, false, 0, 0, 0, 0, {}, true},
    };
    GameStage stage;
    SeedGameRand(1);
    ASSERT_TRUE(StartLevel(1, 3));
    double now = 0;
    for (const Moment& m : moments) {
        // Steps only the difference from the moment before, so the rows must stay in ascending
        // order of time.
        stage.stepSeconds(m.at - now);
        now = m.at;
        const zen::test::DumpJson dump = zen::test::ParseDump(stage.dumpScene());
        const zen::test::DumpJson* board = zen::test::DumpChildByTags(dump["scene"], {kTagPlayLayer, kTagFrontBoard});
        ASSERT_EQ(board != nullptr, m.board) << m.at;
        if (board) {
            EXPECT_EQ((*board)["type"], "TargetShowLayer") << m.at;
            // The extra 0.01 leaves room for rounding in the rows at rest, whose tolerance is 0.
            EXPECT_NEAR((*board)["x"].get<double>(), m.x, m.near + 0.01) << m.at;
            EXPECT_NEAR((*board)["y"].get<double>(), m.y, m.near + 0.01) << m.at;
            EXPECT_EQ((*board)["running_actions"], m.actions) << m.at;
            EXPECT_EQ((*board)["timers"].get<std::vector<std::string>>(), m.timers) << m.at;
        }
        const zen::test::DumpJson* play = zen::test::DumpChildByTags(dump["scene"], {kTagPlayLayer});
        ASSERT_TRUE(play);
        const auto timers = (*play)["timers"].get<std::vector<std::string>>();
        // Exactly one timer of this name counts as playing; a second one, from a level started
        // twice, would fail the last row.
        EXPECT_EQ(std::count(timers.begin(), timers.end(), PlayTimer::kFlyingCheck) == 1, m.playing) << m.at;
    }
}

} // namespace
