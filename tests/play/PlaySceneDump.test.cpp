// The play scene as its dump shows it, mode by mode and moment by moment: the play
// layer under tag 1 of its scene, the HUD under tag 222 and the pause menu under tag 21
// of the layer, each where the layout puts it and in the state the moment gives it.
// Then: taking dumps leaves a run as it was, and a start state shows in the dump.
#include "core/GameRandom.h"
#include "support/GameStage.h"
#include "support/SceneDumpLookup.h"
#include "play/PlayTimers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zen::test::DumpChildByTags;
using zen::test::DumpFind;
using zen::test::DumpHas;
using zen::test::DumpJson;

// One moment of the scene and the node expected there. The rows use designated initializers, which
// must follow the order of these fields, so moving a field means reordering the rows as well. An
// optional field left out is not checked.
struct DumpCase {
    const char* name;
    int mode;
    int level;
    // Zero looks at the scene as it was built. A later moment is reached by stepping the stage
    // this far before the dump.
    double at; // seconds after the scene started
    // The path of tags down from the scene, one step for each entry: {1, 222} is the node tagged
    // 222 under the node tagged 1.
    std::vector<int> tags; // from the scene
    // Then, when given, the first node at or below with these fields and values.
    std::vector<std::pair<std::string, DumpJson>> match = {};

    // The type and position have no default and are checked for every row.
    const char* type;
    float x, y;
    std::optional<int> z = std::nullopt;
    std::optional<float> scale = std::nullopt;
    std::optional<float> rotation = std::nullopt;
    std::optional<bool> enabled = std::nullopt;
    // Null means no timer is checked. Otherwise this one must be running, and others may run
    // beside it.
    const char* timer = nullptr; // one of the node's running timers
};

// Makes a failing case show its name and not the bytes of the struct.
void PrintTo(const DumpCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlaySceneDump : public ::testing::TestWithParam<DumpCase> { };

// Goes from the scene to the node by tags, narrows down by field values if the row gives some, and
// then compares. A node that cannot be found ends the test with a message, so the checks below
// never follow a null pointer.
TEST_P(PlaySceneDump, ShowsTheNodeWhereAndAsTheMomentHasIt)
{
    const DumpCase& c = GetParam();
    // Set before the layer starts, so that the draws made while the scene is built and stepped are
    // the same in each run.
    SeedGameRand(1);
    GameStage stage;
    ASSERT_TRUE(stage.startPlay(c.mode, c.level));
    stage.stepSeconds(c.at);
    // Must stay alive to the end of the test, since node points into this tree.
    const DumpJson dump = zen::test::ParseDump(stage.dumpScene());

    const DumpJson* node = DumpChildByTags(dump["scene"], c.tags);
    ASSERT_TRUE(node) << "no node at the tags";
    // Without match fields the node at the tags is itself the one to check. With them it is only
    // where the search begins.
    if (!c.match.empty()) {
        // Every listed pair must hold for the same node. The presence of a field is tested before
        // its value, as nodes differ in what they have and one may lack an image or a text. Only
        // the first node found is used, so a row's fields must be narrow enough to pick the right
        // one.
        node = DumpFind(*node, [&c](const DumpJson& n) {
            return std::all_of(c.match.begin(), c.match.end(), [&n](const auto& field) {
                return n.contains(field.first) && n[field.first] == field.second;
            });
        });
        ASSERT_TRUE(node) << "nothing below matches";
    }
    EXPECT_EQ((*node)["type"], c.type);
    // Read back as a float and compared with a small tolerance, because values such as 1.3 or 0.8
    // have no exact binary form and an exact match against the parsed number could fail.
    EXPECT_FLOAT_EQ((*node)["x"].get<float>(), c.x);
    EXPECT_FLOAT_EQ((*node)["y"].get<float>(), c.y);
    // Tests whether the row gives a value, not whether it is zero, so a z of 0 would be checked
    // too.
    if (c.z) {
        EXPECT_EQ((*node)["z"], *c.z);
    }
    // One number stands for both axes, so a row cannot describe a node stretched in one direction.
    if (c.scale) {
        EXPECT_FLOAT_EQ((*node)["scale_x"].get<float>(), *c.scale);
        EXPECT_FLOAT_EQ((*node)["scale_y"].get<float>(), *c.scale);
    }
    if (c.rotation) {
        EXPECT_FLOAT_EQ((*node)["rotation"].get<float>(), *c.rotation);
    }
    // The flag is optional for the same reason: the row LevelPauseMenuWaits expects false, which a
    // plain bool could not tell from a value not given.
    if (c.enabled) {
        EXPECT_EQ((*node)["enabled"], *c.enabled);
    }
    // Looks the name up anywhere in the list, so the order of the timers does not matter. The list
    // is printed on failure to show which timers were running.
    if (c.timer) {
        const auto& timers = (*node)["timers"];
        EXPECT_NE(std::find(timers.begin(), timers.end(), c.timer), timers.end()) << timers;
    }
}

// The levels are chosen for what they show. Level 1 is a fruit target and level 2 a
// clear-the-screen one whatever the draws, so their HUD rows hold for any seed. That is why the
// same badge is expected at (45, 360) in one and (50, 406) in the other. Level 1001 is a bonus
// stage. The moments 1 and 4 seconds lie on either side of the level's start, where the pause menu
// goes from disabled to enabled. The last argument names each test after its row, so the names
// must be unique.
INSTANTIATE_TEST_SUITE_P(ModesAndMoments, PlaySceneDump,
                         ::testing::Values(
                             // Mode 1 starts at once: the pause button works from the first frame.
                             DumpCase{.name = "ModeOneLayer",
                                      .mode = 1,
                                      .level = 1,
                                      .at = 0,
                                      .tags = {1},
                                      .type = "PlayingGameLayer",
                                      .x = 0,
                                      .y = 0,
                                      .z = 2,
                                      .scale = 1.0f,
                                      .timer = PlayTimer::kFlyingCheck},
                             DumpCase{.name = "ModeOnePauseMenu",
                                      .mode = 1,
                                      .level = 1,
                                      .at = 0,
                                      .tags = {1, 21},
                                      .type = "Menu",
                                      .x = 0,
                                      .y = 0,
                                      .z = 1,
                                      .enabled = true},
                             DumpCase{.name = "ModeOnePauseButton",
                                      .mode = 1,
                                      .level = 1,
                                      .at = 0,
                                      .tags = {1, 21},
                                      .match = {{"image", "suspend.png"}},
                                      .type = "MenuItemImage",
                                      .x = 35,
                                      .y = 44,
                                      .scale = 1.3f,
                                      .enabled = true},
                             DumpCase{.name = "ModeOneHud",
                                      .mode = 1,
                                      .level = 1,
                                      .at = 0,
                                      .tags = {1, 222},
                                      .type = "PlayNumLayer",
                                      .x = 0,
                                      .y = 0,
                                      .z = 3},
                             DumpCase{.name = "ModeOneBackdrop",
                                      .mode = 1,
                                      .level = 1,
                                      .at = 0,
                                      .tags = {1},
                                      .match = {{"image", "changjing.png"}},
                                      .type = "Sprite",
                                      .x = 400,
                                      .y = 240,
                                      .z = -1},
                             DumpCase{.name = "ModeOneLauncher",
                                      .mode = 1,
                                      .level = 1,
                                      .at = 0,
                                      .tags = {1},
                                      .match = {{"type", "LeaderSprite"}},
                                      .type = "LeaderSprite",
                                      .x = 100,
                                      .y = 240,
                                      .z = 1,
                                      .scale = 0.8f,
                                      .rotation = -30.0f},
                             DumpCase{.name = "ModeOneProducesLater",
                                      .mode = 1,
                                      .level = 1,
                                      .at = 5,
                                      .tags = {1},
                                      .type = "PlayingGameLayer",
                                      .x = 0,
                                      .y = 0,
                                      .timer = PlayTimer::kProduceFruits},
                             // Mode 2: the target board comes first; the pause button waits for the start.
                             DumpCase{.name = "LevelWaitsForTheTargetBoard",
                                      .mode = 2,
                                      .level = 1,
                                      .at = 0.3,
                                      .tags = {1},
                                      .type = "PlayingGameLayer",
                                      .x = 0,
                                      .y = 0,
                                      .timer = PlayTimer::kShowTargetLayer},
                             DumpCase{.name = "LevelPauseMenuWaits",
                                      .mode = 2,
                                      .level = 1,
                                      .at = 1,
                                      .tags = {1, 21},
                                      .type = "Menu",
                                      .x = 0,
                                      .y = 0,
                                      .z = 1,
                                      .enabled = false},
                             DumpCase{.name = "LevelPauseMenuAfterTheStart",
                                      .mode = 2,
                                      .level = 1,
                                      .at = 4,
                                      .tags = {1, 21},
                                      .type = "Menu",
                                      .x = 0,
                                      .y = 0,
                                      .enabled = true},
                             DumpCase{.name = "LevelClockRunsAfterTheStart",
                                      .mode = 2,
                                      .level = 1,
                                      .at = 4,
                                      .tags = {1},
                                      .type = "PlayingGameLayer",
                                      .x = 0,
                                      .y = 0,
                                      .timer = PlayTimer::kUpdateTimeFlow},
                             DumpCase{.name = "LevelCutCounter",
                                      .mode = 2,
                                      .level = 1,
                                      .at = 1,
                                      .tags = {1, 222},
                                      .match = {{"font", "sz4.fnt"}, {"text", "0"}},
                                      .type = "Label",
                                      .x = 78,
                                      .y = 400},
                             DumpCase{.name = "LevelTargetRecordBadge",
                                      .mode = 2,
                                      .level = 1,
                                      .at = 1,
                                      .tags = {1, 222},
                                      .match = {{"image", "best.png"}},
                                      .type = "Sprite",
                                      .x = 45,
                                      .y = 360},
                             DumpCase{.name = "ClearTheScreenRecordBadge",
                                      .mode = 2,
                                      .level = 2,
                                      .at = 1,
                                      .tags = {1, 222},
                                      .match = {{"image", "best.png"}},
                                      .type = "Sprite",
                                      .x = 50,
                                      .y = 406},
                             // The bonus stage starts on a timer of its own, with a 12 s clock.
                             DumpCase{.name = "BonusStartTimer",
                                      .mode = 2,
                                      .level = 1001,
                                      .at = 0,
                                      .tags = {1},
                                      .type = "PlayingGameLayer",
                                      .x = 0,
                                      .y = 0,
                                      .timer = PlayTimer::kBonusTimeStart},
                             DumpCase{.name = "BonusClockMinutes",
                                      .mode = 2,
                                      .level = 1001,
                                      .at = 0,
                                      .tags = {1, 222},
                                      .match = {{"text", "00"}},
                                      .type = "Label",
                                      .x = 75,
                                      .y = 456}),
                         [](const auto& row) { return std::string(row.param.name); });

// The counter of a fruit target starts at 0 and sits where its row puts it, in the
// world too: the HUD and its content layer both stand at the origin.
TEST(PlaySceneDumpDetail, TheCutCounterReadsZeroAtItsWorldPoint)
{
    // The start below is not stepped, so this looks at the HUD exactly as the layer built it.
    SeedGameRand(1);
    GameStage stage;
    // Mode 2 at level 1 has a fruit target for any draws, so there is a counter to find.
    ASSERT_TRUE(stage.startPlay(2, 1));
    const DumpJson dump = zen::test::ParseDump(stage.dumpScene());
    // The search starts at the HUD, which keeps labels elsewhere in the scene out of it.
    const DumpJson* hud = DumpChildByTags(dump["scene"], {1, 222});
    ASSERT_TRUE(hud);
    // The pop-up number shares the counter's font and has no text yet.
    const DumpJson* counter =
        DumpFind(*hud, [](const DumpJson& n) { return n.value("font", "") == "sz4.fnt" && n.value("text", "") != ""; });
    ASSERT_TRUE(counter);
    EXPECT_EQ((*counter)["text"], "0");
    // The world point equals the counter's own position, 78 and 400, only while every node above
    // it stands at the origin unscaled. An offset added to the HUD would leave x and y alone and
    // show up here.
    EXPECT_FLOAT_EQ((*counter)["world_x"].get<float>(), 78.0f);
    EXPECT_FLOAT_EQ((*counter)["world_y"].get<float>(), 400.0f);
    // Starting the play puts the scene in place directly, without a transition, and uses up no
    // frame.
    EXPECT_EQ(dump["in_transition"], false);
    EXPECT_EQ(dump["frame"], 0);
}

// The pause button brings the pause board in front, under tag 102, and disables itself.
TEST(PlaySceneDumpDetail, APauseShowsTheBoardInFrontAndTheMenuDisabled)
{
    // No seed is set, as nothing checked here depends on a draw.
    GameStage stage;
    ASSERT_TRUE(stage.startPlay(1));
    // Lets the run get under way first, so that the pause comes in the middle of play.
    stage.stepSeconds(0.5);
    // The point where the row ModeOnePauseButton finds the button. If the layout moves it, this
    // tap has to move too.
    stage.stage().tap(35, 44);
    // Half a second is longer than the slide, so the board is at rest at (0, 0). A dump taken
    // earlier would catch it on its way.
    stage.stepSeconds(0.5); // it slides down from (0, 700) in 0.3 s
    const DumpJson dump = zen::test::ParseDump(stage.dumpScene());
    // The board is a child of the play layer, so the path goes through tag 1 like those of the HUD
    // and the menu.
    const DumpJson* board = DumpChildByTags(dump["scene"], {1, 102});
    ASSERT_TRUE(board);
    EXPECT_EQ((*board)["type"], "PlaySuspendLayer");
    // In front of the HUD, which has z 3, and of the pause menu, which has z 1.
    EXPECT_EQ((*board)["z"], 5);
    EXPECT_EQ((*board)["x"], 0.0);
    EXPECT_EQ((*board)["y"], 0.0);
    // In mode 1 this menu is enabled from the first frame, so only the pause can have disabled it.
    EXPECT_EQ((*DumpChildByTags(dump["scene"], {1, 21}))["enabled"], false);
}

// A run set up at a moment shows it: mode 1 from a score of 250.
TEST(PlaySceneDumpDetail, AModeOneRunStartedAtAScoreShowsIt)
{
    // The score goes in with the start and no frame is stepped, so the dump shows what the layer
    // set up and not what an update put right later.
    GameStage stage;
    PlayStartState start;
    start.score = 250;
    PlayingGameLayer* layer = stage.startPlay(1, 1, start);
    ASSERT_TRUE(layer);
    // The state and the HUD are checked apart, since the layer could hold the score while its
    // label still showed another.
    EXPECT_EQ(layer->state().m_CurrentScore, 250);
    const DumpJson dump = zen::test::ParseDump(stage.dumpScene());
    const DumpJson* hud = DumpChildByTags(dump["scene"], {1, 222});
    ASSERT_TRUE(hud);
    // The text must be exactly 250, without padding or a prefix.
    EXPECT_TRUE(DumpFind(*hud, DumpHas("text", "250")));
    // No pulse: a score the player arrives with is not a new one.
    EXPECT_EQ((*DumpFind(*hud, DumpHas("text", "250")))["running_actions"], 0);
}

// Dumping every frame of a busy stretch changes nothing: the same tree and the same
// next number from GameRand() as a run that never looked.
TEST(PlaySceneDumpDetail, TakingDumpsLeavesTheRunAsItWas)
{
    // The two runs differ only in whether they look. Each builds and drops its own stage, so
    // neither sees nodes left by the other.
    const auto run = [](bool look) {
        // Seeded inside the lambda. Otherwise the second run would go on from where the first
        // one's draws ended and the two could never match.
        SeedGameRand(7);
        GameStage stage;
        EXPECT_TRUE(stage.startPlay(1));
        // Long enough for the run to become busy, so that there is much for a dump to disturb.
        for (int frame = 0; frame < 300; ++frame) {
            // True at frames 30, 90, 150, 210 and 270. The drag's end height there is 230, 200,
            // 260, 230 and 200, so the throws are not all alike but are the same in both runs.
            if (frame % 60 == 30)
                stage.drag({100, 240}, {60, 200 + float(frame % 90)});
            // Comes after the drag, so the input is taken up within this frame, and before the
            // dump, so each look sees a finished frame.
            stage.stepFrames(1);
            if (look)
                (void)stage.dumpScene();
        }
        // Braced values are evaluated from left to right, so the tree is dumped before the number
        // is drawn. The number shows a stray draw that has not yet changed the tree: one extra
        // GameRand() call in a dump would shift it.
        return std::pair{stage.stage().dumpTree(), GameRand()};
    };
    // The order of the two calls does not matter, because each run seeds itself and starts a fresh
    // stage.
    EXPECT_EQ(run(true), run(false));
}

} // namespace
