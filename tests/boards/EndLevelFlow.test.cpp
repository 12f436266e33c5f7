// The result board in the game's scene flow: a bonus stage played to the end of its
// own clock, and a board whose scene leaves early (the Back key, a button) writing
// nothing more.
#include "BoardStage.h"

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "menus/ModeChooseLayer.h"

#include <algorithm>

namespace boards::test {
namespace {

using Sounds = std::vector<std::string>;

class EndLevelFlowTest : public BoardStage { };

// Counts the result boards ever seen on the play layer, step by step.
int BoardsSeenWhileStepping(GameStage& game, double seconds)
{
    std::vector<const EndLevelLayer*> seen;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        game.stepFrames(1);
        auto* b = dynamic_cast<EndLevelLayer*>(game.stage().findByTagPath({kTagPlayLayer, kTagBoard}));
        if (b && std::find(seen.begin(), seen.end(), b) == seen.end())
            seen.push_back(b);
    }
    return static_cast<int>(seen.size());
}

TEST_F(EndLevelFlowTest, BonusStagePlayedToItsEndBringsOneBoardAndLeadsOn)
{
    PlayingGameLayer* stage = game().startPlay(2, 1002);
    ASSERT_NE(stage, nullptr);
    global()->SetModeLife(2);
    global()->SetTotalScore(700);
    EXPECT_EQ(BoardsSeenWhileStepping(game(), 22.0), 1);
    ASSERT_NE(board(), nullptr);
    EXPECT_TRUE(has("ui_bon.png"));
    EXPECT_TRUE(has("text:41%")); // the rank of level 10
    EXPECT_EQ(global()->GetModeLife(), 3);
    press("ui_an5.png");
    game().stepSeconds(0.7);
    auto* next = dynamic_cast<PlayingGameLayer*>(game().stage().findByTagPath({kTagPlayLayer}));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, stage);
    EXPECT_EQ(next->state().m_CurLevel, 11);
}

TEST_F(EndLevelFlowTest, ABoardWhoseSceneLeavesTakesNoLifeAndWritesNoRecord)
{
    endLevel({.mode = 2, .level = 4, .success = false, .complete = 50, .lives = 2, .total = 300});
    step(2.0); // rows shown, the total and the life still to come
    // The Back key while the board is up: a new run, and the scene fades to the mode
    // choice while the board's life and total are still to come.
    game().stage().pressBack();
    EXPECT_EQ(global()->GetModeLife(), 3);
    step(1.5);
    ASSERT_NE(game().stage().scene(), nullptr);
    EXPECT_NE(dynamic_cast<ModeChooseLayer*>(game().stage().scene()->getChildren().front()), nullptr);
    EXPECT_EQ(global()->GetModeLife(), 3);
    EXPECT_EQ(global()->GetModeRecordScore(GameMode::Levels), 0);
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 0);
    const Sounds s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), "ZS_heartBreak.mp3"), 0);
}

TEST_F(EndLevelFlowTest, ReplayDuringTheFifthLevelsPulseLeavesWithoutFireworks)
{
    endLevel({.mode = 2, .level = 10, .success = true, .complete = 100, .combo = 0, .total = 50});
    step(2.45); // the replay button has grown; the fireworks are 0.05 s away
    press("ui_an3.png");
    step(0.6);
    const Sounds s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), "ZS_Victory.mp3"), 0);
    EXPECT_EQ(global()->GetCurrentLevel(), 10);
}

} // namespace
} // namespace boards::test
