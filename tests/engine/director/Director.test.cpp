// The director's own behaviour: a plain scene change and its hooks, what a replaced
// scene leaves behind, and how a span of time becomes whole frames.
#include "tests/engine/director/LoggedScene.h"

#include "engine/director/Transition.h"

#include <string>
#include <vector>

namespace zen::test {
namespace {

TEST_F(SceneTest, ReplaceRunsTheHooksInOrderAtTheNextFrame)
{
    Director& d = Director::instance();
    d.runWithScene(LoggedScene::make("a"));
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.enter", "a.finished"}));
    g_Log.clear();
    d.replaceScene(LoggedScene::make("b"));
    EXPECT_TRUE(g_Log.empty());
    d.stepFrame();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.exitStart", "a.exit", "a.cleanup", "b.enter", "b.finished"}));
}

TEST_F(SceneTest, ReplacingTheSceneLeavesNoTimerActionOrNode)
{
    Director& d = Director::instance();
    std::size_t nodesBefore = Node::liveCount();
    auto* a = LoggedScene::make("a");
    d.runWithScene(a);
    for (int i = 0; i < 10; ++i) {
        Node* n = Node::create();
        n->schedule([](float) {}, 0.5f, "tick");
        a->addChild(n);
    }
    d.stepFrames(3);
    d.replaceScene(TransitionFade::create(0.3f, LoggedScene::make("b")));
    d.stepSeconds(1.0);
    EXPECT_EQ(Node::liveCount(), nodesBefore + 1); // just b
    EXPECT_EQ(d.getScheduler().timerCount(), 0u);
}

struct SecondsCase {
    const char* name;
    double seconds;
    std::uint64_t frames;
};

class StepSeconds : public SceneTest, public ::testing::WithParamInterface<SecondsCase> { };

// The desktop and the tools hand over spans of time; a short nonzero span still moves
// the game one frame, and a span between two frame counts rounds to the nearer one.
TEST_P(StepSeconds, RunsTheNearestWholeNumberOfFrames)
{
    Director& d = Director::instance();
    d.runWithScene(LoggedScene::make("a"));
    const std::uint64_t before = d.getTotalFrames();
    d.stepSeconds(GetParam().seconds);
    EXPECT_EQ(d.getTotalFrames() - before, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Table, StepSeconds,
                         ::testing::Values(SecondsCase{"none", 0.0, 0}, SecondsCase{"negative", -1.0, 0},
                                           SecondsCase{"sliver", 0.001, 1}, SecondsCase{"underHalf", 1.4 / 60, 1},
                                           SecondsCase{"overHalf", 1.6 / 60, 2}, SecondsCase{"second", 1.0, 60}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace zen::test
