// The launcher: where its knife rests and slides, the front end a throw starts from,
// and the switches between the plain and the fire look.
#include "play/LeaderSprite.h"

#include "engine/node/ParticleSystem.h"
#include "engine/node/Scene.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/stage/Stage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr zen::Vec2 kLauncher{100.0f, 240.0f};

class LeaderSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zen::StageOptions options;
        options.searchPaths = {ZESTORA_CONTENT_DIR};
        // The order matters: the stage must exist and be running before the frames are loaded, and
        // the frames must be loaded before the launcher is created, because its knife is drawn
        // from them.
        m_Stage = std::make_unique<zen::Stage>(options);
        zen::Scene* scene = zen::Scene::create();
        m_Stage->boot(scene);
        ASSERT_TRUE(zen::SpriteFrameCache::instance().addSpriteFramesWithFile("FruitSource.plist"));
        m_Leader = LeaderSprite::create();
        ASSERT_TRUE(m_Leader);
        ASSERT_TRUE(m_Leader->GetKnifeSprite());
        m_Leader->setPosition(kLauncher);
        // With a scale other than 1, a front point that ignored the launcher's scale would be
        // found out.
        m_Leader->setScale(0.8f);
        scene->addChild(m_Leader, 1);
    }
    // The knife is looked up on every call because switching between the plain and the fire look
    // replaces the sprite; a stored pointer would go stale.
    zen::Sprite* knife() const { return m_Leader->GetKnifeSprite(); }
    int particles() const
    {
        int n = 0;
        for (const zen::Node* child : m_Leader->getChildren())
            n += dynamic_cast<const zen::ParticleSystem*>(child) != nullptr;
        return n;
    }

    std::unique_ptr<zen::Stage> m_Stage;
    // The scene holds the launcher once it is added, so this plain pointer is good only as long as
    // the stage lives.
    LeaderSprite* m_Leader = nullptr;
};

TEST_F(LeaderSpriteTest, TheKnifeRestsAtFiveSlidesByThePullAndResetsToZero)
{
    EXPECT_EQ(knife()->getPosition(), zen::Vec2(5, 0));
    m_Leader->SetKnifePos(0);
    EXPECT_EQ(knife()->getPosition(), zen::Vec2(5, 0));
    m_Leader->SetKnifePos(50);
    EXPECT_EQ(knife()->getPosition(), zen::Vec2(55, 0));
    // The reset puts the knife at 0, not at the resting place of 5, so it is not the same as
    // SetKnifePos(0).
    m_Leader->ResetKnifePos();
    EXPECT_EQ(knife()->getPosition(), zen::Vec2(0, 0));
}

TEST_F(LeaderSpriteTest, TheFrontEndFollowsTurnAndPullButNotTheKnifesSpin)
{
    const float halfWidth = knife()->getContentSize().width / 2;
    ASSERT_GT(halfWidth, 0.0f);
    // The spin is started on purpose: the front point must come out the same whatever angle the
    // knife has reached.
    m_Leader->SetCutRotate();
    // The angles include a negative one and one past two full turns: 1070 is the same direction as
    // 350.
    for (float rotation : {-30.0f, 0.0f, 45.0f, 90.0f, 170.0f, 1070.0f}) {
        for (float pull : {0.0f, 25.0f, 40.0f}) {
            m_Leader->setRotation(rotation);
            m_Leader->SetKnifePos(pull);
            m_Stage->stepFrames(7); // the knife spins meanwhile
            const double phi = rotation * 3.14159265358979 / 180.0;
            // The front end lies 5 units, the pull and half a knife from the launcher's centre,
            // all shrunk by its scale. A pull of 25 gives 0.8 * (30 + half the width).
            const double reach = 0.8 * (pull + 5 + halfWidth);
            const zen::Vec2 front = m_Leader->GetCenterPoint();
            EXPECT_NEAR(front.x, kLauncher.x + reach * std::cos(phi), 1e-3) << rotation << ", " << pull;
            // Rotation runs clockwise while y points up, hence the minus: at 90 degrees the knife
            // points straight down and the front end lies below the launcher.
            EXPECT_NEAR(front.y, kLauncher.y - reach * std::sin(phi), 1e-3) << rotation << ", " << pull;
        }
    }
    // If the knife had not turned, the loop above would have shown nothing about the spin.
    EXPECT_NE(knife()->getRotation(), 0.0f) << "the spin ran";
    m_Leader->StopRotate();
    EXPECT_EQ(knife()->getRotation(), 0.0f);
    EXPECT_EQ(knife()->getNumberOfRunningActions(), 0u);
}

TEST_F(LeaderSpriteTest, SpinsStartedAgainWithoutAStopStayOne)
{
    // Every tap without a move starts the spin and never stops it.
    for (int tap = 0; tap < 50; ++tap) {
        m_Leader->SetCutRotate();
        m_Stage->stepFrames(1);
    }
    EXPECT_EQ(knife()->getNumberOfRunningActions(), 1u);
    // Starting again after a stop must work: whatever keeps repeated starts down to one spin must
    // not block the next real start.
    m_Leader->StopRotate();
    m_Leader->SetCutRotate();
    EXPECT_EQ(knife()->getNumberOfRunningActions(), 1u);
}

TEST_F(LeaderSpriteTest, TheFireLookReplacesTheKnifeOnceAndStandsStill)
{
    m_Leader->SetCutRotate();
    m_Leader->SetKinfeOnFire();
    zen::Sprite* fireKnife = knife();
    EXPECT_EQ(m_Leader->GetKnifeIsOnFire(), 1);
    EXPECT_EQ(fireKnife->getSpriteFrame(), zen::SpriteFrameCache::instance().getSpriteFrameByName("fireknife1.png"));
    // The spin ran on the plain knife that was replaced; the new sprite does not take it over and
    // stands still until SetCutRotate is called again.
    EXPECT_EQ(fireKnife->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(particles(), 1);

    m_Leader->SetCutRotate();
    // The spin was started again just before, so an unwanted second switch would show as a
    // different sprite, a stopped spin or a second flame.
    m_Leader->SetKinfeOnFire(); // again: nothing changes
    EXPECT_EQ(knife(), fireKnife);
    EXPECT_GT(fireKnife->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(particles(), 1);
    EXPECT_EQ(m_Leader->getChildrenCount(), 2u);
}

TEST_F(LeaderSpriteTest, ThePlainLookAlwaysMakesAFreshKnife)
{
    zen::Sprite* first = knife();
    // The launcher is not on fire here, yet the call still swaps the knife. Pointers to the old
    // one must be dropped after any such call.
    m_Leader->SetKinfeOverFire();
    EXPECT_NE(knife(), first);
    EXPECT_EQ(m_Leader->GetKnifeIsOnFire(), 0);
    EXPECT_EQ(particles(), 0);
    m_Leader->SetKinfeOnFire();
    m_Leader->SetKinfeOverFire();
    EXPECT_EQ(knife()->getSpriteFrame(), zen::SpriteFrameCache::instance().getSpriteFrameByName("feidao1.png"));
    EXPECT_EQ(particles(), 0);
    // The only child left is the new knife: the fire knife and its flame are both gone.
    EXPECT_EQ(m_Leader->getChildrenCount(), 1u);
    EXPECT_EQ(knife()->getPosition(), zen::Vec2(5, 0));
}

TEST_F(LeaderSpriteTest, SpecialSpriteHoldsTheFireKnifeWithTheSameGeometry)
{
    SpecialSprite* special = SpecialSprite::create();
    ASSERT_TRUE(special);
    special->setPosition(kLauncher);
    special->setScale(0.8f);
    m_Stage->scene()->addChild(special);
    special->SetKnifePos(20);
    m_Leader->SetKnifePos(20);
    // Both nodes have the same position, scale and pull, so their front points must agree exactly,
    // without a tolerance.
    EXPECT_EQ(special->GetCenterPoint(), m_Leader->GetCenterPoint());
    special->ResetKnifePos();
    // After the reset the knife sits at the origin of its parent, so its position in the scene is
    // the parent's own.
    EXPECT_EQ(special->GetKnifePos(), kLauncher);
}

} // namespace
