/*
 * Runs actions on nodes by stepping the director a set number of frames or seconds, so what a test
 * sees depends on simulated time, not on the clock. The table at the start pairs an action factory
 * with the exact state its node must reach. The tests after it look at moments a table of ends
 * can't show: halfway points, the frame a callback fires in, and time carried from one step to the
 * next. Others stop, remove, pause or restart a node's actions while they run, then compare live
 * object counts or running actions with what should remain.
 */
#include "support/EngineTest.h"

#include "engine/action/Actions.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zen::test {
namespace {

class ActionTest : public EngineTest { };

// --- End values ------------------------------------------------------------------------

struct EndCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // A factory rather than a ready action: the table is built before any test body runs, while
    // the action has to be made inside the test that uses it.
    std::function<Action*()> make;
    // Time to step, which may be longer than the action: jumpByInPlace lasts 1.7333333 s, about
    // 104 frames of 1/60 s, and is given 1.75 s, which is 105.
    double seconds;
    Vec2 position;
    // Total angle, not wrapped to one turn: three turns from -30 are expected to read 1050.
    float rotation;
    float scale;
    std::uint8_t opacity;
};

class ActionEndValues : public EngineTest, public ::testing::WithParamInterface<EndCase> { };

// Compares with EXPECT_EQ throughout, so an action has to land on its end value exactly; an error
// of one rounding step, left by adding up frames, fails the row.
TEST_P(ActionEndValues, EndExactly)
{
    const EndCase& c = GetParam();
    Node* node = addNode();
    // Must equal kStart, from which the rows with relative or no movement work out their expected
    // position.
    node->setPosition(13.3f, 27.7f);
    // Relative turns count from here, so rotateBy with 1100 ends at 1070. Scale is not set, and
    // rows that leave it alone rely on a new node having scale 1.
    node->setRotation(-30.0f);
    node->setOpacity(100);
    node->runAction(c.make());
    director().stepSeconds(c.seconds);
    EXPECT_EQ(node->getPosition(), c.position);
    EXPECT_EQ(node->getRotation(), c.rotation);
    EXPECT_EQ(node->getScaleX(), c.scale);
    EXPECT_EQ(node->getOpacity(), c.opacity);
    // A finished action must also be gone from the node by the end of the stepped time, not merely
    // have stopped changing it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

const Vec2 kStart{13.3f, 27.7f};

INSTANTIATE_TEST_SUITE_P(
    Table, ActionEndValues,
    ::testing::Values(
        EndCase{"moveTo",
                [] {
                    return MoveTo::create(0.7f, {401.9f, -100.3f});
                },
                0.7,
                {401.9f, -100.3f},
                -30,
                1,
                100},
        EndCase{"moveBy",
                [] {
                    return MoveBy::create(1.0f, {0, -650});
                },
                1.0, kStart + Vec2{0, -650}, -30, 1, 100},
        EndCase{"jumpTo",
                [] {
                    return JumpTo::create(2.5f, {-100, 60}, 300, 3);
                },
                2.5,
                {-100, 60},
                -30,
                1,
                100},
        EndCase{"jumpByInPlace",
                [] {
                    // With no displacement the end equals the start, so any height left over from
                    // the last of the 40 short hops would show in y.
                    return JumpBy::create(1.7333333f, {0, 0}, 380, 40);
                },
                1.75, kStart, -30, 1, 100},
        EndCase{"bezierTo",
                [] {
                    return BezierTo::create(6.0f, {{400, 900}, {500, -100}, {500, -100}});
                },
                6.0,
                {500, -100},
                -30,
                1,
                100},
        EndCase{"rotateBy", [] { return RotateBy::create(1.1f, 1100); }, 1.1, kStart, 1070, 1, 100},
        EndCase{"rotateTo", [] { return RotateTo::create(0.5f, 90); }, 0.5, kStart, 90, 1, 100},
        EndCase{"scaleTo", [] { return ScaleTo::create(0.3f, 1.2f); }, 0.3, kStart, -30, 1.2f, 100},
        EndCase{"scaleBy", [] { return ScaleBy::create(0.3f, 6.0f); }, 0.3, kStart, -30, 6.0f, 100},
        EndCase{"fadeTo", [] { return FadeTo::create(1.2f, 200); }, 1.2, kStart, -30, 1, 200},
        EndCase{"fadeOut", [] { return FadeOut::create(0.3f); }, 0.3, kStart, -30, 1, 0},
        EndCase{"easeInLinear",
                [] {
                    return EaseIn::create(MoveBy::create(3.8f, {0, -650}), 1.0f);
                },
                3.8, kStart + Vec2{0, -650}, -30, 1, 100},
        EndCase{"easeSineOut",
                [] {
                    return EaseSineOut::create(MoveTo::create(1.0f, {5, -80}));
                },
                1.0,
                {5, -80},
                -30,
                1,
                100},
        EndCase{"sequenceOfMoves",
                [] {
                    return Sequence::create({MoveTo::create(0.5f, {30, 30}), MoveTo::create(0.2f, {0, -30})});
                },
                0.7,
                {0, -30},
                -30,
                1,
                100},
        EndCase{"spawnMoveAndSpin",
                [] {
                    return Spawn::create({MoveBy::create(4.6f, {0, -650}), RotateBy::create(4.6f, 900)});
                },
                4.6, kStart + Vec2{0, -650}, 870, 1, 100},
        EndCase{"repeatThreeTurns", [] { return Repeat::create(RotateBy::create(0.4f, 360), 3); }, 1.2, kStart, 1050, 1,
                100},
        EndCase{"reverseOfSequence",
                [] {
                    // The turns add up to 1440 - 30 = 1410, so the reverse turns by -1410 and
                    // takes the node from -30 to -1440. Only the reverse is run; the sequence
                    // itself just serves as its source.
                    auto* seq = Sequence::create({RotateBy::create(6.0f, 1440), RotateBy::create(1.0f, -30)});
                    return seq->reverse();
                },
                7.0, kStart, -30 - 1410, 1, 100}),
    [](const auto& row) { return std::string(row.param.name); });

// The two jumps share the 2 s, so one takes 1 s: 30 frames reach its top and 60 frames its
// landing. The height is added to the starting y, 60 + 300 = 360.
TEST_F(ActionTest, JumpHopsToItsHeightHalfwayThroughEachJump)
{
    Node* node = addNode();
    node->setPosition(100, 60);
    node->runAction(JumpBy::create(2.0f, {0, 0}, 300, 2)); // two hops of 0.5 s
    director().stepFrames(30); // a quarter: top of the first hop
    EXPECT_NEAR(node->getPositionY(), 360.0f, 0.01f);
    director().stepFrames(30); // end of the first hop
    EXPECT_NEAR(node->getPositionY(), 60.0f, 0.01f);
}

TEST_F(ActionTest, BezierPassesTheCurveMidpoint)
{
    Node* node = addNode();
    node->setPosition(0, 0);
    // The points are offsets from the node's position, which is the origin here. Halfway, x is 3/8
    // x 400 + 1/8 x 400 = 200 and y is 3/8 x 800 + 0 = 300.
    node->runAction(BezierBy::create(1.0f, {{0, 400}, {400, 400}, {400, 0}}));
    director().stepFrames(30);
    // B(0.5) = 3/8 (c1 + c2) + 1/8 end.
    EXPECT_NEAR(node->getPositionX(), 200.0f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 300.0f, 0.01f);
}

// Both moves run in the same frames on one position. Each has to add to what the other wrote; if
// one wrote its own absolute position, the other's 100 or 50 would be lost.
TEST_F(ActionTest, MovementsOfTwoActionsAddUp)
{
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    node->runAction(MoveBy::create(1.0f, {0, 50}));
    director().stepSeconds(1.0);
    EXPECT_EQ(node->getPosition(), (Vec2{100, 50}));
}

// --- Same time, different steps -----------------------------------------------------------

TEST_F(ActionTest, SameTimeInDifferentFramesGivesTheSameEnd)
{
    std::vector<std::vector<int>> calls;
    std::vector<Vec2> ends;
    for (float frame : {kFrame, 1.0f / 30.0f, 0.25f}) {
        Director::instance().reset();
        Director::instance().setAnimationInterval(frame);
        // Each round builds its own scene after the reset and hangs the node there, instead of
        // using the fixture's helpers.
        Scene* s = Scene::create();
        Director::instance().runWithScene(s);
        Node* node = Node::create();
        s->addChild(node);
        // The callbacks hold a reference to this list, which dies with the round. The sequence
        // lasts 1 s and 2 s are stepped, so they have fired by then.
        std::vector<int> order;
        node->runAction(Sequence::create({
            MoveTo::create(0.5f, {50, 50}),
            CallFunc::create([&order] { order.push_back(1); }),
            JumpTo::create(0.5f, {80, 10}, 40, 2),
            CallFunc::create([&order] { order.push_back(2); }),
            CallFunc::create([&order] { order.push_back(3); }),
        }));
        Director::instance().stepSeconds(2.0);
        calls.push_back(order);
        ends.push_back(node->getPosition());
    }
    // Positions are compared exactly between rounds, so frame length must not leak even a rounding
    // error into the end.
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i], calls[0]);
        EXPECT_EQ(ends[i], ends[0]);
    }
    // Needed besides the comparisons above, which would also pass if no round had called anything.
    EXPECT_EQ(calls[0], (std::vector<int>{1, 2, 3}));
}

// --- Sequences and call-backs -------------------------------------------------------------

TEST_F(ActionTest, CallbacksFireOnceInOrderInTheFrameTheirTimeIsReached)
{
    Node* node = addNode();
    std::vector<std::pair<int, std::uint64_t>> log;
    node->runAction(Sequence::create({
        DelayTime::create(0.5f),
        CallFunc::create([&] {
            log.push_back({1, director().getTotalFrames()});
        }),
        CallFuncN::create([&](Node* n) {
            // A wrong node is logged as -2, so it fails the id check below instead of passing
            // unnoticed.
            log.push_back({n == node ? 2 : -2, director().getTotalFrames()});
        }),
        DelayTime::create(0.5f),
        CallFunc::create([&] {
            log.push_back({3, director().getTotalFrames()});
        }),
    }));
    // Three times the sequence's length, so a callback that fired again would add a fourth entry
    // and fail the size check.
    director().stepSeconds(3.0);
    // An assertion, because the lines below index the log and must not run on a shorter one.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, 1);
    EXPECT_EQ(log[1].first, 2);
    EXPECT_EQ(log[2].first, 3);
    EXPECT_EQ(log[0].second, 29u); // frame 30 is index 29: 30 x 1/60 s = 0.5 s
    EXPECT_EQ(log[1].second, 29u);
    EXPECT_EQ(log[2].second, 59u);
}

// Composites keep a few children inside themselves and more apart: one to five
// children, each moving on its own, all run to their ends and reverse to the start.
TEST_F(ActionTest, CompositesOfAnyFewChildrenRunEachToItsEnd)
{
    for (int children = 1; children <= 5; ++children) {
        for (const bool together : {false, true}) {
            Node* node = addNode();
            node->setPosition(0, 0);
            std::vector<FiniteTimeAction*> moves;
            float total = 0.0f;
            for (int k = 1; k <= children; ++k) {
                // Child k moves by k, so five children travel 1 + 2 + 3 + 4 + 5 = 15. Skipping any
                // one of them leaves the node short of the total.
                moves.push_back(MoveBy::create(0.25f, {float(k), 0}));
                total += float(k);
            }
            // The cast gives both branches of the conditional a common pointer type.
            ActionInterval* composite =
                together ? static_cast<ActionInterval*>(Spawn::create(moves)) : Sequence::create(moves);
            node->runAction(Sequence::create({composite, composite->reverse()}));
            // Children run together take 0.25 s however many there are; in turn, five take 1.25 s.
            // The node is checked at the point where the reverse takes over.
            director().stepSeconds(0.25f * float(together ? 1 : children));
            EXPECT_NEAR(node->getPositionX(), total, 1e-4) << children << (together ? " together" : " in turn");
            // The extra 0.1 s puts the end clearly behind, so the composite is already dropped
            // when the running actions are counted.
            director().stepSeconds(0.25f * float(together ? 1 : children) + 0.1f);
            EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-4) << children << (together ? " together" : " in turn");
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        }
    }
}

// One frame of 0.3 s uses up the first move's 0.2 s and must pass the other 0.1 s on: 10 + 100 x
// 0.1 = 20. Dropping the remainder would leave the node at 10.
TEST_F(ActionTest, OvershootCarriesIntoTheNextStep)
{
    director().setAnimationInterval(0.3f);
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(Sequence::create({MoveBy::create(0.2f, {10, 0}), MoveBy::create(1.0f, {100, 0})}));
    director().stepFrame(); // 0.1 s into the second move
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-4f);
}

TEST_F(ActionTest, CallbackRemovingItsNodeLeavesNothingBehind)
{
    // Both counts are taken before the node exists, so the test demands that node, sequence and
    // spin are all destroyed.
    std::size_t nodesBefore = Node::liveCount();
    std::size_t actionsBefore = Action::liveCount();
    Node* node = addNode();
    // Gives the node a timer as well, so removal with clean-up has something to clear from the
    // scheduler too.
    node->schedule([](float) {}, 0.1f, "tick");
    int after = 0;
    node->runAction(Sequence::create({
        MoveTo::create(0.2f, {10, 10}),
        CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(true); }),
        CallFunc::create([&] { ++after; }),
    }));
    // A second action that would never end by itself, so the zero counts below hold only if the
    // clean-up stops it.
    node->runAction(RepeatForever::create(RotateBy::create(0.4f, 360)));
    director().stepSeconds(1.0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Node::liveCount(), nodesBefore);
    EXPECT_EQ(Action::liveCount(), actionsBefore);
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
    EXPECT_EQ(director().getActionManager().actionCount(), 0u);
}

TEST_F(ActionTest, RemoveSelfEndsTheNode)
{
    std::size_t before = Node::liveCount();
    Node* node = addNode();
    node->runAction(Sequence::create({DelayTime::create(0.3f), RemoveSelf::create()}));
    // The node is destroyed during this call, so the checks afterwards go through the scene and
    // the live count, not the pointer.
    director().stepSeconds(0.5);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(Node::liveCount(), before);
}

TEST_F(ActionTest, CallbackRestartingItsNodesActionsIsSafe)
{
    Node* node = addNode();
    node->setPosition(0, 0);
    int restarts = 0;
    // Declared before it is assigned because the lambda refers to itself by reference; it has to
    // outlive the stepping below.
    std::function<void()> restart;
    restart = [&] {
        ++restarts;
        // Stops the very sequence whose callback is running. The third call starts nothing new, so
        // three moves of 1 are made and x ends at 3.
        node->stopAllActions();
        if (restarts < 3) {
            node->runAction(Sequence::create({MoveBy::create(0.1f, {1, 0}), CallFunc::create(restart)}));
        }
    };
    node->runAction(Sequence::create({MoveBy::create(0.1f, {1, 0}), CallFunc::create(restart)}));
    director().stepSeconds(1.0);
    EXPECT_EQ(restarts, 3);
    EXPECT_NEAR(node->getPositionX(), 3.0f, 1e-5f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsTurningAcrossRounds)
{
    Node* node = addNode();
    node->runAction(RepeatForever::create(RotateBy::create(0.4f, 360)));
    director().stepSeconds(1.0); // 2.5 turns
    // A tolerance is used here because the spin is caught halfway through its third round, where
    // there is no end value to land on.
    EXPECT_NEAR(node->getRotation(), 900.0f, 0.01f);
}

TEST_F(ActionTest, StopByTagStopsOnlyThatAction)
{
    Node* node = addNode();
    Action* spin = RepeatForever::create(RotateBy::create(1.0f, 90));
    spin->setTag(7);
    node->runAction(spin);
    node->runAction(MoveBy::create(1.0f, {10, 0}));
    director().stepFrames(10);
    node->stopActionByTag(7);
    // Sampled after the stop and compared exactly later, so even one more step of the spin would
    // fail. The untagged move must still finish.
    float rotation = node->getRotation();
    director().stepSeconds(1.0);
    EXPECT_EQ(node->getRotation(), rotation);
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

// Half the move is done at the pause, so x is 30. The 5 s that pass must not count: after
// resuming, the move still needs its remaining 0.5 s to reach 60.
TEST_F(ActionTest, PausedNodeHoldsItsActions)
{
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    director().stepFrames(30);
    node->pause();
    director().stepSeconds(5.0);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    node->resume();
    director().stepSeconds(0.5);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

// The reverse has to undo 90 + 45 with the same total turn the other way, ending at exactly 0.
TEST_F(ActionTest, ReverseOfRotationsUndoesThem)
{
    Node* node = addNode();
    auto* spin = Sequence::create({RotateBy::create(0.3f, 90), RotateBy::create(0.2f, 45)});
    node->runAction(Sequence::create({spin, spin->reverse()}));
    director().stepSeconds(1.0);
    EXPECT_EQ(node->getRotation(), 0.0f);
}

TEST_F(ActionTest, SineInOutIsSymmetric)
{
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(EaseSineInOut::create(MoveBy::create(1.0f, {100, 0})));
    // A linear move would be at 25 by now; a sine ease gives (1 - cos(45°)) / 2, about 14.6.
    director().stepFrames(15); // a quarter in: slow start
    EXPECT_LT(node->getPositionX(), 25.0f);
    director().stepFrames(15);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
}

TEST_F(ActionTest, ThousandsOfActionsOnOneNodeAllFinish)
{
    Node* node = addNode();
    int done = 0;
    for (int i = 0; i < 2000; ++i) {
        // Durations run from 0.1 s to just under 0.3 s, so sequences finish and leave the node
        // over many frames while others are still stepping. Scaling by 1 changes nothing visible;
        // the counter is what proves that all of them ended.
        node->runAction(
            Sequence::create({ScaleBy::create(0.1f + i * 0.0001f, 1.0f), CallFunc::create([&] { ++done; })}));
    }
    director().stepSeconds(1.0);
    EXPECT_EQ(done, 2000);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace zen::test
