#include "support/EngineTest.h"

#include <vector>

namespace zen::test {
namespace {

class SchedulerTest : public EngineTest {};

struct FireCountCase {
    const char* name;
    float interval;
    double seconds;
    float frame;
    int expected;
};

class TimerFireCount : public EngineTest, public ::testing::WithParamInterface<FireCountCase> {};

TEST_P(TimerFireCount, FiresOncePerElapsedInterval)
{
    const FireCountCase& c = GetParam();
    director().setAnimationInterval(c.frame);
    int fires = 0;
    addNode()->schedule([&](float) { ++fires; }, c.interval, "tick");
    director().stepSeconds(c.seconds);
    EXPECT_EQ(fires, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimerFireCount,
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
    addNode()->schedule([&](float) { times.push_back(director().getTotalTime() + kFrame); }, 1.1f, "clock");
    director().stepSeconds(3.4);
    ASSERT_EQ(times.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(times[i], 1.1 * (i + 1), kFrame) << "fire " << i;
        EXPECT_GE(times[i], 1.1 * (i + 1) - 1e-6);
    }
}

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay)
{
    int fires = 0;
    double at = 0;
    addNode()->scheduleOnce([&](float) { ++fires; at = director().getTotalTime() + kFrame; }, 0.6f, "once");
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
    EXPECT_NEAR(times[0], 1.0, kFrame);
    EXPECT_NEAR(times[1], 1.5, kFrame);
    EXPECT_NEAR(times[2], 2.0, kFrame);
}

TEST_F(SchedulerTest, UnschedulingItselfStopsTheCatchUp)
{
    Node* node = addNode();
    int fires = 0;
    node->schedule([&](float) { ++fires; node->unschedule("self"); }, 0.001f, "self");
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
    EXPECT_EQ(inner, 1 + 100);
}

TEST_F(SchedulerTest, CallbackUnschedulingASiblingStopsItThisFrame)
{
    Node* node = addNode();
    int first = 0;
    int second = 0;
    node->schedule([&](float) { ++first; node->unschedule("second"); }, 0.01f, "first");
    node->schedule([&](float) { ++second; }, 0.01f, "second");
    director().stepSeconds(0.5);
    EXPECT_EQ(first, 50);
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTest, RemovingTheNodeFromItsOwnTimerIsSafe)
{
    Node* node = addNode();
    std::size_t before = Node::liveCount();
    int fires = 0;
    node->schedule([&](float) { ++fires; node->removeFromParentAndCleanup(true); }, 0.001f, "suicide");
    director().stepFrames(5);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(Node::liveCount(), before - 1);
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, PauseStopsTimeAndResumeCarriesOn)
{
    Node* node = addNode();
    int fires = 0;
    node->schedule([&](float) {
        if (++fires == 3) {
            node->pause(); // from inside its own callback
        }
    }, 0.1f, "tick");
    director().stepSeconds(2.0);
    EXPECT_EQ(fires, 3);
    node->resume();
    director().stepSeconds(0.5);
    EXPECT_EQ(fires, 8);
}

TEST_F(SchedulerTest, ReschedulingKeepsOneTimerWithTheNewInterval)
{
    Node* node = addNode();
    int fires = 0;
    node->schedule([&](float) { ++fires; }, 1.0f, "tick");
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
    EXPECT_EQ(fires, 10);
}

TEST_F(SchedulerTest, TimersFireInSchedulingOrderAcrossNodes)
{
    std::vector<int> order;
    Node* a = addNode();
    Node* b = addNode();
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
    EXPECT_EQ(fires, 10);
}

} // namespace
} // namespace zen::test
