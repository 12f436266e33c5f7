/*
 * Exercises the scene graph through its public calls: child order and tag lookup, transforms,
 * opacity, the life of removed nodes and the order of drawing. Most tests build a small tree under
 * the running scene, change it, and then either read the nodes back or step or draw through the
 * director. Where drawing matters, a renderer records the quads so that their order, alpha or
 * corners can be compared.
 */
#include "support/EngineTest.h"

#include "engine/action/Actions.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <cmath>
#include <vector>

namespace zen::test {
namespace {

class NodeTest : public EngineTest { };

TEST_F(NodeTest, ChildrenSortByZThenArrival)
{
    Node* parent = addNode();
    std::vector<Node*> made;
    // Each z appears twice, so the result shows both the sorting by z and the order of arrival
    // within one z.
    for (int z : {2, -1, 0, 2, -1, 0}) {
        Node* child = Node::create();
        parent->addChild(child, z);
        made.push_back(child);
    }
    std::vector<Node*> expected = {made[1], made[4], made[2], made[5], made[0], made[3]};
    EXPECT_EQ(parent->getChildren(), expected);
    made[1]->setLocalZOrder(-1); // re-setting a z makes it the latest arrival
    EXPECT_EQ(parent->getChildren()[1], made[1]);
}

TEST_F(NodeTest, RemovingChildrenKeepsTheOthersInOrder)
{
    Node* parent = addNode();
    std::vector<Node*> made;
    for (int i = 0; i < 6; ++i) {
        made.push_back(Node::create());
        parent->addChild(made.back());
    }
    Node* stranger = addNode();
    parent->removeChild(stranger); // not its child: nothing happens
    // Last, first and middle children are taken out in turn, the middle one by its own call, to
    // cover the different places a list can be closed up.
    parent->removeChild(made[5]);
    parent->removeChild(made[0]);
    made[3]->removeFromParent();
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{made[1], made[2], made[4]}));
    // The failed removal must not detach the stranger from its real parent.
    EXPECT_EQ(stranger->getParent(), scene());
    EXPECT_EQ(made[3]->getParent(), nullptr);
}

TEST_F(NodeTest, TagLookupFindsTheFirstMatchInOrder)
{
    Node* parent = addNode();
    Node* a = Node::create();
    Node* b = Node::create();
    // The child added first has the higher z, so a lookup going by arrival would wrongly give a.
    parent->addChild(a, 5, 22);
    parent->addChild(b, 1, 22);
    EXPECT_EQ(parent->getChildByTag(22), b);
    EXPECT_EQ(parent->getChildByTag(23), nullptr);
    // The invalid tag marks a node without a tag, so it is not something to search for.
    EXPECT_EQ(parent->getChildByTag(kInvalidTag), nullptr);
}

TEST_F(NodeTest, ChildrenAddedAfterAReorderStillSort)
{
    Node* parent = addNode();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 3);
    parent->addChild(b, 1);
    ASSERT_EQ(parent->getChildren(), (std::vector<Node*>{b, a}));
    a->setLocalZOrder(0); // the list is out of order until it is next read
    // At this point the list may still read b (1), a (0). Adding c must not rely on it being
    // sorted, or a would stay behind b.
    parent->addChild(c, 2);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{a, b, c}));
}

TEST_F(NodeTest, TagLookupFollowsRetaggingRemovalAndReordering)
{
    Node* parent = addNode();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* untagged = Node::create();
    parent->addChild(a, 1, 7);
    parent->addChild(b, 1, 7);
    parent->addChild(untagged, 0);
    EXPECT_EQ(parent->getChildByTag(7), a) << "the same z-order: the earlier arrival";
    // The value is unchanged, yet a now counts as arriving after b, so the first match for the
    // shared tag switches.
    a->setLocalZOrder(1);
    EXPECT_EQ(parent->getChildByTag(7), b) << "re-set z-order: a arrives anew";

    untagged->setTag(9);
    EXPECT_EQ(parent->getChildByTag(9), untagged);
    // With b retagged, a is the only child left with tag 7, and the lookup must return to it.
    b->setTag(8);
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByTag(8), b);
    a->setTag(kInvalidTag);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);

    parent->removeChild(b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    Node* other = addNode();
    // Setting the tag while b has no parent checks that the new parent picks up the tag b has on
    // being added.
    b->setTag(8); // no longer a child: the old parent does not see it
    other->addChild(b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(other->getChildByTag(8), b);
}

// One row of the transform table: local, given in the node's own space, and world must name the
// same point. Rotation is in degrees, clockwise when positive.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local;
    Vec2 world;
};

class NodeTransform : public EngineTest, public ::testing::WithParamInterface<TransformCase> { };

TEST_P(NodeTransform, MapsBothWays)
{
    const TransformCase& c = GetParam();
    Node* node = addNode();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    // The expected point is the position plus the local point, less anchor times size, scaled and
    // rotated. For anchorCentre that is (100, 100) + (0 - 20, 0 - 10) = (80, 90).
    Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.world.x, 1e-3f);
    EXPECT_NEAR(world.y, c.world.y, 1e-3f);
    // Starts from the table's world point, not the one just computed, so two errors that cancel
    // out would not pass.
    Vec2 back = node->convertToNodeSpace(c.world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3f);
    EXPECT_NEAR(back.y, c.local.y, 1e-3f);
}

// In the launcher row the size is zero, so the anchor shifts nothing. The local 50 scales to 40,
// and -30 degrees turns it upwards, giving about (134.64, 260).
INSTANTIATE_TEST_SUITE_P(
    Table, NodeTransform,
    ::testing::Values(TransformCase{"plain", {100, 240}, {0, 0}, {0, 0}, 1, 1, 0, {5, 0}, {105, 240}},
                      TransformCase{"anchorCentre", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {0, 0}, {80, 90}},
                      // Clockwise: +x turns towards -y.
                      TransformCase{"rotatedClockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {10, 0}, {0, -10}},
                      TransformCase{"launcher",
                                    {100, 240},
                                    {0.5f, 0.5f},
                                    {0, 0},
                                    0.8f,
                                    0.8f,
                                    -30,
                                    {50, 0},
                                    {100 + 40 * std::cos(kPi / 6), 240 + 40 * std::sin(kPi / 6)}},
                      TransformCase{"scaledUnevenly", {10, 10}, {0, 0}, {0, 0}, 2, 3, 0, {1, 1}, {12, 13}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NodeTest, NestedConversionGoesThroughEveryParent)
{
    Node* outer = addNode();
    outer->setPosition(100, 50);
    outer->setScale(2.0f);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(180);
    outer->addChild(inner);
    Vec2 world = inner->convertToWorldSpace({5, 0});
    // The half turn maps 5 to -5, the inner position makes it 5, the outer scale 10 and the outer
    // position 110.
    EXPECT_NEAR(world.x, 100 + 2 * (10 - 5), 1e-4f);
    EXPECT_NEAR(world.y, 50, 1e-4f);
}

TEST_F(NodeTest, LayersPlaceTheirCornerAtThePosition)
{
    Layer* layer = Layer::create();
    scene()->addChild(layer);
    layer->setPosition(0, -30);
    Vec2 corner = layer->convertToWorldSpace({0, 0});
    // Placed by its centre, an 800 x 480 layer would have this corner at (-400, -270).
    EXPECT_EQ(corner, (Vec2{0, -30}));
    EXPECT_EQ(layer->getContentSize(), (Size{800, 480}));
}

TEST_F(NodeTest, OpacityCascadesToChildren)
{
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 x 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsActionsForLater)
{
    // The reference keeps the node alive while it has no parent; without it the steps below could
    // free the node.
    RefPtr<Node> node = addNode();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    // Thirty frames are half of the one-second move, so the node stands at 30 of 60.
    director().stepFrames(30);
    node->removeFromParentAndCleanup(false);
    director().stepSeconds(1.0); // out of the scene: nothing moves
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    scene()->addChild(node.get());
    director().stepSeconds(1.0);
    // The move goes on from where it paused. Started afresh from 30, it would have ended at 90.
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(NodeTest, RemovingWithCleanupStopsTheWholeSubtree)
{
    RefPtr<Node> node = addNode();
    Node* child = Node::create();
    node->addChild(child);
    int fires = 0;
    // Both the timer and the action sit on the child, so they stop only if cleanup reaches below
    // the node being removed.
    child->schedule([&](float) { ++fires; }, 0.1f, "tick");
    child->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    node->removeFromParentAndCleanup(true);
    scene()->addChild(node.get());
    director().stepSeconds(1.0);
    // A surviving 0.1 s timer would have fired several times in this second.
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTest, RemovedNodeLivesUntilTheFrameEnds)
{
    std::size_t before = Node::liveCount();
    Node* node = addNode();
    node->removeFromParent();
    EXPECT_EQ(Node::liveCount(), before + 1); // still valid in this frame
    // The raw pointer may still be used here, but not after the next step.
    node->setPosition(1, 1);
    director().stepFrame();
    EXPECT_EQ(Node::liveCount(), before);
}

TEST_F(NodeTest, HooksRunWhenAddedToARunningTree)
{
    // Logs each hook after calling the base version, which must still run for the node to enter
    // and leave properly.
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        void onEnter() override
        {
            Node::onEnter();
            log->push_back("enter");
        }
        void onEnterTransitionDidFinish() override
        {
            Node::onEnterTransitionDidFinish();
            log->push_back("finished");
        }
        void onExit() override
        {
            Node::onExit();
            log->push_back("exit");
        }
        void cleanup() override
        {
            Node::cleanup();
            log->push_back("cleanup");
        }
    };
    std::vector<std::string> log;
    auto* probe = zen::create<Probe>();
    // Set before the node is added, because addChild() on a running scene calls the hooks at once
    // and they write through this pointer.
    probe->log = &log;
    scene()->addChild(probe);
    probe->removeFromParentAndCleanup(true);
    // No frame is stepped in between, so all four hooks ran inside the two calls, with exit coming
    // before cleanup.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "finished", "exit", "cleanup"}));
}

TEST_F(NodeTest, VisitDrawsInOrderAndSkipsHiddenNodes)
{
    struct Recorder : Renderer {
        std::vector<std::uint8_t> alphas;
        void drawQuad(const Quad& quad) override { alphas.push_back(quad.color.a); }
    } recorder;
    // The differing alphas serve as labels that tell the recorded quads apart.
    LayerColor* back = LayerColor::create({0, 0, 0, 10});
    LayerColor* front = LayerColor::create({0, 0, 0, 30});
    LayerColor* hidden = LayerColor::create({0, 0, 0, 40});
    // Added out of z order, so drawing by arrival would give 30 before 10.
    scene()->addChild(front, 2);
    scene()->addChild(back, -1);
    scene()->addChild(hidden, 3);
    hidden->setVisible(false);
    LayerColor* child = LayerColor::create({0, 0, 0, 255});
    front->addChild(child);
    director().drawScene(recorder);
    // The child stands on the colour layer: the layer's alpha is its own colour's.
    EXPECT_EQ(recorder.alphas, (std::vector<std::uint8_t>{10, 30, 255}));
}

// A dimming layer under a dialog: the layer is translucent, the board on it is not,
// and an opacity from above the layer still reaches both.
TEST_F(NodeTest, AColourLayersAlphaDimsOnlyItself)
{
    struct Recorder : Renderer {
        std::vector<std::uint8_t> alphas;
        void drawQuad(const Quad& quad) override { alphas.push_back(quad.color.a); }
    } recorder;
    Node* holder = Node::create();
    LayerColor* dim = LayerColor::create({0, 0, 0, 140});
    Sprite* board = Sprite::create();
    board->setTexture(Texture2D::create("board", 8, 8));
    Sprite* button = Sprite::create();
    button->setTexture(Texture2D::create("button", 4, 4));
    scene()->addChild(holder);
    holder->addChild(dim);
    dim->addChild(board);
    board->addChild(button);
    director().drawScene(recorder);
    EXPECT_EQ(recorder.alphas, (std::vector<std::uint8_t>{140, 255, 255}));
    EXPECT_EQ(button->getDisplayedOpacity(), 255);

    // The recorder only appends, so the first drawing has to be cleared away.
    recorder.alphas.clear();
    holder->setOpacity(102);
    director().drawScene(recorder);
    // The holder's 102 scales the layer's own alpha to 140 x 102 / 255 = 56. The board and button
    // get 255 x 102 / 255 = 102, without the layer's 140 in the product.
    EXPECT_EQ(recorder.alphas, (std::vector<std::uint8_t>{56, 102, 102}));
    EXPECT_EQ(board->getDisplayedOpacity(), 102);
    EXPECT_EQ(button->getDisplayedOpacity(), 102);
}

TEST_F(NodeTest, SpriteQuadCoversItsContent)
{
    NullRenderer renderer;
    Sprite* sprite = Sprite::create();
    sprite->setTexture(Texture2D::create("t", 64, 32));
    sprite->setPosition(400, 240);
    scene()->addChild(sprite);
    director().drawScene(renderer);
    ASSERT_EQ(renderer.frameQuadCount(), 1u);
    const Quad& quad = renderer.lastQuad();
    Vec2 lowerLeft = quad.transform.apply({0, 0});
    Vec2 upperRight = quad.transform.apply({quad.size.width, quad.size.height});
    // The sprite is centred on (400, 240), so a 64 x 32 texture reaches 32 to each side and 16 up
    // and down.
    EXPECT_EQ(lowerLeft, (Vec2{368, 224}));
    EXPECT_EQ(upperRight, (Vec2{432, 256}));
}

TEST_F(NodeTest, EmptySpriteDrawsNothingAndHasNoSize)
{
    NullRenderer renderer;
    Sprite* sprite = Sprite::create();
    scene()->addChild(sprite);
    director().drawScene(renderer);
    // Without a texture the sprite is visited but hands no quad to the renderer.
    EXPECT_EQ(renderer.frameQuadCount(), 0u);
    EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));
}

} // namespace
} // namespace zen::test
