// A fixture around one play layer of the test's own class, started in a fresh game
// stage with its timers stopped, so that a test drives the rule under test by hand.
#pragma once

#include "PlayTestLayer.h"
#include "core/GameRandom.h"
#include "play/PlayRules.h"
#include "support/GameStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace play_test {

inline int Count(const std::vector<std::string>& sounds, const std::string& name)
{
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

class PlayLayerTest : public ::testing::Test {
protected:
    // A fruit-target level with a knife budget of 10 and a target of 20 in mode 2
    // (the level's own draws are overridden), or a mode-1 run; floor and pillar gone.
    void Start(int mode, int level = 5, unsigned seed = 1)
    {
        // One stage at a time: the old one must be gone before the next one starts.
        m_Layer = nullptr;
        m_Stage.reset();
        m_Stage = std::make_unique<GameStage>();
        SeedGameRand(seed);
        m_Layer = m_Stage->startPlayAs<PlayTestLayer>(mode, level);
        ASSERT_TRUE(m_Layer);
        m_Layer->unscheduleAllCallbacks();
        m_Layer->removeChildByTag(kTagFloor);
        m_Layer->removeChildByTag(kTagPillar);
        if (mode == 2 && !IsBonusStage(level)) {
            m_Layer->stateForTests().m_TargetType = TargetType::CutFruit;
            m_Layer->stateForTests().m_LimitType = LimitType::Knives;
            m_Layer->stateForTests().m_KnifeNum = 10;
            m_Layer->stateForTests().m_NeedCutTotal = 20;
        }
        m_Banners = host().countOf("GoogleRemoveBanner");
    }
    void SetUp() override { Start(2); }

    RecordingHost& host() { return m_Stage->host(); }
    std::vector<std::string> sounds() const { return m_Stage->sounds(); }
    // Play-overs since the start (each one takes the host banner away).
    int PlayOvers() { return host().countOf("GoogleRemoveBanner") - m_Banners; }
    zen::Sprite* Fruit(int kind, zen::Vec2 at, int size = 30)
    {
        return m_Layer->AddFruit(kind, at, [size](FruitData& d) { d.Size = size; });
    }

    std::unique_ptr<GameStage> m_Stage;
    PlayTestLayer* m_Layer = nullptr;
    int m_Banners = 0;
};

} // namespace play_test
