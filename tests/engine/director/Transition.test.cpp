// Transitions between scenes: the fade's split of the hooks over its length, what it
// shows at each end, and the input it holds back while it runs.
#include "tests/engine/director/LoggedScene.h"

#include "engine/director/Transition.h"
#include "engine/input/EventListener.h"

#include <string>
#include <vector>

namespace zen::test {
namespace {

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
        touch->onTouchBegan = [&](Touch*) {
            ++touches;
            return true;
        };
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

} // namespace
} // namespace zen::test
