// What the HUD shows at moments of a level: the level banner, the warning shake, the
// bonus counter flying to the score, and the play-over with its revive check.
#include "HudTestFixture.h"
#include "core/GameRandom.h"

#include "engine/render/Texture2D.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Each test builds a HUD through the fixture, triggers one show on it and steps simulated time to
// chosen moments, reading positions, scales, texts, sounds or host calls there. The elapsed times
// add up within a test, so a changed duration or an extra step shifts every later check. The shows
// also read and write the global manager, which some tests set between building the HUD and
// stepping. The level below is the common starting point: mode 2 with a knife limit and a plain
// fruit target; tests that need another mode or target change a copy.
constexpr HudLevel kKnifeLevel{2, 5, 0, 1, 6, 40, 10, 0};

// Calls of the operation, including the ones skipped because the host lacks it.
int AttemptsOf(const RecordingHost& host, const std::string& method)
{
    int attempts = 0;
    for (const RecordingHost::Call& call : host.calls()) {
        attempts += call.method == method ? 1 : 0;
    }
    return attempts;
}

// ---------------------------------------------------------------------------------
// Level banner
// ---------------------------------------------------------------------------------

struct BannerCase {
    const char* name;
    int level;
    zen::Vec2 leftFrom, leftTo, rightFrom, rightTo;
    // Seconds the pieces rest at their middle positions, between a 0.4 s slide in and a 0.4 s
    // slide out.
    double wait;
};

class BannerTest : public HudTest, public ::testing::WithParamInterface<BannerCase> { };

TEST_P(BannerTest, PiecesSlideInWaitAndLeave)
{
    const BannerCase& c = GetParam();
    PlayNumLayer* hud = buildHud({2, c.level, 1, 1, 6, 40, 10, 0});
    zen::Layer* content = hud->elements().ContentLayer;
    const std::size_t before = content->getChildrenCount();
    hud->StartGameShowLevel(0);
    // Stops here unless exactly two children were added, since the indexing below relies on the
    // pieces being the last two.
    ASSERT_EQ(content->getChildrenCount(), before + 2);
    const zen::Node* left = content->getChildren()[before];
    const zen::Node* right = content->getChildren()[before + 1];
    EXPECT_EQ(left->getPosition(), c.leftFrom);
    EXPECT_EQ(right->getPosition(), c.rightFrom);

    // Lands in the middle of the rest, away from both slides: for a wait of 1.2 that is 0.4 + 0.6
    // = 1.0 s after the start.
    stepSeconds(0.4 + c.wait / 2);
    EXPECT_EQ(left->getPosition(), c.leftTo);
    EXPECT_EQ(right->getPosition(), c.rightTo);

    // The other half of the rest, the slide out and one spare frame for the removal: 2.0 s and a
    // frame in all for a wait of 1.2. The two pointers must not be used after this step, because
    // the pieces are gone.
    stepSeconds(c.wait / 2 + 0.4 + 1.0 / 60);
    EXPECT_EQ(content->getChildrenCount(), before) << "both pieces remove themselves";
}

// Level 999 still gets the ordinary banner; 1000 is the first with the bonus positions and the
// longer rest.
const BannerCase kBanners[] = {
    {"Level", 7, {-60, 250}, {340, 250}, {860, 256}, {480, 256}, 1.2},
    {"LevelNineHundredNinetyNine", 999, {-60, 250}, {340, 250}, {860, 256}, {480, 256}, 1.2},
    {"LevelOneThousandIsABonusStage", 1000, {-60, 250}, {330, 250}, {860, 250}, {490, 250}, 1.5},
    {"Bonus", 1001, {-60, 250}, {330, 250}, {860, 250}, {490, 250}, 1.5},
};

INSTANTIATE_TEST_SUITE_P(Levels, BannerTest, ::testing::ValuesIn(kBanners),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(HudTest, LevelBannerNamesTheLevel)
{
    PlayNumLayer* hud = buildHud({2, 23, 1, 1, 6, 40, 10, 0});
    hud->StartGameShowLevel(0);
    // The number is the piece added last, so it is the final child; the cast gives null if that
    // child is not a label.
    const auto* number = dynamic_cast<const zen::Label*>(hud->elements().ContentLayer->getChildren().back());
    EXPECT_EQ(TextOf(number), "23");
}

// ---------------------------------------------------------------------------------
// Warning shake
// ---------------------------------------------------------------------------------

TEST_F(HudTest, OverlappingWarningsLeaveTheIconInPlace)
{
    PlayNumLayer* hud = buildHud(kKnifeLevel);
    zen::Sprite* icon = hud->elements().LimitIcon;
    ASSERT_NE(icon, nullptr);
    // Taken before any shake, as the place the icon must come back to.
    const zen::Vec2 home = icon->getPosition();
    // A fixed seed makes the shake repeatable, so the check that the icon is off its place at 0.5
    // s does not vary from run to run.
    SeedGameRand(7);
    hud->ShakeTheLimite();
    stepSeconds(0.5);
    EXPECT_NE(icon->getPosition(), home) << "the icon shakes";
    hud->ShakeTheLimite(); // a second knife left while the first warning still shakes
    // The second shake began with the icon displaced. Had it taken that spot as its resting place,
    // the icon would end there instead of at home.
    stepSeconds(1.1);
    EXPECT_EQ(icon->getPosition(), home);
}

TEST_F(HudTest, BombTargetAlsoThrobsTheFruitPicture)
{
    HudLevel level = kKnifeLevel;
    level.target = 2;
    PlayNumLayer* hud = buildHud(level);
    zen::Sprite* fruit = hud->elements().NeedFruitSprite;
    ASSERT_NE(fruit, nullptr);
    hud->ShakeTheLimite();
    // One throb lasts 0.8 s: from 0.6 up to 0.9 in 0.4 s, then back in another 0.4 s.
    stepSeconds(0.4);
    EXPECT_NEAR(fruit->getScale(), 0.9f, 1e-4f);
    stepSeconds(0.4);
    EXPECT_NEAR(fruit->getScale(), 0.6f, 1e-4f);
    // Two more throbs of 0.8 s, making 2.4 s for all three.
    stepSeconds(1.6);
    EXPECT_FLOAT_EQ(fruit->getScale(), 0.6f);
    EXPECT_EQ(fruit->getNumberOfRunningActions(), 0u) << "three throbs, then still";

    // A plain fruit target only shakes the icon.
    playLayer()->removeFromParentAndCleanup(true);
    PlayNumLayer* plain = buildHud(kKnifeLevel);
    plain->ShakeTheLimite();
    EXPECT_EQ(plain->elements().NeedFruitSprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(plain->elements().LimitIcon->getNumberOfRunningActions(), 1u);
}

// ---------------------------------------------------------------------------------
// Bonus score
// ---------------------------------------------------------------------------------

TEST_F(HudTest, BonusCounterFliesToTheScoreAndLeaves)
{
    PlayNumLayer* hud = buildHud({2, 1001, 1, 1, 6, 40, 10, 300});
    hud->SetCutPosition({400.0f, 200.0f});
    countCut(hud, 25);
    zen::Label* counter = hud->elements().CutNumLabel;
    ASSERT_NE(counter, nullptr);
    hud->CutNumCallScore();
    // Raised after the flight has begun: the label must show the total as it stands on arrival,
    // not as it was at the call.
    GameGlobalMgr::instance()->SetTotalScore(425); // the giant fruit's exit raised it
    stepSeconds(0.5);
    EXPECT_EQ(TextOf(hud->elements().ScoreLabel), "300");
    // At 0.8 s the counter has arrived: it is removed, its element pointer is cleared, and the
    // label goes from 300 to 425 with the sound.
    stepSeconds(0.3);
    EXPECT_EQ(hud->elements().CutNumLabel, nullptr);
    EXPECT_EQ(TextOf(hud->elements().ScoreLabel), "425");
    EXPECT_EQ(audio().effectsPlayed(), (std::vector<std::string>{"ZS_score_1.mp3"}));
    // The score label swells to double size by 1.1 s and is back to normal by 1.45 s.
    stepSeconds(0.3);
    EXPECT_NEAR(hud->elements().ScoreLabel->getScale(), 2.0f, 1e-4f);
    stepSeconds(0.35);
    EXPECT_FLOAT_EQ(hud->elements().ScoreLabel->getScale(), 1.0f);

    // Cuts in the stage's last seconds find no counter; nothing breaks.
    const std::string before = Snapshot(hud);
    // With the counter element now null, both calls have to leave the HUD's snapshot unchanged.
    countCut(hud, 26);
    hud->CutNumCallScore();
    stepSeconds(1.0);
    EXPECT_EQ(Snapshot(hud), before);
}

// ---------------------------------------------------------------------------------
// Play-over
// ---------------------------------------------------------------------------------

TEST_F(HudTest, PlayOverSilencesEffectsDropsTheBannerAndLocksPause)
{
    PlayNumLayer* hud = buildHud(kKnifeLevel);
    // Drops the requests recorded so far, so that the front one below is the first made by the
    // play-over.
    audio().clear();
    hud->PlayOverShow();
    // The level's effects stop before the result board's first sound.
    ASSERT_FALSE(audio().requests().empty());
    EXPECT_EQ(audio().requests().front().op, zen::RecordingAudio::Op::StopAllEffects);
    EXPECT_EQ(host().madeCalls(), (std::vector<std::string>{"GoogleRemoveBanner"}));
    EXPECT_FALSE(pauseMenu()->isEnabled());
}

struct RelifeCase {
    const char* name;
    int mode;
    bool flagBefore;
    std::optional<int> videoStatus; // nullopt: the host lacks the operation
    bool flagAfter;
    bool asked;
};

class RelifeTest : public HudTest, public ::testing::WithParamInterface<RelifeCase> { };

TEST_P(RelifeTest, ReviveStaysOfferedOnlyWithAVideo)
{
    const RelifeCase& c = GetParam();
    HudLevel level = kKnifeLevel;
    level.mode = c.mode;
    PlayNumLayer* hud = buildHud(level);
    // Has to be set before the play-over, which reads the flag to decide whether to ask the host
    // and may clear it.
    GameGlobalMgr::instance()->SetRelifeFlag(c.flagBefore);
    if (c.videoStatus) {
        host().setAnswer("GetVideoADStatus", *c.videoStatus);
    } else {
        host().removeOperation("GetVideoADStatus");
    }
    hud->PlayOverShow();
    EXPECT_EQ(GameGlobalMgr::instance()->GetRelifeFlag(), c.flagAfter);
    // Attempts are counted rather than made calls, so a host lacking the operation still counts as
    // asked once.
    EXPECT_EQ(AttemptsOf(host(), "GetVideoADStatus"), c.asked ? 1 : 0);
}

// Only an answer of 1 keeps the offer; 0 and 2 both withdraw it, while a missing operation leaves
// the flag as it was. The last row answers 0, which would clear the flag if mode 2 asked.
const RelifeCase kRelife[] = {
    {"ModeOneVideoReady", 1, true, 1, true, true},
    {"ModeOneVideoNotReady", 1, true, 0, false, true},
    {"ModeOneOddAnswer", 1, true, 2, false, true},
    {"ModeOneHostLacksOperation", 1, true, std::nullopt, true, true},
    {"ModeOneAlreadyRevived", 1, false, 1, false, false},
    {"LevelModeNeverAsks", 2, true, 0, true, false},
};

INSTANTIATE_TEST_SUITE_P(Hosts, RelifeTest, ::testing::ValuesIn(kRelife),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(HudTest, PlayOverOutsideAPlayLayerStillEnds)
{
    PlayNumLayer* hud = buildHud(kKnifeLevel);
    // Without this reference, removal from the parent could destroy the HUD before the call below.
    const zen::RefPtr<PlayNumLayer> kept(hud); // outlives its removal from the play layer
    hud->removeFromParentAndCleanup(true);
    hud->PlayOverShow();
    EXPECT_EQ(host().madeCalls(), (std::vector<std::string>{"GoogleRemoveBanner"}));
    // Detached from the play layer, the HUD does not reach the pause menu, which stays enabled,
    // but the banner is still removed.
    EXPECT_TRUE(pauseMenu()->isEnabled());
}

} // namespace
