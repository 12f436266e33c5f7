// Holding a subtree: everything under the root stops and later goes on as if the hold
// had never been, shifted by its length; what was paused on its own stays paused.
#include "engine/node/SubtreePause.h"

#include "engine/action/Actions.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace zen::test {
namespace {

// A node that counts its every-frame updates, as emitters and armatures advance.
class Ticker : public Node {
public:
    static Ticker* create() { return zen::create<Ticker>(); }
    void onEnter() override
    {
        Node::onEnter();
        scheduleUpdate();
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

// root -> mover -> ticker, each with something running: a move on the root and on the
// mover, a 0.1 s timer on the mover, every-frame updates on the ticker.
struct Tree {
    Node* root = nullptr;
    Node* mover = nullptr;
    Ticker* ticker = nullptr;
    int fires = 0;

    explicit Tree(Node& parent)
    {
        root = Node::create();
        mover = Node::create();
        ticker = Ticker::create();
        parent.addChild(root);
        root->addChild(mover);
        mover->addChild(ticker);
        root->runAction(MoveBy::create(2.0f, {200.0f, 0.0f}));
        mover->runAction(Sequence::create({MoveBy::create(1.0f, {0.0f, 60.0f}), MoveBy::create(1.0f, {60.0f, 0.0f})}));
        mover->schedule([this](float) { ++fires; }, 0.1f, "tick");
    }
    std::string state() const
    {
        return std::to_string(root->getPositionX()) + " " + std::to_string(mover->getPositionX()) + "," +
            std::to_string(mover->getPositionY()) + " fires=" + std::to_string(fires) +
            " updates=" + std::to_string(ticker->updates);
    }
};

class SubtreePauseTest : public EngineTest { };

TEST_F(SubtreePauseTest, AHeldTreeGoesOnAsIfNeverHeldShiftedByTheHold)
{
    // Two like trees: one runs on, the other is held for 40 frames after 17. Frame for
    // frame, the held one must then show what the other showed 40 frames earlier.
    Tree plain(*scene());
    Tree held(*scene());
    std::vector<std::string> plainStates;
    const auto step = [&] {
        director().stepFrame();
        plainStates.push_back(plain.state());
    };
    for (int i = 0; i < 17; ++i)
        step();
    SubtreePause hold;
    hold.hold(*held.root);
    EXPECT_TRUE(hold.isHolding());
    const std::string atHold = held.state();
    for (int i = 0; i < 40; ++i)
        step();
    EXPECT_EQ(held.state(), atHold);
    hold.release();
    EXPECT_FALSE(hold.isHolding());
    for (int i = 0; i < 150; ++i) {
        step();
        ASSERT_EQ(held.state(), plainStates[plainStates.size() - 1 - 40]) << "frame " << plainStates.size();
    }
}

TEST_F(SubtreePauseTest, ANodePausedOnItsOwnStaysPausedAfterTheRelease)
{
    Tree tree(*scene());
    tree.mover->pause();
    SubtreePause hold;
    hold.hold(*tree.root);
    hold.release();
    EXPECT_TRUE(tree.mover->isPaused());
    EXPECT_FALSE(tree.root->isPaused());
    EXPECT_FALSE(tree.ticker->isPaused());
    // The same for a root that was paused before the hold.
    tree.mover->resume();
    tree.root->pause();
    hold.hold(*tree.root);
    hold.release();
    EXPECT_TRUE(tree.root->isPaused());
    EXPECT_FALSE(tree.mover->isPaused());
}

TEST_F(SubtreePauseTest, NodesAddedDuringTheHoldKeepRunning)
{
    Tree tree(*scene());
    SubtreePause hold;
    hold.hold(*tree.root);
    Ticker* board = Ticker::create();
    tree.root->addChild(board);
    director().stepFrames(10);
    EXPECT_EQ(board->updates, 10);
    EXPECT_EQ(tree.ticker->updates, 0);
    hold.release();
    EXPECT_FALSE(board->isPaused());
}

TEST_F(SubtreePauseTest, ANodeRemovedDuringTheHoldIsSafeToRelease)
{
    Tree tree(*scene());
    SubtreePause hold;
    hold.hold(*tree.root);
    tree.mover->removeFromParentAndCleanup(true);
    director().stepFrames(2); // the frame's pool lets go of the removed nodes
    hold.release(); // only the hold keeps them: the sanitizers watch this
    director().stepFrames(2);
    EXPECT_EQ(tree.root->getChildrenCount(), 0u);
}

TEST_F(SubtreePauseTest, HoldingAgainAddsWhatRunsNowAndOneReleaseEndsBoth)
{
    Tree tree(*scene());
    SubtreePause hold;
    hold.hold(*tree.root);
    Ticker* late = Ticker::create();
    tree.root->addChild(late);
    hold.hold(*tree.root);
    director().stepFrames(5);
    EXPECT_EQ(late->updates, 0);
    hold.release();
    director().stepFrames(5);
    EXPECT_EQ(late->updates, 5);
    EXPECT_EQ(tree.ticker->updates, 5);
}

} // namespace
} // namespace zen::test
