// Lives and the revive through the stage: the mode 2 offer after the last life (once
// per run), the video polled until the host reports it watched, the replay with one
// life, the mode 1 offer and its continue in the same play scene, and the final item.
#include "BoardStage.h"

#include "core/host/HostBridge.h"
#include "support/LayoutFile.h"

namespace boards::test {
namespace {

using Sounds = std::vector<std::string>;

class ReviveTest : public BoardStage {
protected:
    // The last life lost on level 7 with a video ready: the offer is up at 5.45 s.
    EndLevelLayer* offerModeTwo()
    {
        host().setAnswer("GetVideoADStatus", 1);
        EndLevelLayer* b =
            endLevel({.mode = 2, .level = 7, .success = false, .complete = 20, .combo = 1, .lives = 1, .total = 480});
        step(5.45);
        return b;
    }
};

TEST_F(ReviveTest, ModeTwoOfferComesOnceTheBoardIsBack)
{
    host().setAnswer("GetVideoADStatus", 1);
    EndLevelLayer* b =
        endLevel({.mode = 2, .level = 7, .success = false, .complete = 20, .combo = 1, .lives = 1, .total = 480});
    step(2.85);
    EXPECT_EQ(host().countOf("GetVideoADStatus"), 1);
    EXPECT_TRUE(global()->GetRelifeFlag());
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), 0);
    step(1.2); // 4.05 s: flying out, the offer taken from the run
    EXPECT_FALSE(global()->GetRelifeFlag());
    step(0.4); // 4.45 s
    ExpectAt(find("ui_zi_csb2.png"), 400.0f, 580.0f - (580.0f - 410.0f) * (3.0f / 6.0f), "title on its way");
    EXPECT_FALSE(has("text:480"));
    EXPECT_TRUE(has("ui_life_1.png"));
    step(0.7); // 5.15 s
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.0f);
    EXPECT_EQ(item("ui_an9.png"), nullptr);
    clearSounds();
    step(0.3); // 5.45 s
    EXPECT_EQ(sounds(), (Sounds{"ZS_score_4.mp3"}));
    zen::MenuItemSprite* finalItem = item("ui_an7.png");
    zen::MenuItemSprite* video = item("ui_an9.png");
    ASSERT_NE(finalItem, nullptr);
    ASSERT_NE(video, nullptr);
    // The offer as it comes: the final item and the video button, the heart, the rank.
    EXPECT_TRUE(zen::test::MatchesLayoutFile(b, "boards/layouts/result-board-mode-two-offer.layout"));
    step(0.35);
    EXPECT_FLOAT_EQ(finalItem->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(video->getScale(), 1.0f);
    // Nothing times out while the offer waits.
    step(60.0);
    EXPECT_EQ(board(), b);
    EXPECT_NE(item("ui_an9.png"), nullptr);
    EXPECT_EQ(host().countOf("GetVideoADPlayStatus"), 0);
}

struct StatusCase {
    const char* name;
    int status;
};

class VideoStatusTest : public ReviveTest, public ::testing::WithParamInterface<StatusCase> { };

TEST_P(VideoStatusTest, WatchedVideoReplaysTheLevelWithOneLife)
{
    offerModeTwo();
    host().queueAnswers("GetVideoADPlayStatus", {0, 0, 7});
    host().setAnswer("GetVideoADPlayStatus", GetParam().status);
    press("ui_an9.png");
    press("ui_an9.png"); // asked twice, still one polling beat
    EXPECT_EQ(host().countOf("PlayVideoAD"), 2);
    step(1.55); // three polls: still waiting
    EXPECT_EQ(host().countOf("GetVideoADPlayStatus"), 3);
    EXPECT_EQ(global()->GetModeLife(), 0);
    step(0.5); // the fourth answers
    EXPECT_EQ(host().countOf("GetVideoADPlayStatus"), 4);
    EXPECT_EQ(global()->GetModeLife(), 1);
    EXPECT_EQ(global()->GetCurrentLevel(), 7);
    EXPECT_EQ(global()->GetTotalScore(), 480);
    EXPECT_FALSE(global()->GetRelifeFlag());
    EXPECT_EQ(sounds().back(), "ZS_subBtn.mp3");
    step(2.0);
    EXPECT_EQ(host().countOf("GetVideoADPlayStatus"), 4);
    auto* again = dynamic_cast<PlayingGameLayer*>(game().stage().findByTagPath({kTagPlayLayer}));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->state().m_CurLevel, 7);
    // The run goes on: its total was a record on the level board, no level is written.
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 1);
    const Saved saved = readBack();
    EXPECT_EQ(saved.mode2Record, 480);
    EXPECT_EQ(saved.topLevel, 0);
}

INSTANTIATE_TEST_SUITE_P(Statuses, VideoStatusTest,
                         ::testing::Values(StatusCase{"Watched", 1}, StatusCase{"NotCompleted", 2}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ReviveTest, PollingWaitsWhileTheHostCannotBeAsked)
{
    offerModeTwo();
    host().removeOperation("PlayVideoAD");
    host().removeOperation("GetVideoADPlayStatus");
    press("ui_an9.png");
    step(3.0);
    EXPECT_EQ(host().skippedCalls().size(), 7u); // the video, then six polls skipped
    EXPECT_EQ(global()->GetModeLife(), 0);
    host().restoreOperation("GetVideoADPlayStatus");
    host().setAnswer("GetVideoADPlayStatus", 1);
    step(0.5);
    EXPECT_EQ(global()->GetModeLife(), 1);
}

TEST_F(ReviveTest, RefusedOfferLeadsToTheFinalResults)
{
    offerModeTwo();
    press("ui_an9.png"); // asked for the video, then gave up anyway
    host().setAnswer("GetVideoADPlayStatus", 0);
    step(0.6);
    press("ui_an7.png");
    EXPECT_FALSE(item("ui_an7.png")->isEnabled());
    const int polls = host().countOf("GetVideoADPlayStatus");
    host().setAnswer("GetVideoADPlayStatus", 1); // a late "watched" revives nothing
    step(0.45);
    EXPECT_TRUE(has("ui_zi_fr.png"));
    EXPECT_FALSE(has("heart.png"));
    EXPECT_FALSE(has("ui-2.png"));
    EXPECT_EQ(item("ui_an9.png"), nullptr);
    step(1.85);
    EXPECT_TRUE(has("Complete_thebest.png"));
    EXPECT_EQ(host().countOf("GetVideoADPlayStatus"), polls);
    EXPECT_EQ(global()->GetModeLife(), 0);
    const Saved saved = readBack();
    EXPECT_EQ(saved.topLevel, 7);
    EXPECT_EQ(saved.mode2Record, 480);
}

// Where the host writes the relife flag during a run that has used its offer.
enum class HostWrite { Never, WhileOfferWaits, BetweenReviveAndLoss, BeforeSecondFlyOut, DuringResults };

struct SecondLossCase {
    const char* name;
    HostWrite write;
    bool secondOffer;
};

class SecondLossTest : public ReviveTest, public ::testing::WithParamInterface<SecondLossCase> { };

TEST_P(SecondLossTest, OfferIsMadeOncePerRunUnlessTheHostGivesItBack)
{
    const SecondLossCase& c = GetParam();
    offerModeTwo();
    if (c.write == HostWrite::WhileOfferWaits) {
        // The player then gives up: the results come, not the offer again.
        HostBridge::onGameCall(-1, 1);
        press("ui_an7.png");
        step(2.3);
        EXPECT_TRUE(has("Complete_thebest.png"));
        EXPECT_EQ(item("ui_an9.png"), nullptr);
        return;
    }
    host().setAnswer("GetVideoADPlayStatus", 1);
    press("ui_an9.png");
    step(0.55);
    step(0.4); // the replay's scene is in
    if (c.write == HostWrite::BetweenReviveAndLoss)
        HostBridge::onGameCall(-1, 1);
    endLevel({.mode = 2, .level = 7, .success = false, .lives = 1, .total = 480, .relife = std::nullopt});
    step(2.85);
    EXPECT_EQ(global()->GetModeLife(), 0);
    if (c.write == HostWrite::BeforeSecondFlyOut)
        HostBridge::onGameCall(-1, 1);
    step(2.6); // 5.45 s
    EXPECT_EQ(item("ui_an9.png") != nullptr, c.secondOffer);
    EXPECT_EQ(has("ui_zi_fr.png"), !c.secondOffer);
    if (c.write == HostWrite::DuringResults) {
        HostBridge::onGameCall(-1, 1);
        step(30.0);
        EXPECT_TRUE(has("Complete_thebest.png"));
        EXPECT_EQ(item("ui_an9.png"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(HostWrites, SecondLossTest,
                         ::testing::Values(SecondLossCase{"HostSilent", HostWrite::Never, false},
                                           SecondLossCase{"WhileOfferWaits", HostWrite::WhileOfferWaits, false},
                                           SecondLossCase{"DuringResults", HostWrite::DuringResults, false},
                                           // The host gave the revive back before the board read it.
                                           SecondLossCase{"BetweenReviveAndLoss", HostWrite::BetweenReviveAndLoss,
                                                          true},
                                           SecondLossCase{"BeforeSecondFlyOut", HostWrite::BeforeSecondFlyOut, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// The offer is used up, and the run is left for the mode choice: the next run's last
// life gets its offer again.
struct LeaveCase {
    const char* name;
    bool refuseFirst; // the final results are up when the Back key comes
};

class LeaveAfterOfferTest : public ReviveTest, public ::testing::WithParamInterface<LeaveCase> { };

TEST_P(LeaveAfterOfferTest, TheNextRunHasItsReviveAgain)
{
    offerModeTwo();
    ASSERT_FALSE(global()->GetRelifeFlag());
    if (GetParam().refuseFirst) {
        press("ui_an7.png");
        step(2.3);
    }
    game().stage().pressBack();
    step(1.0);
    EXPECT_TRUE(global()->GetRelifeFlag());
    endLevel({.mode = 2, .level = 3, .success = false, .lives = 1, .total = 90, .relife = std::nullopt});
    step(5.45);
    EXPECT_NE(item("ui_an9.png"), nullptr) << "the offer";
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveAfterOfferTest,
                         ::testing::Values(LeaveCase{"BackOnTheOffer", false}, LeaveCase{"BackOnTheResults", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Mode 1 ----------------------------------------------------------------------------

TEST_F(ReviveTest, ModeOneReviveContinuesTheSamePlayScene)
{
    host().setAnswer("GetVideoADStatus", 1);
    EndLevelLayer* b = endLevel({.mode = 1, .success = false, .total = 9000, .relife = true});
    EXPECT_EQ(host().countOf("GetVideoADStatus"), 1);
    EXPECT_TRUE(has("ui_zi_csb2.png"));
    zen::MenuItemSprite* finalItem = item("ui_an7.png");
    zen::MenuItemSprite* video = item("ui_an9.png");
    ASSERT_NE(finalItem, nullptr);
    ASSERT_NE(video, nullptr);
    step(1.45);
    EXPECT_EQ(video->getScale(), 0.0f);
    EXPECT_FALSE(has("Complete_total.png"));
    step(0.1); // 1.55 s: the offer, in place
    EXPECT_EQ(sounds().back(), "ZS_slide.mp3");
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.0f);
    EXPECT_TRUE(has("ui-2-2.png")) << "rank caption";
    EXPECT_TRUE(has("text:25%")) << "rank";
    EXPECT_TRUE(zen::test::MatchesLayoutFile(b, "boards/layouts/result-board-mode-one-offer.layout"));
    step(0.35);
    EXPECT_FLOAT_EQ(finalItem->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(video->getScale(), 1.0f);

    host().setAnswer("GetVideoADPlayStatus", 2);
    press("ui_an9.png");
    step(0.55); // answered: the board rises
    EXPECT_EQ(board(), b);
    EXPECT_TRUE(global()->GetRelifeFlag());
    step(0.35);
    EXPECT_EQ(board(), nullptr);
    EXPECT_FALSE(global()->GetRelifeFlag());
    EXPECT_FALSE(play()->state().IsGameOver());
    EXPECT_TRUE(play()->IsTouchEnabled());
    EXPECT_EQ(sounds().back(), "ZS_gameready.mp3");
    EXPECT_EQ(game().stage().findByTagPath({kTagPlayLayer}), play());
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 0); // the game goes on: no record yet

    // The next end of the game goes straight to the final results.
    host().clearCalls();
    play()->unscheduleAllCallbacks();
    game().hud()->PlayOverShow();
    EXPECT_EQ(host().countOf("GetVideoADStatus"), 0);
    EXPECT_TRUE(has("ui_zi_fr.png"));
    step(2.2);
    EXPECT_TRUE(has("Complete_thebest.png"));
    EXPECT_EQ(item("ui_an9.png"), nullptr);
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 1);
    EXPECT_EQ(readBack().mode1Record, 9000);
}

// However the flag stands when the player refuses (the host may clear it while the
// offer is up), the final results carry their own title.
class ModeOneRefusalTest : public ReviveTest, public ::testing::WithParamInterface<bool> { };

TEST_P(ModeOneRefusalTest, ShowsTheFinalResultsTitle)
{
    host().setAnswer("GetVideoADStatus", 1);
    endLevel({.mode = 1, .success = false, .total = 9000, .relife = true});
    step(1.9);
    ASSERT_TRUE(has("ui_zi_csb2.png"));
    if (GetParam())
        HostBridge::onGameCall(-1, 0);
    press("ui_an7.png");
    step(2.0);
    EXPECT_TRUE(has("Complete_thebest.png"));
    EXPECT_TRUE(has("ui_zi_fr.png"));
    EXPECT_FALSE(has("ui_zi_csb2.png"));
}

INSTANTIATE_TEST_SUITE_P(HostClears, ModeOneRefusalTest, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "FlagClearedMeanwhile" : "FlagKept"; });

TEST_F(ReviveTest, ModeOneRefusedOfferFliesToTheResults)
{
    host().setAnswer("GetVideoADStatus", 1);
    EndLevelLayer* b = endLevel({.mode = 1, .success = false, .total = 9000, .relife = true});
    step(1.9);
    press("ui_an7.png");
    step(0.2);
    EXPECT_GT(b->getPositionY(), 0.0f);
    step(0.25); // swapped
    EXPECT_TRUE(has("ui_zi_fr.png"));
    EXPECT_FALSE(has("ui_zi_csb2.png"));
    EXPECT_FALSE(has("ui-2-2.png"));
    EXPECT_EQ(item("ui_an7.png"), nullptr);
    step(1.1);
    EXPECT_TRUE(has("Complete_thebest.png"));
    EXPECT_TRUE(has("text:9000"));
    step(0.4);
    press("ui_an3.png");
    EXPECT_TRUE(global()->GetRelifeFlag());
    EXPECT_EQ(global()->GetTotalScore(), 0);
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 1);
    const Saved saved = readBack();
    EXPECT_EQ(saved.mode1Record, 9000);
    EXPECT_EQ(saved.mode2Record, 0);
    EXPECT_EQ(saved.topLevel, 0);
}

} // namespace
} // namespace boards::test
