/*
 * Drives the event dispatcher with raw touches and key releases and checks which listeners hear
 * them, in what order, and when they stop hearing. Most touch tests hang listeners on new nodes
 * through one helper; the handlers write into a log kept by the fixture, and the test compares
 * that log with the expected sequence. A claim, a refusal, swallowing, removal and draw order all
 * show up as entries present, absent or moved. A table-driven part checks how a view point becomes
 * a design point when the view is stretched, and the last tests follow key releases into layers
 * that switch keys on and off.
 */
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
    EventListenerTouchOneByOne* listen(const std::string& name, int z, bool claims, bool swallows,
                                       Node** owner = nullptr, Node* parent = nullptr)
    {
        // The node goes into the tree before its listener is registered; without a parent argument
        // it becomes a direct child of the scene, so z is then compared among the scene's
        // children.
        Node* node = Node::create();
        (parent ? parent : scene())->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // Name and claims are captured by value because the handler runs after listen() has
        // returned.
        listener->onTouchBegan = [this, name, claims](Touch*) {
            m_Log.push_back(name + ".began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*) { m_Log.push_back(name + ".moved"); };
        listener->onTouchEnded = [this, name](Touch*) { m_Log.push_back(name + ".ended"); };
        events().addEventListenerWithSceneGraphPriority(listener, node);
        // Tests that later move or remove the node ask for it here; the rest need only the
        // listener.
        if (owner) {
            *owner = node;
        }
        return listener;
    }

    // View coordinates of a design point in the default 800 x 480 view.
    static Vec2 view(float x, float y) { return {x, 480 - y}; }

    void tap(float x, float y)
    {
        // The move is sent to the very point of the press: a claiming listener logs it all the
        // same, so a full tap leaves began, moved and ended, while a refusing one leaves began
        // alone.
        events().touchBegan(view(x, y));
        events().touchMoved(view(x, y));
        events().touchEnded(view(x, y));
    }

    std::vector<std::string> m_Log;
};

TEST_F(InputTest, TopmostClaimerGetsTheTouch)
{
    // Added first and willing to claim, yet it must not even log a began: the node of higher z
    // claims and swallows the touch before this one is asked.
    listen("below", 1, true, true);
    listen("above", 2, true, true);
    tap(100, 100);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"above.began", "above.moved", "above.ended"}));
}

// Who asks first follows the drawing of the whole tree, not the z-orders alone: a
// child of negative z is drawn before its parent, the rest after it, and a node's
// subtree stays between its siblings.
TEST_F(InputTest, ListenersAskInTheOrderTheTreeIsDrawn)
{
    // Nobody claims here, so the press runs through all seven listeners and the log shows the
    // whole asking order. The tree is drawn as sibling-below, child-behind, parent,
    // grandchild-behind, child-front, child-front-later, sibling-above, and the touch asks in the
    // reverse of that.
    Node* parent = nullptr;
    listen("sibling-below", 0, false, false);
    listen("parent", 1, false, false, &parent);
    listen("sibling-above", 2, false, false);
    listen("child-behind", -1, false, false, nullptr, parent);
    Node* front = nullptr;
    listen("child-front", 0, false, false, &front, parent);
    listen("child-front-later", 0, false, false, nullptr, parent);
    // Its z of -5 counts only inside child-front: it is drawn behind that node, but still in front
    // of parent and child-behind.
    listen("grandchild-behind", -5, false, false, nullptr, front);
    // A node with many children that take no touches does not change the order.
    for (int i = 0; i < 50; ++i)
        parent->addChild(Node::create(), i % 3 - 1);

    events().touchBegan(view(1, 1));
    EXPECT_EQ(m_Log,
              (std::vector<std::string>{"sibling-above.began", "child-front-later.began", "child-front.began",
                                        "grandchild-behind.began", "parent.began", "child-behind.began",
                                        "sibling-below.began"}));

    m_Log.clear();
    // The value is 0 already; setting it again still moves the node behind its equals in age, so
    // child-front is now drawn after child-front-later and asked before it, taking its own child
    // along.
    front->setLocalZOrder(0); // the latest arrival of its z-order now
    events().touchBegan(view(1, 1));
    EXPECT_EQ(m_Log[1], "child-front.began");
    EXPECT_EQ(m_Log[2], "grandchild-behind.began");
    EXPECT_EQ(m_Log[3], "child-front-later.began");
}

TEST_F(InputTest, ListenersOfOneNodeAskInTheOrderTheyWereAdded)
{
    Node* node = nullptr;
    listen("first", 0, false, false, &node);
    // These two log their bare name, without the ".began" that listen() adds. The captured pointer
    // is to a string literal, which lives as long as the program.
    for (const char* name : {"second", "third"}) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*) {
            m_Log.push_back(name);
            return false;
        };
        events().addEventListenerWithSceneGraphPriority(listener, node);
    }
    events().touchBegan(view(1, 1));
    EXPECT_EQ(m_Log, (std::vector<std::string>{"first.began", "second", "third"}));
}

TEST_F(InputTest, NonSwallowingClaimLetsTheNextListenerAskToo)
{
    listen("below", 1, true, true);
    // Claims without swallowing, so the listener below is asked as well. Both then own the touch,
    // and each later phase reaches them in the order in which they were asked.
    listen("above", 2, true, false);
    tap(100, 100);
    EXPECT_EQ(m_Log,
              (std::vector<std::string>{"above.began", "below.began", "above.moved", "below.moved", "above.ended",
                                        "below.ended"}));
}

TEST_F(InputTest, RefusedTouchFallsThrough)
{
    listen("below", 1, true, true);
    // Set to swallow but refusing the touch: swallowing takes effect only with a claim, so the one
    // below gets the whole tap.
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
    // The count is checked after a frame has run, so the test promises nothing about its value
    // straight after the removal.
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
    // The node stays in the tree, so it can take another listener. The new one ranks by the node's
    // z of 1 and is asked after third, whose z is 3.
    events().removeEventListener(firstListener); // by hand, then the node gets a new one
    auto* again = EventListenerTouchOneByOne::create();
    again->onTouchBegan = [this](Touch*) {
        m_Log.push_back("first.again");
        return false;
    };
    events().addEventListenerWithSceneGraphPriority(again, first);
    second->removeFromParentAndCleanup(true);
    director().stepFrame();
    tap(100, 100);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"third.began", "first.again"}));
    // Of the four listeners registered in this test only third's is left now.
    first->removeFromParentAndCleanup(true);
    director().stepFrame();
    EXPECT_EQ(events().listenerCount(), 1u);
}

TEST_F(InputTest, HandlerRemovingItsNodeIsSafe)
{
    Node* owner = nullptr;
    auto* listener = listen("self", 1, true, true, &owner);
    // Replaces the logging handler with one that takes away its own node in the middle of the
    // dispatch. The expected log ends at began: the rest of the first tap is not delivered, and
    // the second tap finds no listener, so the handler does not run again on the removed node.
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

// The view point has y growing downwards from the top, the design point has y growing upwards from
// the bottom, hence (100, 0) becoming (100, 480) at equal sizes.
struct FitCase {
    const char* name;
    Size frame;
    Vec2 viewPoint;
    Vec2 design;
};

class ExactFit : public EngineTest, public ::testing::WithParamInterface<FitCase> { };

TEST_P(ExactFit, StretchesTheDesignAreaToTheView)
{
    const FitCase& c = GetParam();
    GLView* view = GLView::create("Zestora");
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::ExactFit);
    // Touch is handed no view, so the scaling can come only from the one installed here
    // beforehand. Each axis has its own scale: for "phone" 2400 / 800 = 3 and 1080 / 480 = 2.25,
    // which takes (300, 1080) to x = 300 / 3 = 100 and y = 480 - 1080 / 2.25 = 0.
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

// --- Keys ------------------------------------------------------------------------------

TEST_F(InputTest, KeyReleasedReachesLayersThatEnabledKeys)
{
    struct KeyLayer : Layer {
        std::vector<KeyCode> keys;
        void onKeyReleased(KeyCode key) override { keys.push_back(key); }
    };
    auto* layer = zen::create<KeyLayer>();
    scene()->addChild(layer);
    // Released before the layer asked for keys: it must be lost, not kept for later, so Back
    // appears just once in the result.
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
    // The reference keeps the layer alive while it has no parent; the test goes on using it after
    // the removal.
    RefPtr<KeyLayer> layer = zen::create<KeyLayer>();
    scene()->addChild(layer.get());
    layer->setKeyboardEnabled(true);
    layer->removeFromParentAndCleanup(true);
    // Clean-up also switches the layer's own flag off. Were it left on, the flag would claim keys
    // that no longer arrive.
    EXPECT_FALSE(layer->isKeyboardEnabled());
    director().stepFrame();
    scene()->addChild(layer.get());
    layer->setKeyboardEnabled(true);
    events().keyReleased(KeyCode::Back);
    // Exactly one: enabling a second time must neither fail nor leave two registrations that both
    // report the key.
    EXPECT_EQ(layer->keys, 1);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    layer->setKeyboardEnabled(false);
    events().keyReleased(KeyCode::Back);
    EXPECT_EQ(layer->keys, 1);
}

} // namespace
} // namespace zen::test
