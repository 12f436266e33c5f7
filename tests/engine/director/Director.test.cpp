#include "support/EngineTest.h"

#include "engine/director/Transition.h"
#include "engine/input/EventListener.h"

#include <string>
#include <vector>

namespace zen::test {
namespace {

std::vector<std::string> g_Log;

struct LoggedScene : Scene {
    std::string name;
    static LoggedScene* make(const std::string& n)
    {
        auto* s = zen::create<LoggedScene>();
        s->name = n;
        return s;
    }
    bool init() { return Scene::init(); }
    void onEnter() override { Scene::onEnter(); g_Log.push_back(name + ".enter"); }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        g_Log.push_back(name + ".finished");
    }
    void onExitTransitionDidStart() override
    {
        Scene::onExitTransitionDidStart();
        g_Log.push_back(name + ".exitStart");
    }
    void onExit() override { Scene::onExit(); g_Log.push_back(name + ".exit"); }
    void cleanup() override { Scene::cleanup(); g_Log.push_back(name + ".cleanup"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::instance().reset();
        Director::instance().setAnimationInterval(kFrame);
        g_Log.clear();
    }
    void TearDown() override { Director::instance().reset(); }
};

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

TEST_F(SceneTest, FadeSplitsTheHooksOverItsLength)
{
    Director& d = Director::instance();
    d.runWithScene(LoggedScene::make("a"));
    auto* b = LoggedScene::make("b");
    g_Log.clear();
    d.replaceScene(TransitionFade::create(0.6f, b));
    d.stepFrame();
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.exitStart", "b.enter"}));
    EXPECT_TRUE(d.isInTransition());
    d.stepSeconds(0.6);
    d.stepFrame(); // the hand-over happens at the start of the frame after the end
    EXPECT_EQ(g_Log, (std::vector<std::string>{"a.exitStart", "b.enter", "a.exit", "b.finished", "a.cleanup"}));
    EXPECT_EQ(d.getRunningScene(), b);
    EXPECT_FALSE(d.isInTransition());
}

TEST_F(SceneTest, FadeShowsTheOutgoingSceneThenTheIncomingOne)
{
    Director& d = Director::instance();
    auto* a = LoggedScene::make("a");
    d.runWithScene(a);
    auto* b = LoggedScene::make("b");
    d.replaceScene(TransitionFade::create(1.0f, b));
    d.stepFrames(10);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    d.stepFrames(30);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
}

TEST_F(SceneTest, InputIsIgnoredDuringATransition)
{
    Director& d = Director::instance();
    auto* a = LoggedScene::make("a");
    d.runWithScene(a);
    auto* b = LoggedScene::make("b");
    int touches = 0;
    int keys = 0;
    for (Scene* s : {static_cast<Scene*>(a), static_cast<Scene*>(b)}) {
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [&](Touch*) { ++touches; return true; };
        d.getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, s);
        auto* key = EventListenerKeyboard::create();
        key->onKeyReleased = [&](KeyCode) { ++keys; };
        d.getEventDispatcher().addEventListenerWithSceneGraphPriority(key, s);
    }
    d.replaceScene(TransitionFade::create(0.3f, b));
    d.stepFrame();
    d.getEventDispatcher().touchBegan({10, 10});
    d.getEventDispatcher().touchEnded({10, 10});
    d.getEventDispatcher().keyReleased(KeyCode::Back);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(keys, 0);
    d.stepSeconds(0.4);
    d.getEventDispatcher().keyReleased(KeyCode::Back);
    EXPECT_EQ(keys, 1); // only b's listener is left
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

} // namespace
} // namespace zen::test
