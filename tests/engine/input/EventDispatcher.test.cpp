#include "support/EngineTest.h"

#include "engine/input/EventDispatcher.h"
#include "engine/node/Menu.h"

#include <string>
#include <vector>

namespace zen::test {
namespace {

class InputTest : public EngineTest {
protected:
    EventDispatcher& events() { return director().getEventDispatcher(); }

    // A listener on a new node at the given z that logs under a name.
    EventListenerTouchOneByOne* listen(const std::string& name, int z, bool claims, bool swallows, Node** owner = nullptr)
    {
        Node* node = Node::create();
        scene()->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*) { m_Log.push_back(name + ".began"); return claims; };
        listener->onTouchMoved = [this, name](Touch*) { m_Log.push_back(name + ".moved"); };
        listener->onTouchEnded = [this, name](Touch*) { m_Log.push_back(name + ".ended"); };
        events().addEventListenerWithSceneGraphPriority(listener, node);
        if (owner) {
            *owner = node;
        }
        return listener;
    }

    // View coordinates of a design point in the default 800 x 480 view.
    static Vec2 view(float x, float y) { return {x, 480 - y}; }

    void tap(float x, float y)
    {
        events().touchBegan(view(x, y));
        events().touchMoved(view(x, y));
        events().touchEnded(view(x, y));
    }

    std::vector<std::string> m_Log;
};

TEST_F(InputTest, TopmostClaimerGetsTheTouch)
{
    listen("below", 1, true, true);
    listen("above", 2, true, true);
    tap(100, 100);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"above.began", "above.moved", "above.ended"}));
}

TEST_F(InputTest, NonSwallowingClaimLetsTheNextListenerAskToo)
{
    listen("below", 1, true, true);
    listen("above", 2, true, false);
    tap(100, 100);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"above.began", "below.began", "above.moved", "below.moved",
                                               "above.ended", "below.ended"}));
}

TEST_F(InputTest, RefusedTouchFallsThrough)
{
    listen("below", 1, true, true);
    listen("above", 2, false, true);
    tap(100, 100);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"above.began", "below.began", "below.moved", "below.ended"}));
}

TEST_F(InputTest, DisabledListenerHearsNothing)
{
    listen("only", 1, true, true)->setEnabled(false);
    tap(100, 100);
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(InputTest, ListenersDieWithTheirNode)
{
    Node* owner = nullptr;
    listen("gone", 1, true, true, &owner);
    owner->removeFromParentAndCleanup(true);
    director().stepFrame();
    tap(100, 100);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(events().listenerCount(), 0u);
}

TEST_F(InputTest, ListenersRemovedByHandOrWithTheirNodeLeaveTheOthersListening)
{
    Node* first = nullptr;
    Node* second = nullptr;
    auto* firstListener = listen("first", 1, false, false, &first);
    listen("second", 2, false, false, &second);
    listen("third", 3, false, false);
    events().removeEventListener(firstListener); // by hand, then the node gets a new one
    auto* again = EventListenerTouchOneByOne::create();
    again->onTouchBegan = [this](Touch*) { m_Log.push_back("first.again"); return false; };
    events().addEventListenerWithSceneGraphPriority(again, first);
    second->removeFromParentAndCleanup(true);
    director().stepFrame();
    tap(100, 100);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"third.began", "first.again"}));
    first->removeFromParentAndCleanup(true);
    director().stepFrame();
    EXPECT_EQ(events().listenerCount(), 1u);
}

TEST_F(InputTest, HandlerRemovingItsNodeIsSafe)
{
    Node* owner = nullptr;
    auto* listener = listen("self", 1, true, true, &owner);
    listener->onTouchMoved = [&owner](Touch*) { owner->removeFromParentAndCleanup(true); };
    tap(100, 100);
    director().stepFrame();
    tap(100, 100);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"self.began"}));
}

TEST_F(InputTest, OnlyOneTouchAtATime)
{
    listen("only", 1, true, true);
    events().touchBegan(view(1, 1));
    events().touchBegan(view(2, 2)); // a second finger is ignored
    events().touchEnded(view(1, 1));
    EXPECT_EQ(m_Log, (std::vector<std::string>{"only.began", "only.ended"}));
}

struct FitCase {
    const char* name;
    Size frame;
    Vec2 viewPoint;
    Vec2 design;
};

class ExactFit : public EngineTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ExactFit, StretchesTheDesignAreaToTheView)
{
    const FitCase& c = GetParam();
    GLView* view = GLView::create("Zestora");
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::ExactFit);
    director().setOpenGLView(view);
    Touch touch(0, c.viewPoint);
    EXPECT_NEAR(touch.getLocation().x, c.design.x, 1e-3f);
    EXPECT_NEAR(touch.getLocation().y, c.design.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, ExactFit,
                         ::testing::Values(FitCase{"same", {800, 480}, {100, 0}, {100, 480}},
                                           FitCase{"double", {1600, 960}, {800, 480}, {400, 240}},
                                           FitCase{"tall", {800, 960}, {800, 960}, {800, 0}},
                                           FitCase{"phone", {2400, 1080}, {300, 1080}, {100, 0}}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Menus -----------------------------------------------------------------------------

class MenuTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Node* look = Node::create();
        look->setContentSize({120, 60});
        m_Item = MenuItemSprite::create(look, nullptr, nullptr, [this](Ref*) { ++m_Fired; });
        m_Item->setPosition(400, 240);
        m_Menu = Menu::create({m_Item});
        m_Menu->setPosition(0, 0);
        scene()->addChild(m_Menu, 1);
    }

    MenuItem* m_Item = nullptr;
    Menu* m_Menu = nullptr;
    int m_Fired = 0;
};

TEST_F(MenuTest, ItemFiresWhenTheTouchEndsInsideIt)
{
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
    tap(100, 100); // outside: not claimed
    EXPECT_EQ(m_Fired, 1);
}

TEST_F(MenuTest, TouchThatLeavesTheItemDoesNotFire)
{
    events().touchBegan(view(400, 240));
    events().touchMoved(view(700, 400));
    events().touchEnded(view(700, 400));
    EXPECT_EQ(m_Fired, 0);
}

TEST_F(MenuTest, ItemDisabledBeforeReleaseDoesNotFire)
{
    events().touchBegan(view(400, 240));
    m_Item->setEnabled(false);
    events().touchEnded(view(400, 240));
    EXPECT_EQ(m_Fired, 0);
}

TEST_F(MenuTest, DisabledOrHiddenMenuIgnoresTouches)
{
    m_Menu->setEnabled(false);
    tap(400, 240);
    m_Menu->setEnabled(true);
    m_Menu->setVisible(false);
    tap(400, 240);
    EXPECT_EQ(m_Fired, 0);
}

TEST_F(MenuTest, AnItemNotYetGrownInTakesNoTouchEvenOnItsPoint)
{
    // Result boards hold their buttons at scale 0 until the board's rows are shown.
    m_Item->setScale(0.0f);
    tap(400, 240);
    EXPECT_EQ(m_Fired, 0);
    m_Item->setScale(1.0f);
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
}

TEST_F(MenuTest, MenuSwallowsTheTouchesItClaims)
{
    listen("below", 0, true, true);
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
    EXPECT_TRUE(m_Log.empty());
    tap(50, 50);
    EXPECT_EQ(m_Log.front(), "below.began");
}

TEST_F(MenuTest, ItemRemovingItsMenuWhenFiredIsSafe)
{
    m_Item->setCallback([this](Ref*) { ++m_Fired; m_Menu->removeFromParentAndCleanup(true); });
    tap(400, 240);
    director().stepFrame();
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
}

// A menu that leaves the screen while an item is held (its scene replaced, the
// board it sits on removed) never hears that touch end.
TEST_F(MenuTest, MenuGoneWhileAnItemIsHeldLeavesNothingBehind)
{
    const std::size_t before = Node::liveCount();
    events().touchBegan(view(400, 240));
    m_Menu->removeFromParentAndCleanup(true);
    director().stepFrame();
    events().touchEnded(view(400, 240));
    director().stepFrame();
    EXPECT_EQ(Node::liveCount(), before - 3); // the menu, its item and the item's look
    EXPECT_EQ(m_Fired, 0);
}

TEST_F(MenuTest, MenuTakenOffWhileHeldHearsTouchesWhenBack)
{
    m_Menu->retain();
    events().touchBegan(view(400, 240));
    m_Menu->removeFromParentAndCleanup(true);
    events().touchEnded(view(400, 240));
    EXPECT_EQ(m_Fired, 0);
    scene()->addChild(m_Menu, 1);
    m_Menu->release();
    EXPECT_FALSE(m_Item->isSelected());
    tap(400, 240);
    EXPECT_EQ(m_Fired, 1);
}

TEST_F(MenuTest, PressedLookShowsWhileHeld)
{
    Node* normal = Node::create();
    normal->setContentSize({50, 50});
    Node* pressed = Node::create();
    auto* button = MenuItemSprite::create(normal, pressed, nullptr, nullptr);
    button->setPosition(100, 100);
    auto* menu = Menu::create({button});
    menu->setPosition(0, 0);
    scene()->addChild(menu, 5);
    events().touchBegan(view(100, 100));
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    events().touchEnded(view(100, 100));
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_TRUE(normal->isVisible());
}

// --- Keys ------------------------------------------------------------------------------

TEST_F(InputTest, KeyReleasedReachesLayersThatEnabledKeys)
{
    struct KeyLayer : Layer {
        std::vector<KeyCode> keys;
        void onKeyReleased(KeyCode key) override { keys.push_back(key); }
    };
    auto* layer = zen::create<KeyLayer>();
    scene()->addChild(layer);
    events().keyReleased(KeyCode::Back);
    layer->setKeyboardEnabled(true);
    events().keyReleased(KeyCode::Back);
    events().keyReleased(KeyCode::Menu);
    EXPECT_EQ(layer->keys, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Menu}));
}

// A board taken off with clean-up and shown again (kept by its owner meanwhile) must
// hear the Back key again once it asks for keys.
TEST_F(InputTest, LayerReaddedAfterCleanUpCanEnableKeysAgain)
{
    struct KeyLayer : Layer {
        int keys = 0;
        void onKeyReleased(KeyCode) override { ++keys; }
    };
    RefPtr<KeyLayer> layer = zen::create<KeyLayer>();
    scene()->addChild(layer.get());
    layer->setKeyboardEnabled(true);
    layer->removeFromParentAndCleanup(true);
    EXPECT_FALSE(layer->isKeyboardEnabled());
    director().stepFrame();
    scene()->addChild(layer.get());
    layer->setKeyboardEnabled(true);
    events().keyReleased(KeyCode::Back);
    EXPECT_EQ(layer->keys, 1);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    layer->setKeyboardEnabled(false);
    events().keyReleased(KeyCode::Back);
    EXPECT_EQ(layer->keys, 1);
}

} // namespace
} // namespace zen::test
