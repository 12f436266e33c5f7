/*
 * Runs node timers through whole frames of the director and checks how often, when and in what
 * order they fire. Each test puts timers on nodes under string keys, steps the director by frames
 * or by seconds, and lets the callbacks count or note times in the test's own locals. The expected
 * counts rest on three rules: leftover time is carried from frame to frame, a frame longer than
 * the interval fires several times, and a timer made during a frame gets none of that frame's
 * time. The later tables change timers, or clear them all, while a pass is running.
 */
#include "support/EngineTest.h"

#include "engine/action/Actions.h"
#include "engine/input/EventListener.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zen::test {
namespace {

class SchedulerTest : public EngineTest { };

struct FireCountCase {
    // GoogleTest appends this to the test's name, so it must be unique within the table and hold
    // just letters, digits and underscores.
    const char* name;
    float interval;
    double seconds;
    float frame;
    int expected;
};

class TimerFireCount : public EngineTest, public ::testing::WithParamInterface<FireCountCase> { };

// The count depends on elapsed time and not on the frame length: at 1/30 s a frame a 0.01 s timer
// must fire three or four times in one frame to reach 100 in a second. The 100 s row asks for
// exactly 10000 fires, so dropped leftovers or rounding that builds up would show there.
TEST_P(TimerFireCount, FiresOncePerElapsedInterval)
{
    const FireCountCase& c = GetParam();
    // Set before stepping, as the seconds below are turned into a number of frames of this length:
    // 1.0 s is 30 frames at 1/30 s and 120 at 1/120 s.
    director().setAnimationInterval(c.frame);
    int fires = 0;
    addNode()->schedule([&](float) { ++fires; }, c.interval, "tick");
    director().stepSeconds(c.seconds);
    EXPECT_EQ(fires, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TimerFireCount,
                         ::testing::Values(FireCountCase{"hundredthOneSecond", 0.01f, 1.0, kFrame, 100},
                                           FireCountCase{"hundredthHundredSeconds", 0.01f, 100.0, kFrame, 10000},
                                           FireCountCase{"hundredthBigFrames", 0.01f, 1.0, 1.0f / 30.0f, 100},
                                           FireCountCase{"hundredthSmallFrames", 0.01f, 1.0, 1.0f / 120.0f, 100},
                                           FireCountCase{"oneSecondTenSeconds", 1.0f, 10.0, kFrame, 10},
                                           FireCountCase{"clockTickFourSeconds", 1.1f, 4.0, kFrame, 3},
                                           FireCountCase{"longerThanRun", 5.0f, 4.9, kFrame, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SchedulerTest, RepeatingTimerFiresOnItsMultiplesWithinAFrame)
{
    std::vector<double> times;
    // The length of the running frame is added to the total time, so the value noted is the end of
    // the frame in which the timer fired.
    addNode()->schedule([&](float) { times.push_back(director().getTotalTime() + kFrame); }, 1.1f, "clock");
    // Long enough for the fires at 1.1, 2.2 and 3.3 s but not for the one at 4.4 s.
    director().stepSeconds(3.4);
    ASSERT_EQ(times.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(times[i], 1.1 * (i + 1), kFrame) << "fire " << i;
        // With the check above, this bounds each fire on both sides: at most a frame late, and
        // never early beyond a rounding error.
        EXPECT_GE(times[i], 1.1 * (i + 1) - 1e-6);
    }
}

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay)
{
    int fires = 0;
    double at = 0;
    addNode()->scheduleOnce(
        [&](float) {
            ++fires;
            at = director().getTotalTime() + kFrame;
        },
        0.6f, "once");
    // Had the timer repeated, it would have fired eight times by now, the last at 4.8 s.
    director().stepSeconds(5.0);
    EXPECT_EQ(fires, 1);
    EXPECT_NEAR(at, 0.6, kFrame);
}

TEST_F(SchedulerTest, CountAndDelayLimitFires)
{
    std::vector<double> times;
    addNode()->schedule([&](float) { times.push_back(director().getTotalTime() + kFrame); }, 0.5f, "limited",
                        TimerOptions{3, 1.0f});
    director().stepSeconds(10.0);
    ASSERT_EQ(times.size(), 3u);
    // The first fire comes when the delay ends, not an interval after it: 1.0 s and not 1.5 s. The
    // count of 3 is the total and includes this fire.
    EXPECT_NEAR(times[0], 1.0, kFrame);
    EXPECT_NEAR(times[1], 1.5, kFrame);
    EXPECT_NEAR(times[2], 2.0, kFrame);
}

TEST_F(SchedulerTest, UnschedulingItselfStopsTheCatchUp)
{
    Node* node = addNode();
    int fires = 0;
    // A frame of about 0.0167 s holds sixteen intervals of 0.001 s, so fifteen more fires are due
    // when the first one removes the timer. The catch-up has to notice the removal after each
    // callback.
    node->schedule(
        [&](float) {
            ++fires;
            node->unschedule("self");
        },
        0.001f, "self");
    director().stepFrames(3);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(node->isScheduled("self"));
}

TEST_F(SchedulerTest, TimerScheduledInACallbackStartsCountingNextFrame)
{
    Node* node = addNode();
    int inner = 0;
    node->scheduleOnce([&](float) { node->schedule([&](float) { ++inner; }, 0.01f, "inner"); }, 0.0f, "outer");
    director().stepFrame(); // outer fires, schedules inner
    EXPECT_EQ(inner, 0);
    director().stepFrame(); // one frame for inner: 0.0167 s, one fire
    EXPECT_EQ(inner, 1);
    director().stepSeconds(1.0);
    // Counting from the start of inner, 1.0167 s have passed, which is 101 whole intervals. The
    // 0.0067 s left over from its first frame is carried on, not lost.
    EXPECT_EQ(inner, 1 + 100);
}

TEST_F(SchedulerTest, CallbackUnschedulingASiblingStopsItThisFrame)
{
    Node* node = addNode();
    int first = 0;
    int second = 0;
    node->schedule(
        [&](float) {
            ++first;
            // Runs on each of the 50 fires, though the sibling is gone after the first, so
            // removing a key that is no longer there must do no harm.
            node->unschedule("second");
        },
        0.01f, "first");
    node->schedule([&](float) { ++second; }, 0.01f, "second");
    director().stepSeconds(0.5);
    EXPECT_EQ(first, 50);
    // Both timers fall due in the same frame, and the first goes first because it was scheduled
    // first. The second must be skipped although the pass has already begun.
    EXPECT_EQ(second, 0);
}

// Timers come and go by the dozen a second (every particle emitter has one): many
// removed, in and out of the pass, the rest fire on in the order they were made, one
// scheduled again under a removed one's key is a new timer at the end, and what a
// removed timer's callback holds is let go when it is removed (or, removed during the
// pass, when the pass ends), never later.
TEST_F(SchedulerTest, ManyTimersRemovedLeaveTheRestInOrderAndLetGoOfWhatTheyHeld)
{
    Node* node = addNode();
    std::vector<int> fired;
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    for (int i = 0; i < 100; ++i) {
        // Each closure holds its own copy of the shared pointer, so the use count tells how many
        // closures are still alive.
        node->schedule([&fired, i, token = held](float) { fired.push_back(i); }, 0.0f, "t" + std::to_string(i));
    }
    // Without this the test's own reference would be counted too, and the watch could not expire
    // at the end.
    held.reset();
    // Outside the pass: every third timer goes.
    for (int i = 0; i < 100; i += 3)
        node->unschedule("t" + std::to_string(i));
    // During the pass: timer 1 removes every third from 2 on, and itself.
    node->schedule(
        [&](float) {
            for (int i = 2; i < 100; i += 3)
                node->unschedule("t" + std::to_string(i));
            node->unschedule("remover");
        },
        0.0f, "remover");
    node->schedule([&fired](float) { fired.push_back(-1); }, 0.0f, "t0"); // again, so last
    director().stepFrame(); // the remover fires after the others this first frame
    fired.clear();
    director().stepFrame();
    std::vector<int> expected;
    for (int i = 1; i < 100; i += 3)
        expected.push_back(i);
    expected.push_back(-1);
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(director().getScheduler().timerCount(), expected.size());
    // Timers 1, 4, up to 97 are left, 33 in all, each with one token. The new t0 captures none,
    // hence the minus one.
    EXPECT_EQ(watch.use_count(), long(expected.size() - 1)) << "only the live timers hold the token";
    node->unscheduleAllCallbacks();
    EXPECT_TRUE(watch.expired()) << "removed outside the pass: let go at once";
}

TEST_F(SchedulerTest, RemovingTheNodeFromItsOwnTimerIsSafe)
{
    Node* node = addNode();
    // Taken after the node was added, so it includes the node, and one less is expected once the
    // node is gone.
    std::size_t before = Node::liveCount();
    int fires = 0;
    node->schedule(
        [&](float) {
            ++fires;
            // This can end the node whose timer is running, so nothing after it in the callback
            // may touch the node.
            node->removeFromParentAndCleanup(true);
        },
        0.001f, "suicide");
    director().stepFrames(5);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(Node::liveCount(), before - 1);
    // The timer has to go with its node, even though it was removed in the middle of its own
    // catch-up.
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, PauseStopsTimeAndResumeCarriesOn)
{
    Node* node = addNode();
    int fires = 0;
    node->schedule(
        [&](float) {
            if (++fires == 3) {
                node->pause(); // from inside its own callback
            }
        },
        0.1f, "tick");
    director().stepSeconds(2.0);
    EXPECT_EQ(fires, 3);
    node->resume();
    director().stepSeconds(0.5);
    // Three fires before the pause and five in the 0.5 s after it. The roughly 1.7 s spent paused
    // are not made up, which would have added seventeen more.
    EXPECT_EQ(fires, 8);
}

TEST_F(SchedulerTest, ReschedulingKeepsOneTimerWithTheNewInterval)
{
    Node* node = addNode();
    int fires = 0;
    node->schedule([&](float) { ++fires; }, 1.0f, "tick");
    // The same key on the same node replaces the first timer. Were both kept, the 1.0 s one would
    // fire too and make eleven.
    node->schedule([&](float) { ++fires; }, 0.1f, "tick");
    director().stepSeconds(1.0);
    EXPECT_EQ(fires, 10);
    EXPECT_EQ(director().getScheduler().timerCount(), 1u);
}

TEST_F(SchedulerTest, TimersOfNodesOutsideTheSceneWaitUntilTheyEnter)
{
    RefPtr<Node> node = Node::create(); // kept across frames outside the tree
    int fires = 0;
    node->schedule([&](float) { ++fires; }, 0.1f, "tick");
    director().stepSeconds(1.0);
    EXPECT_EQ(fires, 0);
    scene()->addChild(node.get());
    director().stepSeconds(1.0);
    // The second spent outside the scene is not saved up: counting it would give twenty fires.
    EXPECT_EQ(fires, 10);
}

TEST_F(SchedulerTest, TimersFireInSchedulingOrderAcrossNodes)
{
    std::vector<int> order;
    Node* a = addNode();
    Node* b = addNode();
    // The node added last schedules first, and gets a third timer after the other node's. Firing
    // in the order the nodes were added would give 2, 1, 3, and firing node by node would give 1,
    // 3, 2.
    b->schedule([&](float) { order.push_back(1); }, 0.5f, "b");
    a->schedule([&](float) { order.push_back(2); }, 0.5f, "a");
    b->schedule([&](float) { order.push_back(3); }, 0.5f, "b2");
    director().stepSeconds(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, StoppedFrameLoopRunsNothing)
{
    int fires = 0;
    addNode()->schedule([&](float) { ++fires; }, 0.0f, "every");
    director().stopAnimation();
    director().stepFrames(10);
    EXPECT_EQ(fires, 0);
    director().startAnimation();
    director().stepFrames(10);
    // One fire for each frame since the restart; the ten steps taken while stopped are not caught
    // up.
    EXPECT_EQ(fires, 10);
}

// --- Promises kept whatever schedules a timer --------------------------------------

enum class Asker { ActionEnd, Timer, Touch, Key };

struct AskerCase {
    const char* name;
    Asker asker;
};

class TimerScheduledFrom : public EngineTest, public ::testing::WithParamInterface<AskerCase> { };

// A 0.04 s timer (2.4 frames) fires in the third frame that starts after it was asked
// for, whoever asked: a timer asked for during a frame gets none of that frame's time.
TEST_P(TimerScheduledFrom, StartsCountingInTheNextFrame)
{
    Node* node = addNode();
    // Raised just before each step, so inside a frame it is that frame's number, and between
    // frames it is the number of the last one finished. Both kinds of asker can thus be measured
    // alike.
    int started = 0;
    int askedAt = -1;
    int firedAt = -1;
    auto ask = [&] {
        askedAt = started;
        node->scheduleOnce([&](float) { firedAt = started; }, 0.04f, "asked");
    };
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch*) {
        ask();
        return false;
    };
    auto* key = EventListenerKeyboard::create();
    key->onKeyReleased = [&](KeyCode) { ask(); };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, node);
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(key, node);
    // The touch and the key need nothing here, as the loop below sends them between two frames.
    // The other two ask from inside a frame, once their 0.1 s are over.
    switch (GetParam().asker) {
    case Asker::ActionEnd: node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create(ask)})); break;
    case Asker::Timer: node->scheduleOnce([&](float) { ask(); }, 0.1f, "asker"); break;
    case Asker::Touch:
    case Asker::Key: break;
    }
    for (int frame = 0; frame < 20; ++frame) {
        if (frame == 6 && GetParam().asker == Asker::Touch) {
            director().getEventDispatcher().touchBegan({10, 10});
        }
        if (frame == 6 && GetParam().asker == Asker::Key) {
            director().getEventDispatcher().keyReleased(KeyCode::Back);
        }
        ++started;
        director().stepFrame();
    }
    ASSERT_GE(askedAt, 0);
    // Asked for in or after frame 6, the timer counts frames 7, 8 and 9 and fires in 9. If an
    // asker inside frame 6 were given that frame's time, it would fire in 8 and the difference
    // would be 2.
    EXPECT_EQ(firedAt - askedAt, 3);
}

INSTANTIATE_TEST_SUITE_P(Table, TimerScheduledFrom,
                         ::testing::Values(AskerCase{"actionEnd", Asker::ActionEnd}, AskerCase{"timer", Asker::Timer},
                                           AskerCase{"touch", Asker::Touch}, AskerCase{"key", Asker::Key}),
                         [](const auto& row) { return std::string(row.param.name); });

struct TimerSpec {
    float interval;
    // Zero sets no limit: in the slowerInterval row the first timer, with a count of 0, fires five
    // times before it is replaced.
    unsigned count;
    float delay;
};

struct RescheduleCase {
    const char* name;
    TimerSpec first;
    double rescheduleAt; // seconds after the first schedule
    TimerSpec second;
    // The whole length in seconds from the first schedule, with the time before the rescheduling
    // included.
    double run;
    std::vector<double> fireTimes;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const RescheduleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rescheduling : public EngineTest, public ::testing::WithParamInterface<RescheduleCase> { };

TEST_P(Rescheduling, FollowsTheRhythmItIsGiven)
{
    const RescheduleCase& c = GetParam();
    Node* node = addNode();
    std::vector<double> times;
    auto record = [&](float) { times.push_back(director().getTotalTime() + kFrame); };
    node->schedule(record, c.first.interval, "t", TimerOptions{c.first.count, c.first.delay});
    director().stepSeconds(c.rescheduleAt);
    // A timer already ticking keeps its place when asked for again with the same interval and no
    // delay; otherwise it starts over from this moment. So newDelayHonoured fires at 0.5 + 2.0 =
    // 2.5 s, and slowerInterval at 0.55 + 1.0 = 1.55 s.
    node->schedule(record, c.second.interval, "t", TimerOptions{c.second.count, c.second.delay});
    director().stepSeconds(c.run - c.rescheduleAt);
    ASSERT_EQ(times.size(), c.fireTimes.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        // A fire can come up to a full frame after its exact time, and the extra hundredth takes
        // up rounding.
        EXPECT_NEAR(times[i], c.fireTimes[i], kFrame * 1.01) << "fire " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rescheduling,
    ::testing::Values(
        // Two of three fires are spent; the new count of three starts from none, in the
        // rhythm the timer already had.
        RescheduleCase{"countStartsAfresh", {0.5f, 3, 0.0f}, 1.2, {0.5f, 3, 0.0f}, 5.0, {0.5, 1.0, 1.5, 2.0, 2.5}},
        RescheduleCase{"newDelayHonoured", {1.0f, 0, 0.0f}, 0.5, {1.0f, 2, 2.0f}, 5.0, {2.5, 3.5}},
        // A clock asked for again with its own interval ticks on where it was.
        RescheduleCase{"sameIntervalKeepsItsPlace", {1.0f, 0, 0.0f}, 0.9, {1.0f, 2, 0.0f}, 5.0, {1.0, 2.0}},
        RescheduleCase{"newIntervalRestarts", {1.0f, 0, 0.0f}, 0.9, {0.5f, 2, 0.0f}, 5.0, {1.4, 1.9}},
        // A timer still waiting out its delay has no rhythm yet: asked for again it starts now.
        RescheduleCase{"pendingDelayRestarts", {1.0f, 0, 2.0f}, 1.0, {1.0f, 1, 0.0f}, 5.0, {2.0}},
        // A one-shot pushed back while it waits, as a power-up whose time is extended.
        RescheduleCase{"oneShotPushedBack", {10.0f, 1, 0.0f}, 5.0, {11.0f, 1, 0.0f}, 20.0, {16.0}},
        RescheduleCase{"slowerInterval", {0.1f, 0, 0.0f}, 0.55, {1.0f, 1, 0.0f}, 3.0, {0.1, 0.2, 0.3, 0.4, 0.5, 1.55}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SchedulerTest, ReschedulingInsideItsOwnCallbackSwapsTheCallback)
{
    Node* node = addNode();
    int oldFires = 0;
    int newFires = 0;
    auto big = std::make_shared<std::vector<int>>(100, 7); // a capture the old callback owns
    node->schedule(
        [&, big](float) {
            ++oldFires;
            // Replaces the timer whose callback is running, which also ends that timer's catch-up:
            // the old callback fires once, not sixteen times.
            node->schedule([&](float) { ++newFires; }, 0.5f, "self");
            // Reads through the closure's own copy of the pointer, so the closure itself must
            // outlive the replacement until it returns.
            EXPECT_EQ(big->at(99), 7); // still alive while the old callback runs
        },
        0.001f, "self");
    director().stepSeconds(2.0);
    EXPECT_EQ(oldFires, 1);
    EXPECT_EQ(newFires, 3); // 0.5 s from the next frame: at about 0.52, 1.02 and 1.52 s
}

TEST_F(SchedulerTest, DelayedEveryFrameTimerFiresOncePerFrame)
{
    int fires = 0;
    std::vector<int> perFrame;
    addNode()->schedule([&](float) { ++fires; }, 0.0f, "every", TimerOptions{kRepeatForever, 0.1f});
    for (int frame = 0; frame < 12; ++frame) {
        int before = fires;
        director().stepFrame();
        perFrame.push_back(fires - before);
    }
    // The delay of 0.1 s is six frames, so the first fire is in the sixth. An interval of zero has
    // no multiples to catch up on and gives one fire a frame.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}));
}

enum class Clearing { Scheduler, Actions };
enum class ClearFrom { Timer, ActionEnd };

struct ClearCase {
    const char* name;
    Clearing what;
    ClearFrom from;
};

class ClearingInsideAnUpdate : public EngineTest, public ::testing::WithParamInterface<ClearCase> { };

// The clearing callback then schedules every-frame timers, which start in the next
// frame: a scheduler that compacted its list under the running pass would fire them at
// once, or skip the timers that survive.
TEST_P(ClearingInsideAnUpdate, IsSafeAndStopsTheRest)
{
    const ClearCase& c = GetParam();
    constexpr int kAfter = 8;
    int busyFires = 0;
    int actionEnds = 0;
    int afterFires = 0;
    // Declared outside the loop that counts it, so that the clearing callback can note the frame
    // it ran in.
    int frame = 0;
    int clearedIn = -1;
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        Node* node = addNode();
        nodes.push_back(node);
        node->schedule([&](float) { ++busyFires; }, 0.01f, "busy");
        node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++actionEnds; })}));
    }
    // In two of the four rows this clears the manager that is calling it, and the rest of the body
    // still has to run after that, adding a node and timers while the pass goes on.
    auto clear = [&] {
        clearedIn = frame;
        if (c.what == Clearing::Scheduler) {
            director().getScheduler().clear();
        } else {
            director().getActionManager().clear();
        }
        Node* after = addNode();
        for (int i = 0; i < kAfter; ++i) {
            after->schedule([&](float) { ++afterFires; }, 0.0f, "after" + std::to_string(i));
        }
    };
    if (c.from == ClearFrom::Timer) {
        nodes[2]->scheduleOnce([&](float) { clear(); }, 0.2f, "clear");
    } else {
        nodes[2]->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create(clear)}));
    }
    for (frame = 0; frame < 60; ++frame) {
        director().stepFrame();
    }
    ASSERT_GE(clearedIn, 0);
    // The new timers fire in every frame after the clearing one, up to the last, numbered 59.
    // Cleared in frame 11, that makes 48 frames and 8 * 48 = 384 fires; one fired at once or
    // skipped would change the total.
    EXPECT_EQ(afterFires, kAfter * (59 - clearedIn));
    if (c.what == Clearing::Scheduler) {
        EXPECT_EQ(director().getScheduler().timerCount(), std::size_t{kAfter});
        // Clearing the timers leaves the actions alone, so all six still end at 0.5 s.
        EXPECT_EQ(actionEnds, 6);
        // Stopped at about 0.2 s, each busy timer has fired some 20 times. The bound of 30 leaves
        // room for the exact frame and is far below the 100 of a full second.
        EXPECT_LT(busyFires, 6 * 30);
    } else {
        EXPECT_EQ(director().getActionManager().actionCount(), 0u);
        // The actions were cleared at about 0.2 s, before their end at 0.5 s, so none may call
        // back.
        EXPECT_EQ(actionEnds, 0);
        EXPECT_EQ(director().getScheduler().timerCount(), std::size_t{6 + kAfter});
        // Clearing the actions must not cost the timers a single fire: six timers at 0.01 s over
        // the full second.
        EXPECT_EQ(busyFires, 6 * 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClearingInsideAnUpdate,
                         ::testing::Values(ClearCase{"schedulerFromTimer", Clearing::Scheduler, ClearFrom::Timer},
                                           ClearCase{"schedulerFromActionEnd", Clearing::Scheduler,
                                                     ClearFrom::ActionEnd},
                                           ClearCase{"actionsFromTimer", Clearing::Actions, ClearFrom::Timer},
                                           ClearCase{"actionsFromActionEnd", Clearing::Actions, ClearFrom::ActionEnd}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zen::test
