#include "support/EngineTest.h"

#include "engine/action/Actions.h"
#include "engine/action/ActionManager.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zen::test {
namespace {

// Never ends; tells the log whose action stepped, and runs a hook when given one.
class Probe : public Action {
public:
    static Probe* create(std::vector<int>& log, int id, std::function<void()> hook = {})
    {
        auto* probe = new Probe(log, id, std::move(hook));
        probe->autorelease();
        return probe;
    }
    void step(float) override
    {
        m_Log.push_back(m_Id);
        if (m_Hook) {
            m_Hook();
        }
    }
    bool isDone() const override { return false; }

private:
    Probe(std::vector<int>& log, int id, std::function<void()> hook)
        : m_Log(log)
        , m_Id(id)
        , m_Hook(std::move(hook))
    {
    }
    std::vector<int>& m_Log;
    int m_Id;
    std::function<void()> m_Hook;
};

class ActionManagerTest : public EngineTest {
protected:
    void makeNodes(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_Nodes.push_back(addNode());
        }
    }
    Node* node(int i) const { return m_Nodes[std::size_t(i)]; }
    // The ids of the actions stepped in one frame, in the order they stepped.
    std::vector<int> oneFrame()
    {
        m_Log.clear();
        director().stepFrame();
        return m_Log;
    }

    std::vector<int> m_Log;
    std::vector<Node*> m_Nodes;
};

// --- The order of the pass -----------------------------------------------------------------

// Operations between frames: "rN" node N runs a probe, "sN" stops all of node N's
// actions, "xN" removes node N with clean-up, "f" steps a frame.
struct OrderCase {
    const char* name;
    const char* operations;
    std::vector<int> expected;
};

class ActionPassOrder : public ActionManagerTest, public ::testing::WithParamInterface<OrderCase> { };

TEST_P(ActionPassOrder, FollowsTheFirstActionOfEachNode)
{
    makeNodes(8);
    std::string ops = GetParam().operations;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const char op = ops[i];
        if (op == 'f') {
            director().stepFrame();
            continue;
        }
        if (op == ' ') {
            continue;
        }
        const int n = ops[++i] - '0';
        if (op == 'r') {
            node(n)->runAction(Probe::create(m_Log, n));
        } else if (op == 's') {
            node(n)->stopAllActions();
        } else if (op == 'x') {
            node(n)->removeFromParentAndCleanup(true);
        }
    }
    EXPECT_EQ(oneFrame(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionPassOrder,
    ::testing::Values(OrderCase{"first_action_decides", "r2 r0 r1", {2, 0, 1}},
                      OrderCase{"second_action_keeps_the_place", "r0 r1 r0", {0, 0, 1}},
                      OrderCase{"stopped_node_rejoins_at_the_end", "r0 r1 r2 s0 r0", {1, 2, 0}},
                      OrderCase{"stopped_after_a_frame_rejoins_at_the_end", "r0 r1 r2 f s0 f r0", {1, 2, 0}},
                      OrderCase{"removed_nodes_leave_the_rest_in_order", "r0 r1 r2 r3 r4 r5 x1 x3", {0, 2, 4, 5}},
                      // Most slots freed: the list is compacted and the survivors renumbered;
                      // stopping and rerunning a survivor must still find its own slot.
                      OrderCase{"survivors_keep_their_slots_after_compaction",
                                "r0 r1 r2 r3 r4 r5 r6 r7 x0 x2 x3 x4 x6 r7 s1 r1 s5 x7 r5",
                                {1, 5}},
                      OrderCase{"removed_without_actions_changes_nothing", "r0 r1 x2 r3", {0, 1, 3}}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Call-backs during the pass ----------------------------------------------------------

TEST_F(ActionManagerTest, RemovingALaterNodeDuringThePassStopsIt)
{
    makeNodes(3);
    bool removed = false; // node 2 is gone after this frame: do not touch it again
    node(0)->runAction(Probe::create(m_Log, 0, [this, &removed] {
        if (!std::exchange(removed, true)) {
            node(2)->removeFromParentAndCleanup(true);
        }
    }));
    node(1)->runAction(Probe::create(m_Log, 1));
    node(2)->runAction(Probe::create(m_Log, 2));
    EXPECT_EQ(oneFrame(), (std::vector<int>{0, 1}));
    EXPECT_EQ(oneFrame(), (std::vector<int>{0, 1}));
    EXPECT_EQ(director().getActionManager().actionCount(), 2u);
}

TEST_F(ActionManagerTest, ActionsStartedDuringThePassOnANewNodeWaitForTheNextFrame)
{
    makeNodes(2);
    bool started = false;
    node(0)->runAction(Probe::create(m_Log, 0, [this, &started] {
        if (!started) {
            started = true;
            node(0)->removeFromParentAndCleanup(true);
            Node* fresh = addNode();
            fresh->runAction(Probe::create(m_Log, 9));
        }
    }));
    node(1)->runAction(Probe::create(m_Log, 1));
    EXPECT_EQ(oneFrame(), (std::vector<int>{0, 1}));
    EXPECT_EQ(oneFrame(), (std::vector<int>{1, 9}));
}

TEST_F(ActionManagerTest, NodeStoppingItsOwnActionsAndStartingAgainKeepsItsPlace)
{
    makeNodes(2);
    int rounds = 0;
    std::function<void()> restart = [&] {
        if (++rounds < 3) {
            node(0)->stopAllActions();
            node(0)->runAction(Probe::create(m_Log, 0, restart));
        }
    };
    node(0)->runAction(Probe::create(m_Log, 0, restart));
    node(1)->runAction(Probe::create(m_Log, 1));
    EXPECT_EQ(oneFrame(), (std::vector<int>{0, 1}));
    EXPECT_EQ(oneFrame(), (std::vector<int>{0, 1}));
    EXPECT_EQ(node(0)->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, NodeDestroyedDuringThePassIsForgotten)
{
    makeNodes(2);
    // Held only here, outside the tree: its last release destroys it mid-pass.
    Node* loose = Node::create();
    loose->retain();
    loose->runAction(Probe::create(m_Log, 7));
    std::size_t before = Node::liveCount();
    node(0)->runAction(Probe::create(m_Log, 0, [&loose] {
        if (loose) {
            std::exchange(loose, nullptr)->release();
        }
    }));
    node(1)->runAction(Probe::create(m_Log, 1));
    EXPECT_EQ(oneFrame(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Node::liveCount(), before - 1);
    EXPECT_EQ(director().getActionManager().actionCount(), 2u);
    node(1)->stopAllActions();
    node(1)->runAction(Probe::create(m_Log, 1));
    EXPECT_EQ(oneFrame(), (std::vector<int>{0, 1}));
}

TEST_F(ActionManagerTest, ActionsStoppedDuringThePassAreReleasedAfterIt)
{
    makeNodes(2);
    // The first node's probe stops every action of its node from inside its own step:
    // nothing is freed under the pass, and all of it is freed once the pass is over.
    node(0)->runAction(Probe::create(m_Log, 0, [this] { node(0)->stopAllActions(); }));
    node(0)->runAction(Probe::create(m_Log, 9));
    std::size_t duringPass = 0;
    node(1)->runAction(Probe::create(m_Log, 1, [&duringPass] { duringPass = Action::liveCount(); }));
    AutoreleasePool::instance().drain(); // the action manager holds the only references
    const std::size_t before = Action::liveCount();
    director().getActionManager().update(1.0f / 60);
    EXPECT_EQ(m_Log, (std::vector<int>{0, 1})) << "the stopped sibling does not step";
    EXPECT_EQ(duringPass, before) << "the stopped actions are still held";
    EXPECT_EQ(Action::liveCount(), before - 2) << "released once the pass is over";
    EXPECT_EQ(node(0)->getNumberOfRunningActions(), 0u);
}

// --- Tearing down ------------------------------------------------------------------------

TEST_F(ActionManagerTest, TearingDownABigLayerLeavesTheRestRunning)
{
    Node* layer = addNode();
    for (int i = 0; i < 500; ++i) {
        Node* child = Node::create();
        layer->addChild(child);
        child->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    }
    makeNodes(1);
    node(0)->runAction(Probe::create(m_Log, 0));
    std::size_t before = Node::liveCount();
    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(oneFrame(), (std::vector<int>{0}));
    EXPECT_EQ(Node::liveCount(), before - 501);
    EXPECT_EQ(director().getActionManager().actionCount(), 1u);
}

} // namespace
} // namespace zen::test
