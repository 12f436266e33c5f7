// `--play --mode M [--level L]`: the global state it sets and the scene it gives.
#include "play/PlayStart.h"
#include "play/PlayingGameLayer.h"

#include "support/GameStage.h"

#include "core/GameGlobalMgr.h"
#include "play/PlayTimers.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayStart, RefusesModesOtherThanOneAndTwoAndLevelsBelowOne)
{
    GameStage stage;
    // Each pair has one fault only: the bad modes come with level 1 and the bad levels with mode
    // 2. A refusal therefore points to the value being tested.
    for (auto [mode, level] : {std::pair{0, 1}, std::pair{3, 1}, std::pair{-1, 1}, std::pair{2, 0}, std::pair{2, -4}})
        EXPECT_EQ(CreatePlayStartScene(mode, level), nullptr) << mode << " " << level;
}

TEST(PlayStart, StartsAFreshGameAtTheLevel)
{
    struct Case {
        int mode, level, stateLevel;
        bool bonus;
    };
    // Mode 1 has no levels, so the 7 asked for becomes level 1. Level 1002 is kept and starts as a
    // bonus stage.
    for (const Case c : {Case{2, 7, 7, false}, Case{1, 7, 1, false}, Case{2, 1002, 1002, true}}) {
        GameStage stage;
        GameGlobalMgr* global = GameGlobalMgr::instance();
        // Values unlike a new game's, so the 3 lives and the score of 0 below must come from the
        // start itself.
        global->SetModeLife(1);
        global->SetTotalScore(900);
        PlayingGameLayer* layer = stage.startPlay(c.mode, c.level);
        ASSERT_TRUE(layer);
        EXPECT_EQ(NumberOf(global->GetGameMode()), c.mode);
        EXPECT_EQ(global->GetCurrentLevel(), c.stateLevel);
        EXPECT_EQ(global->GetModeLife(), 3);
        EXPECT_EQ(global->GetTotalScore(), 0);
        EXPECT_EQ(NumberOf(layer->state().m_GameMode), c.mode);
        // Checked both ways: the bonus timer runs for the bonus stage and must not run for the
        // others.
        EXPECT_EQ(layer->isScheduled(PlayTimer::kBonusTimeStart), c.bonus);
    }
}

} // namespace
