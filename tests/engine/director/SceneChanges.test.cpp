// Scene changes asked for at awkward moments: during a fade, from the hooks of the
// scenes coming and going, from timers and action ends. Menus and boards do all of
// these, so the scene that ends up running must be the last one asked for, and every
// scene dropped on the way must leave nothing behind.
#include "support/EngineTest.h"

#include "engine/action/Actions.h"
#include "engine/director/Transition.h"

#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace zen::test {
namespace {

struct HookCounts {
    int enter = 0;
    int finished = 0;
    int exitStart = 0;
    int exit = 0;
    int cleanup = 0;
};

enum class Hook { Enter, Finished, ExitStart, Exit };

// A scene that counts its hooks, runs a timer and an action on a child, and can ask for
// another scene from one of its hooks.
struct HookScene : Scene {
    HookCounts* counts = nullptr;
    std::map<Hook, std::function<void()>> on;

    static HookScene* make(HookCounts& counts)
    {
        auto* scene = zen::create<HookScene>();
        scene->counts = &counts;
        Node* child = Node::create();
        child->schedule([](float) {}, 0.5f, "tick");
        child->runAction(DelayTime::create(100.0f));
        scene->addChild(child);
        return scene;
    }
    bool init() { return Scene::init(); }
    void call(Hook hook)
    {
        auto it = on.find(hook);
        if (it != on.end()) {
            auto callback = std::move(it->second);
            on.erase(it);
            callback();
        }
    }
    void onEnter() override
    {
        Scene::onEnter();
        ++counts->enter;
        call(Hook::Enter);
    }
    void onEnterTransitionDidFinish() override
    {
        Scene::onEnterTransitionDidFinish();
        ++counts->finished;
        call(Hook::Finished);
    }
    void onExitTransitionDidStart() override
    {
        Scene::onExitTransitionDidStart();
        ++counts->exitStart;
        call(Hook::ExitStart);
    }
    void onExit() override
    {
        Scene::onExit();
        ++counts->exit;
        call(Hook::Exit);
    }
    void cleanup() override
    {
        Scene::cleanup();
        ++counts->cleanup;
    }
};

enum class Ask { Plain, Fade };
enum class When {
    FadeFirstHalf, // an action of the outgoing scene ends
    FadeSecondHalf, // a timer of the incoming scene fires
    OutgoingExitStart,
    IncomingEnter,
    IncomingFinished,
    OutgoingExit,
};

struct SceneChangeCase {
    const char* name;
    bool firstIsFade; // the change under way: a 0.6 s fade from a to b, or a plain replace
    When when;
    Ask ask; // then c is asked for, plainly or with a 0.3 s fade
    HookCounts b; // what the dropped scene b must have had
};

void PrintTo(const SceneChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr HookCounts kEnteredNeverFinished{1, 0, 1, 1, 1};
constexpr HookCounts kEnteredAndFinished{1, 1, 1, 1, 1};
constexpr HookCounts kNeverEntered{0, 0, 0, 0, 0};

class SceneChange : public ::testing::TestWithParam<SceneChangeCase> {
protected:
    void SetUp() override
    {
        Director::instance().reset();
        Director::instance().setAnimationInterval(kFrame);
    }
    void TearDown() override { Director::instance().reset(); }

    HookCounts counts[3]; // outlive the scenes, which the tear-down ends
};

TEST_P(SceneChange, TheLastRequestWinsAndDroppedScenesLeaveNothing)
{
    const SceneChangeCase& c = GetParam();
    Director& d = Director::instance();
    const std::size_t nodesBefore = Node::liveCount();
    auto askForC = [&] {
        Scene* next = HookScene::make(counts[2]);
        d.replaceScene(c.ask == Ask::Plain ? next : TransitionFade::create(0.3f, next));
    };

    HookScene* a = HookScene::make(counts[0]);
    d.runWithScene(a);
    d.stepFrame();
    HookScene* b = HookScene::make(counts[1]);
    switch (c.when) {
    case When::FadeFirstHalf:
        a->getChildren()[0]->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create(askForC)}));
        break;
    case When::FadeSecondHalf: b->getChildren()[0]->scheduleOnce([&](float) { askForC(); }, 0.45f, "ask"); break;
    case When::OutgoingExitStart: a->on[Hook::ExitStart] = askForC; break;
    case When::IncomingEnter: b->on[Hook::Enter] = askForC; break;
    case When::IncomingFinished: b->on[Hook::Finished] = askForC; break;
    case When::OutgoingExit: a->on[Hook::Exit] = askForC; break;
    }
    d.replaceScene(c.firstIsFade ? static_cast<Scene*>(TransitionFade::create(0.6f, b)) : b);
    d.stepSeconds(2.0);

    auto* running = dynamic_cast<HookScene*>(d.getRunningScene());
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->counts, &counts[2]) << "c must be running";
    EXPECT_FALSE(d.isInTransition());
    EXPECT_TRUE(d.getEventDispatcher().isEnabled());
    const HookCounts& ha = counts[0];
    EXPECT_EQ((std::array{ha.enter, ha.finished, ha.exitStart, ha.exit, ha.cleanup}), (std::array{1, 1, 1, 1, 1}))
        << "a: enter, finished, exit-start, exit, clean-up";
    const HookCounts& hb = counts[1];
    EXPECT_EQ((std::array{hb.enter, hb.finished, hb.exitStart, hb.exit, hb.cleanup}),
              (std::array{c.b.enter, c.b.finished, c.b.exitStart, c.b.exit, c.b.cleanup}))
        << "b: enter, finished, exit-start, exit, clean-up";
    const HookCounts& hc = counts[2];
    EXPECT_EQ((std::array{hc.enter, hc.finished, hc.exitStart, hc.exit, hc.cleanup}), (std::array{1, 1, 0, 0, 0}))
        << "c: enter, finished, exit-start, exit, clean-up";
    // Only c and its child are left, with the child's one timer and one action.
    EXPECT_EQ(Node::liveCount(), nodesBefore + 2);
    EXPECT_EQ(d.getScheduler().timerCount(), 1u);
    EXPECT_EQ(d.getActionManager().actionCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneChange,
    ::testing::Values(
        SceneChangeCase{"plainInFadeFirstHalf", true, When::FadeFirstHalf, Ask::Plain, kEnteredNeverFinished},
        SceneChangeCase{"fadeInFadeFirstHalf", true, When::FadeFirstHalf, Ask::Fade, kEnteredNeverFinished},
        SceneChangeCase{"plainInFadeSecondHalf", true, When::FadeSecondHalf, Ask::Plain, kEnteredNeverFinished},
        SceneChangeCase{"fadeInFadeSecondHalf", true, When::FadeSecondHalf, Ask::Fade, kEnteredNeverFinished},
        SceneChangeCase{"plainInFadeOutgoingExitStart", true, When::OutgoingExitStart, Ask::Plain, kNeverEntered},
        SceneChangeCase{"fadeInFadeOutgoingExitStart", true, When::OutgoingExitStart, Ask::Fade, kNeverEntered},
        SceneChangeCase{"plainInFadeIncomingEnter", true, When::IncomingEnter, Ask::Plain, kEnteredNeverFinished},
        SceneChangeCase{"fadeInFadeIncomingEnter", true, When::IncomingEnter, Ask::Fade, kEnteredNeverFinished},
        SceneChangeCase{"plainInFadeIncomingFinished", true, When::IncomingFinished, Ask::Plain, kEnteredAndFinished},
        SceneChangeCase{"fadeInFadeIncomingFinished", true, When::IncomingFinished, Ask::Fade, kEnteredAndFinished},
        SceneChangeCase{"plainInFadeOutgoingExit", true, When::OutgoingExit, Ask::Plain, kEnteredNeverFinished},
        SceneChangeCase{"fadeInFadeOutgoingExit", true, When::OutgoingExit, Ask::Fade, kEnteredNeverFinished},
        SceneChangeCase{"plainInPlainOutgoingExitStart", false, When::OutgoingExitStart, Ask::Plain, kNeverEntered},
        SceneChangeCase{"fadeInPlainOutgoingExit", false, When::OutgoingExit, Ask::Fade, kNeverEntered},
        SceneChangeCase{"plainInPlainIncomingEnter", false, When::IncomingEnter, Ask::Plain, kEnteredNeverFinished},
        SceneChangeCase{"fadeInPlainIncomingFinished", false, When::IncomingFinished, Ask::Fade, kEnteredAndFinished}),
    [](const auto& row) { return std::string(row.param.name); });

class SceneRequestTest : public EngineTest {
protected:
    HookCounts b; // outlive the scenes, which the tear-down ends
    HookCounts c;
};

TEST_F(SceneRequestTest, TwoRequestsInOneFrameEnterOnlyTheLast)
{
    director().replaceScene(TransitionFade::create(0.3f, HookScene::make(b)));
    director().replaceScene(HookScene::make(c));
    director().stepFrame();
    EXPECT_EQ(b.enter, 0);
    EXPECT_EQ(c.enter, 1);
    EXPECT_EQ(c.finished, 1);
}

TEST_F(SceneRequestTest, ARequestMadeAsTheFadeEndsWinsOverTheFadesOwnHandOver)
{
    // b's action ends in the same frame as the fade (0.3 s): b is dropped for c.
    HookScene* incoming = HookScene::make(b);
    incoming->getChildren()[0]->runAction(Sequence::create(
        {DelayTime::create(0.3f), CallFunc::create([&] { director().replaceScene(HookScene::make(c)); })}));
    director().replaceScene(TransitionFade::create(0.3f, incoming));
    director().stepSeconds(1.0);
    EXPECT_EQ(b.finished, 0);
    EXPECT_EQ(b.cleanup, 1);
    EXPECT_EQ(c.enter, 1);
    EXPECT_EQ(c.finished, 1);
    EXPECT_TRUE(director().getEventDispatcher().isEnabled());
}

TEST_F(SceneRequestTest, InputIsBackAsSoonAsAPlainReplaceCutsAFadeShort)
{
    director().replaceScene(TransitionFade::create(0.6f, HookScene::make(b)));
    director().stepFrames(5);
    ASSERT_FALSE(director().getEventDispatcher().isEnabled());
    director().replaceScene(HookScene::make(c));
    director().stepFrame();
    EXPECT_TRUE(director().getEventDispatcher().isEnabled());
    int keys = 0;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode) { ++keys; };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, director().getRunningScene());
    director().getEventDispatcher().keyReleased(KeyCode::Back);
    EXPECT_EQ(keys, 1);
}

} // namespace
} // namespace zen::test
