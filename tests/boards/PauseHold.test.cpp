// A pause at any moment of play, then resume, gives the same run as no pause at all,
// frame for frame, shifted by the pause: every fruit, knife, effect, particle and HUD
// figure on the play layer is held still and goes on from where it was, and nothing
// under the board can be touched meanwhile.
#include "PauseTestSupport.h"
#include "core/GameRandom.h"

#include "engine/node/Menu.h"
#include "engine/node/ParticleSystem.h"
#include "engine/stage/Stage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace pause_test;

// The play layer's tree without the pause board, its particles, and the figures of
// play that the tree does not show (with whether it takes touches, which a pause
// changes on purpose, unless `stillOnly`).
std::string Snapshot(const PlayingGameLayer& play, bool stillOnly = false)
{
    std::istringstream tree(zen::Stage::dumpTree(play));
    std::string out, line;
    bool inBoard = false;
    while (std::getline(tree, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == 2)
            inBoard = line.compare(2, 16, "PlaySuspendLayer") == 0;
        if (!inBoard)
            out += line + '\n';
    }
    std::function<void(const zen::Node&)> particles = [&](const zen::Node& node) {
        if (node.getTag() == kTagFrontBoard)
            return;
        if (auto* emitter = dynamic_cast<const zen::ParticleSystem*>(&node))
            out += "particles " + std::to_string(emitter->getParticleCount()) + '\n';
        for (const zen::Node* child : node.getChildren())
            particles(*child);
    };
    particles(play);
    out += "score " + std::to_string(play.state().m_CurrentScore) + " knives " +
        std::to_string(play.state().m_KnifeNum) + " cut " + std::to_string(play.state().m_CutCount) + " ticks " +
        std::to_string(play.state().m_TimeTicks) + " fruits " + std::to_string(play.state().m_FlyingFruits.size()) +
        " flying knives " + std::to_string(play.state().m_FlyingKnives.size()) + " over " +
        std::to_string(play.state().IsGameOver()) + '\n';
    if (!stillOnly)
        out += "touch " + std::to_string(play.IsTouchEnabled()) + '\n';
    return out;
}

struct Event {
    int frame; // of play time
    std::function<void(GameStage&, PlayingGameLayer&)> run;
};

void Throw(GameStage& stage, zen::Vec2 finger)
{
    stage.drag(finger, finger);
}

struct HoldCase {
    const char* name;
    int mode, level;
    unsigned seed;
    std::vector<Event> events;
    int pauseAfter; // play frames before the pause button is pressed
    int holdFrames; // frames the board stays at rest
    int frames; // play frames compared
};
void PrintTo(const HoldCase& c, std::ostream* os)
{
    *os << c.name;
}

struct PlayRun {
    std::vector<std::string> states; // one per play frame, then the next GameRand()
    int held = 0; // frames the play stood still
};

PlayRun Play(const HoldCase& c, bool pause)
{
    GameStage stage;
    SeedGameRand(c.seed);
    PlayingGameLayer* play = stage.startPlay(c.mode, c.level);
    PlayRun run;
    if (!play) {
        ADD_FAILURE() << "no play layer";
        return run;
    }
    for (int frame = 0; frame < c.frames; ++frame) {
        for (const Event& e : c.events)
            if (e.frame == frame)
                e.run(stage, *play);
        if (pause && frame == c.pauseAfter) {
            const std::string atPause = Snapshot(*play, true);
            Tap(stage, kPauseButton);
            EXPECT_TRUE(Board(play)) << "the pause button must work at frame " << frame;
            stage.stepFrames(18 + c.holdFrames);
            // Touches below the board reach nothing: not the field, nor the pause button.
            Throw(stage, {300.0f, 300.0f});
            stage.drag({200.0f, 260.0f}, {150.0f, 120.0f});
            Tap(stage, kPauseButton);
            EXPECT_EQ(Snapshot(*play, true), atPause) << "play moved while paused";
            Tap(stage, kResume);
            run.held = 18 + c.holdFrames;
            while (play->IsPlayHeld() && run.held < 1000) {
                stage.stepFrames(1);
                ++run.held;
            }
            EXPECT_EQ(Snapshot(*play, true), atPause) << "play moved while the board left";
        }
        stage.stepFrames(1);
        run.states.push_back(Snapshot(*play));
    }
    run.states.push_back("next draw " + std::to_string(GameRand()));
    return run;
}

class PauseHold : public ::testing::TestWithParam<HoldCase> { };

TEST_P(PauseHold, ResumingGivesTheSameRunShiftedByThePause)
{
    const HoldCase& c = GetParam();
    const PlayRun plain = Play(c, false);
    const PlayRun paused = Play(c, true);
    ASSERT_EQ(plain.states.size(), paused.states.size());
    EXPECT_GT(paused.held, 18);
    for (std::size_t i = 0; i < plain.states.size(); ++i)
        ASSERT_EQ(paused.states[i], plain.states[i])
            << "play frame " << i + 1 << " (paused after " << c.pauseAfter << ")";
    // Something was going on at the pause: the comparison is not of a still field.
    EXPECT_NE(plain.states[static_cast<std::size_t>(c.pauseAfter)],
              plain.states[static_cast<std::size_t>(c.pauseAfter) + 1]);
}

void Bomb(GameStage&, PlayingGameLayer& play)
{
    play.CutEndBomb({420.0f, 260.0f}, nullptr);
}
void Net(GameStage&, PlayingGameLayer& play)
{
    play.CutNetFruitCall({400.0f, 240.0f}, nullptr);
}
void Fire(GameStage&, PlayingGameLayer& play)
{
    play.CutFireFruitCall({520.0f, 300.0f}, nullptr);
}
void ContinueWithKnives(GameStage&, PlayingGameLayer& play)
{
    play.ContinueGameStart(LimitType::Knives);
}
Event ThrowAt(int frame, zen::Vec2 finger)
{
    return {frame, [finger](GameStage& stage, PlayingGameLayer&) { Throw(stage, finger); }};
}

// Mode 2 levels start at play frame 198 (the target board's time).
INSTANTIATE_TEST_SUITE_P(
    AtAnyMoment, PauseHold,
    ::testing::Values(
        HoldCase{"MidThrow",
                 1,
                 1,
                 3,
                 {ThrowAt(30, {300, 300}), ThrowAt(60, {260, 180}), ThrowAt(61, {330, 120})},
                 62,
                 25,
                 320},
        HoldCase{"LevelModeMidThrow",
                 2,
                 6,
                 11,
                 {ThrowAt(210, {300, 300}), ThrowAt(240, {280, 160}), ThrowAt(300, {320, 280})},
                 243,
                 40,
                 480},
        HoldCase{"BombExplosion", 1, 1, 5, {ThrowAt(20, {300, 300}), {40, Bomb}}, 60, 31, 330},
        HoldCase{"BombAfterTheSecondBurst", 1, 1, 5, {{40, Bomb}}, 95, 7, 330},
        HoldCase{"NetCatching", 1, 1, 8, {{20, Net}, ThrowAt(200, {300, 300})}, 150, 52, 700},
        HoldCase{
            "FireFlameFlying", 1, 1, 9, {{20, Fire}, ThrowAt(90, {300, 260}), ThrowAt(130, {260, 200})}, 45, 19, 320},
        HoldCase{"FireKnifeFlying", 1, 1, 9, {{20, Fire}, ThrowAt(90, {300, 260})}, 92, 12, 320},
        HoldCase{"ContinueCountdown", 2, 5, 13, {{240, ContinueWithKnives}, ThrowAt(250, {300, 300})}, 262, 33, 480}),
    [](const auto& row) { return std::string(row.param.name); });

// The pause button is for play only: not while another board is in front, nor over a
// level that has ended.
struct BlockedCase {
    const char* name;
    std::function<void(PlayingGameLayer&)> bringBoard;
};
void PrintTo(const BlockedCase& c, std::ostream* os)
{
    *os << c.name;
}

class PauseBlocked : public ::testing::TestWithParam<BlockedCase> { };

TEST_P(PauseBlocked, ThePauseButtonDoesNothingWhileABoardIsUp)
{
    GameStage stage;
    PlayingGameLayer* play = stage.startPlay(1);
    ASSERT_TRUE(play);
    stage.stepSeconds(0.5);
    GetParam().bringBoard(*play);
    const zen::Node* front = play->getChildByTag(kTagFrontBoard);
    Tap(stage, kPauseButton);
    stage.stepSeconds(0.5);
    EXPECT_FALSE(play->IsPlayHeld());
    EXPECT_EQ(play->getChildByTag(kTagFrontBoard), front);
    EXPECT_EQ(Board(play), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PauseBlocked,
    ::testing::Values(
        BlockedCase{"FrontBoard",
                    [](PlayingGameLayer& play) { play.addChild(zen::Layer::create(), 4, kTagFrontBoard); }},
        BlockedCase{"ResultBoard", [](PlayingGameLayer& play) { play.addChild(zen::Layer::create(), 4, kTagBoard); }},
        BlockedCase{"PlayOver", [](PlayingGameLayer& play) { play.LevelFailShow(); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PauseButton, CannotOpenASecondBoardOverThePauseBoard)
{
    GameStage stage;
    PlayingGameLayer* play = stage.startPlay(1);
    ASSERT_TRUE(play);
    stage.stepSeconds(0.5);
    Tap(stage, kPauseButton);
    PlaySuspendLayer* board = Board(play);
    ASSERT_TRUE(board);
    play->PlayPauseLayerCall(nullptr); // even called directly
    int boards = 0;
    for (const zen::Node* child : play->getChildren())
        boards += child->getTag() == kTagFrontBoard;
    EXPECT_EQ(boards, 1);
}

} // namespace
