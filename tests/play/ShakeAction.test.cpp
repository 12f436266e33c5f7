// The shake: nothing at the start, full amplitude at the end, back exactly at the
// start when it stops, two draws per step with x first.
#include "play/ShakeAction.h"

#include "RandSeeds.h"
#include "core/GameRandom.h"
#include "support/EngineTest.h"

#include "engine/action/Actions.h"

#include <gtest/gtest.h>

using namespace play_test;

namespace {

// Away from the origin, so that a node put back at zero is not mistaken for one put back home.
constexpr zen::Vec2 kHome{100.0f, 50.0f};

class ShakeTest : public zen::test::EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, before addNode is used.
        EngineTest::SetUp();
        m_Node = addNode();
        m_Node->setPosition(kHome);
    }
    zen::Node* m_Node = nullptr;
};

TEST_F(ShakeTest, StaysWithinTheGrowingAmplitudeAndEndsWhereItStarted)
{
    SeedGameRand(11);
    m_Node->runAction(ShakeAction::create(1.0f, 20.0f));
    bool moved = false;
    // Stops one frame short of the full second. At frame 30, t is 0.5 and each axis may be at most
    // 10 points off; the 1e-3 covers float rounding.
    for (int frame = 1; frame <= 59; ++frame) {
        director().stepFrame();
        const float t = frame / 60.0f;
        const zen::Vec2 offset = m_Node->getPosition() - kHome;
        ASSERT_LE(std::fabs(offset.x), 20.0f * t + 1e-3f) << "frame " << frame;
        ASSERT_LE(std::fabs(offset.y), 20.0f * t + 1e-3f) << "frame " << frame;
        moved = moved || !offset.isZero();
    }
    EXPECT_TRUE(moved);
    // One frame more than the second needs, so rounding in the summed time cannot leave the action
    // unfinished.
    director().stepFrames(2);
    EXPECT_EQ(m_Node->getPosition(), kHome);
    EXPECT_EQ(m_Node->getNumberOfRunningActions(), 0u);
}

TEST_F(ShakeTest, AStepAtZeroLeavesTheStartAndOneReachesTheFullStrength)
{
    ShakeAction* shake = ShakeAction::create(1.0f, 20.0f);
    shake->startWithTarget(m_Node);
    shake->update(0.0f);
    EXPECT_EQ(m_Node->getPosition(), kHome);

    // A low first draw and a high second: x goes left by most of the strength, y up.
    const int taken =
        DrawsTaken({Where([](int r) { return r < kGameRandMax / 20; }, "low", kGameRandMax / 40),
                    Where([](int r) { return r > kGameRandMax / 20 * 19; }, "high", kGameRandMax - kGameRandMax / 40)},
                   [&] { shake->update(1.0f); });
    EXPECT_EQ(taken, 2);
    const zen::Vec2 offset = m_Node->getPosition() - kHome;
    // If draws spread evenly over -20 to 20, these two land near -19 and 19. The lower end may be
    // reached, the upper may not.
    EXPECT_LT(offset.x, -17.0f);
    EXPECT_GE(offset.x, -20.0f);
    EXPECT_GT(offset.y, 17.0f);
    EXPECT_LT(offset.y, 20.0f);
    shake->stop();
    EXPECT_EQ(m_Node->getPosition(), kHome);
}

TEST_F(ShakeTest, WithStrengthZeroTheNodeNeverMoves)
{
    SeedGameRand(2);
    m_Node->runAction(ShakeAction::create(0.5f, 0.0f));
    // Forty frames outlast the half second, so the stop is covered too.
    for (int frame = 0; frame < 40; ++frame) {
        director().stepFrame();
        ASSERT_EQ(m_Node->getPosition(), kHome);
    }
}

TEST_F(ShakeTest, AMoveDuringTheShakeIsUndoneWhenItStops)
{
    SeedGameRand(3);
    ShakeAction* shake = ShakeAction::create(0.5f, 8.0f);
    shake->startWithTarget(m_Node);
    shake->update(0.4f);
    m_Node->setPosition(300.0f, 300.0f); // as another action would
    // The node must return to the position held at the start; taking back only the last offset
    // would leave it near (300, 300).
    shake->stop();
    EXPECT_EQ(m_Node->getPosition(), kHome);
}

} // namespace
