// The net, fire and giant fruits: what their cut starts, how long it lasts and what
// a second one during the effect does.
#include "play/LeaderSprite.h"
#include "play/PlayingGameLayer.h"

#include "PlayFixture.h"

#include "core/GameGlobalMgr.h"
#include "engine/action/Actions.h"
#include "engine/node/Armature.h"
#include "play/PlayTimers.h"

#include <gtest/gtest.h>

using namespace play_test;

namespace {

using SpecialTest = PlayLayerTest;

constexpr zen::Vec2 kMiddle{400.0f, 240.0f};

// The thirty-second move gives the fruit a running action for the net to pause, and outlasts the
// ten-second effect. It sinks one unit a second, so a fruit that is not held shows a changed
// position.
zen::Sprite* Drifting(PlayTestLayer& layer, int kind, zen::Vec2 at)
{
    zen::Sprite* fruit = layer.AddFruit(kind, at);
    fruit->runAction(zen::MoveBy::create(30.0f, {0.0f, -30.0f}));
    return fruit;
}

// The steps add up to a timeline counted from the first net: the catch between 0.9 and 1.1 s, the
// second net at 5.1 s, the release between 9.9 and 10.1 s, and the backdrop gone by 10.4 s.
TEST_F(SpecialTest, TheNetCatchesOrdinaryFruitsInTheMiddleForTenSeconds)
{
    zen::Sprite* inside = Drifting(*m_Layer, 3, {400, 240});
    // Level with the net but 350 to its right, which is beyond its reach.
    zen::Sprite* outside = Drifting(*m_Layer, 3, {750, 240});
    zen::Sprite* bomb = Drifting(*m_Layer, kKindBomb, {300, 240});
    m_Layer->CutNetFruitCall(kMiddle, nullptr);
    EXPECT_TRUE(m_Layer->getChildByTag(kTagNetBackdrop));
    EXPECT_EQ(Count(sounds(), "ZS_Net.mp3"), 1);

    m_Stage->stepSeconds(0.9);
    EXPECT_FALSE(inside->isPaused()) << "the first pass comes after a second";
    m_Stage->stepSeconds(0.2);
    EXPECT_TRUE(inside->isPaused());
    EXPECT_FALSE(outside->isPaused());
    EXPECT_FALSE(bomb->isPaused()) << "bombs are never caught";
    // Kept to show later that the caught fruit hangs still; left alone it would sink about four
    // units before the next look.
    const zen::Vec2 caught = inside->getPosition();

    m_Stage->stepSeconds(4.0);
    m_Layer->CutNetFruitCall(kMiddle, nullptr); // a second net at 5 s: a burst, no new effect
    EXPECT_EQ(Count(sounds(), "ZS_Net.mp3"), 2);
    EXPECT_EQ(inside->getPosition(), caught);

    m_Stage->stepSeconds(4.8); // 9.9 s after the first net
    EXPECT_TRUE(inside->isPaused());
    // Had the second net restarted the clock, the fruit would still be held here, until about 15
    // s.
    m_Stage->stepSeconds(0.2);
    EXPECT_FALSE(inside->isPaused()) << "released ten seconds after the first net";
    EXPECT_FALSE(m_Layer->isScheduled(PlayTimer::kNetFruitTick));
    m_Stage->stepSeconds(0.3);
    EXPECT_FALSE(m_Layer->getChildByTag(kTagNetBackdrop));
}

// The times count from the first cut: the launcher catches fire between 0.55 and 0.65 s, the
// second fruit is cut at 1.65 s and the third at 2.35 s. Neither of the later two extends the
// effect.
TEST_F(SpecialTest, FireFruitsGiveFireKnivesThenTheWallThenNothingMore)
{
    LeaderSprite* launcher = m_Layer->GetLeaderKnife();
    m_Layer->CutFireFruitCall(kMiddle, nullptr);
    zen::Node* backdrop = m_Layer->getChildByTag(kTagFireBackdrop);
    ASSERT_TRUE(backdrop);
    m_Stage->stepSeconds(0.55);
    EXPECT_EQ(launcher->GetKnifeIsOnFire(), 0) << "the flame is still flying";
    m_Stage->stepSeconds(0.1);
    EXPECT_EQ(launcher->GetKnifeIsOnFire(), 1);

    m_Stage->stepSeconds(1.0);
    m_Layer->CutFireFruitCall(kMiddle, nullptr);
    m_Stage->stepSeconds(0.7);
    EXPECT_TRUE(backdrop->getChildByTag(kTagFireWall)) << "the second fire fruit raises the wall";
    // The pointer is kept so that the third fruit can be shown to leave this same wall standing,
    // not to put up another.
    zen::Node* wall = backdrop->getChildByTag(kTagFireWall);

    m_Layer->CutFireFruitCall(kMiddle, nullptr);
    m_Stage->stepSeconds(0.7);
    EXPECT_EQ(backdrop->getChildByTag(kTagFireWall), wall);
    EXPECT_EQ(m_Layer->getChildByTag(kTagFireBackdrop), backdrop);

    // Ten seconds after the first cut the effect ends, wall and all.
    m_Stage->stepSeconds(10.0 - 3.05 - 0.1);
    // 3.05 s had passed before the last long step, so this is 9.9 s after the first cut; the next
    // step crosses the ten seconds.
    EXPECT_EQ(launcher->GetKnifeIsOnFire(), 1);
    m_Stage->stepSeconds(0.2);
    EXPECT_EQ(launcher->GetKnifeIsOnFire(), 0);
    // The backdrop outlives the fire for a moment, and is gone by 10.5 s.
    m_Stage->stepSeconds(0.4);
    EXPECT_FALSE(m_Layer->getChildByTag(kTagFireBackdrop));
}

TEST_F(SpecialTest, WhileTheLauncherIsOnFireItThrowsFireKnives)
{
    m_Layer->SetTouchEnabled(true);
    // A drag that ends where it began is enough to throw one knife.
    m_Stage->drag({300, 300}, {300, 300});
    ASSERT_EQ(m_Layer->state().m_FlyingKnives.size(), 1u);
    EXPECT_EQ(m_Layer->state().m_FlyingKnives.back().m_IsFire, 0);

    // Lit directly, without a fire fruit, so the launcher's state alone decides what the next
    // knife is.
    m_Layer->GetLeaderKnife()->SetKinfeOnFire();
    m_Stage->drag({300, 300}, {300, 300});
    ASSERT_EQ(m_Layer->state().m_FlyingKnives.size(), 2u);
    const FlyingKnife& fire = m_Layer->stateForTests().m_FlyingKnives.back();
    EXPECT_EQ(fire.m_IsFire, 1);
    EXPECT_TRUE(fire.m_Node->getChildByTag(kTagKnifeFire));
}

TEST_F(SpecialTest, TheGiantFruitBurstsOnlyWhenItIsFirst)
{
    Start(2, 1001);
    // The ordinary fruit is added first, so the giant is not the first entry of the map and the
    // call does nothing, not even the sound.
    Fruit(3, {300, 240});
    zen::RefPtr<zen::Sprite> giant = Fruit(kKindGiant, kMiddle, 90);
    m_Layer->TheBigFruitBowOut();
    EXPECT_EQ(Count(sounds(), "ZS_EndFruitBow.mp3"), 0);

    Start(2, 1001);
    giant = Fruit(kKindGiant, kMiddle, 90);
    // The cuts are added to the score when the giant goes: 100 + 17 gives the 117 checked below.
    m_Layer->stateForTests().m_CutCount = 17;
    GameGlobalMgr::instance()->SetTotalScore(100);
    // Scheduled by hand, so that there is a running check whose removal can be seen.
    m_Layer->ScheduleEvery(&PlayingGameLayer::FlyingCheckSchedule, PlayTimer::kFlyingCheckEvery,
                           PlayTimer::kFlyingCheck);
    m_Layer->TheBigFruitBowOut();
    EXPECT_EQ(Count(sounds(), "ZS_EndFruitBow.mp3"), 1);
    // The burst takes between 0.5 and 0.7 s; until then the giant stays in the map.
    m_Stage->stepSeconds(0.5);
    EXPECT_TRUE(m_Layer->state().m_FlyingFruits.contains(giant.get()));
    m_Stage->stepSeconds(0.2);
    EXPECT_FALSE(m_Layer->state().m_FlyingFruits.contains(giant.get()));
    // The reference held by giant keeps the sprite alive after the layer has let it go, so its
    // parent can still be asked for.
    EXPECT_EQ(giant->getParent(), nullptr);
    EXPECT_FALSE(m_Layer->isScheduled(PlayTimer::kFlyingCheck)) << "knives freeze";
    EXPECT_EQ(GameGlobalMgr::instance()->GetTotalScore(), 117);
    bool peach = false;
    for (const zen::Node* child : m_Layer->getChildren())
        peach = peach || dynamic_cast<const zen::Armature*>(child);
    EXPECT_TRUE(peach);
}

TEST_F(SpecialTest, TheDeflectionTextShowsExceptInADeflectBombsLevel)
{
    for (const TargetType target : {TargetType::CutFruit, TargetType::DeflectBombs}) {
        Start(2);
        m_Layer->stateForTests().m_TargetType = target;
        zen::Sprite* bomb = Fruit(kKindBomb, kMiddle);
        // The text is a new child of the layer, so the growth of the child count tells whether it
        // was shown. The sound plays for both targets.
        const std::size_t before = m_Layer->getChildrenCount();
        m_Layer->BombDeflectionCallFor(kMiddle, bomb, 5.0f, 5.0f);
        EXPECT_EQ(m_Layer->getChildrenCount() - before, target == TargetType::DeflectBombs ? 0u : 1u)
            << "target " << NumberOf(target);
        EXPECT_EQ(Count(sounds(), "ZS_Zhadan-deflect.mp3"), 1);
    }
}

} // namespace
