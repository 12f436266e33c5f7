// The level result board through the stage, in simulated time: the rows, the title
// and level score by case, the buttons and what each writes, the fifth level's pulse
// and fireworks, the bonus stage's result, the touch blocker, one board per ending.
#include "BoardStage.h"
#include "support/LayoutFile.h"

#include <string>

#include "engine/director/Director.h"
#include "engine/node/ParticleSystem.h"
#include "menus/ModeChooseLayer.h"

namespace boards::test {
namespace {

// Hearts are expected at kYb - 120, so at y = 200.
constexpr float kYb = 320.0f;

using Sounds = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so each starts with its own data folder and
// stored records of 0.
class EndLevelTest : public BoardStage { };

// Times in the notes count from the moment endLevel brings in the board, and the steps add up. The
// level score is completion plus 5 for each combo: 80 + 3 * 5 = 95, and the total is 100 + 95 =
// 195.
TEST_F(EndLevelTest, WonLevelShowsItsRowsOneByOneThenItsButtons)
{
    EndLevelLayer* b = endLevel({.mode = 2, .level = 4, .success = true, .complete = 80, .combo = 3, .total = 100});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getLocalZOrder(), 4);
    // The board starts one height of 720 above its place and slides down to 0 within 0.65 s.
    EXPECT_FLOAT_EQ(b->getPositionY(), 720.0f);
    EXPECT_EQ(sounds(), (Sounds{"ZS_win.mp3", "ZS_slide.mp3"}));
    EXPECT_TRUE(has("ui_zi_gwc.png")) << "title";
    EXPECT_TRUE(has("ui_life_4.png")) << "lives";
    ASSERT_NE(item("ui_an5.png"), nullptr); // plain Next on level 4
    EXPECT_EQ(item("ui_an15.png"), nullptr);

    step(0.65);
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.0f);
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), 0);
    step(0.2); // 0.85 s
    ASSERT_EQ(host().countOf("GoogleShowInterstitial2"), 1);
    // The arguments are read from the last recorded call, so this holds only while nothing else
    // calls the host after the interstitial.
    EXPECT_EQ(host().calls().back().args, (std::vector<int>{1, 2, 0}));
    // At 0.85 s the first row is still to come. The rows then follow 0.4 s apart, so each step
    // below lands just after one of them.
    EXPECT_FALSE(has("ui_zi_1.png"));

    step(0.2); // 1.05 s
    EXPECT_TRUE(has("ui_zi_1.png")) << "completion caption";
    EXPECT_TRUE(has("text:80%")) << "completion";
    EXPECT_FALSE(has("ui_zi_2.png"));
    step(0.4);
    EXPECT_TRUE(has("text:3")) << "combo";
    step(0.4);
    EXPECT_TRUE(has("text:95")) << "level score";
    // Buttons exist from the start at scale 0 and grow after the last row. scaleOf gives -1 for a
    // missing button, so an exact 0 also proves that it is there.
    EXPECT_EQ(scaleOf("ui_an1.png"), 0.0f);
    step(0.4); // 2.25 s
    EXPECT_TRUE(has("ui_zi_4.png")) << "total caption";
    EXPECT_TRUE(has("text:195")) << "total";
    EXPECT_TRUE(zen::test::MatchesLayoutFile(b, "boards/layouts/result-board-won-level.layout"));
    // The record is written with the total row, before any button is pressed. A player who leaves
    // from here on keeps it.
    EXPECT_EQ(global()->GetModeRecordScore(GameMode::Levels), 195);
    step(0.35);
    EXPECT_FLOAT_EQ(scaleOf("ui_an1.png"), 0.7f);
    EXPECT_FLOAT_EQ(scaleOf("ui_an3.png"), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf("ui_an5.png"), 1.0f);
    // The whole list is compared, so an extra sound fails as well as a missing or misplaced one.
    // Each of the four rows has its own sound.
    EXPECT_EQ(
        sounds(),
        (Sounds{"ZS_win.mp3", "ZS_slide.mp3", "ZS_score_1.mp3", "ZS_score_2.mp3", "ZS_score_3.mp3", "ZS_score_4.mp3"}));
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 1);

    press("ui_an5.png");
    EXPECT_EQ(global()->GetTotalScore(), 195);
    EXPECT_EQ(global()->GetCurrentLevel(), 5);
    EXPECT_EQ(global()->GetModeLife(), 3);
    // Long enough for the scene change to finish, so the tag path now leads to the new play layer.
    step(0.7);
    auto* next = dynamic_cast<PlayingGameLayer*>(game().stage().findByTagPath({kTagPlayLayer}));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, static_cast<PlayingGameLayer*>(play()));
    EXPECT_EQ(next->state().m_CurLevel, 5);
    // Starting the next level must not upload the same record again.
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 1);
    // readBack destroys the stage, so it comes after every check on the host, the scene or the
    // running game.
    const Saved saved = readBack();
    EXPECT_EQ(saved.mode2Record, 195);
    EXPECT_EQ(saved.topLevel, 0); // only a run's end writes the highest level
    EXPECT_EQ(saved.mode1Record, 0);
}

// A total at the edge of int stays there: the board shows it, Next carries it on and
// the record keeps it, with no wrap to a negative number.
struct EdgeTotalCase {
    const char* name;
    int total;
    int shown;
};

class EdgeTotalTest : public EndLevelTest, public ::testing::WithParamInterface<EdgeTotalCase> { };

// Completion 100 and combo 3 give a level score of 115, which is added to each starting total.
TEST_P(EdgeTotalTest, SaturatesAtTheLargestInt)
{
    const EdgeTotalCase& c = GetParam();
    endLevel({.mode = 2, .level = 4, .success = true, .complete = 100, .combo = 3, .total = c.total});
    step(2.6);
    EXPECT_TRUE(has("text:" + std::to_string(c.shown)));
    press("ui_an5.png");
    EXPECT_EQ(global()->GetTotalScore(), c.shown);
    EXPECT_EQ(readBack().mode2Record, c.shown);
}

// 2147483647 - 115 + 115 lands exactly on the largest int. 2147483600 + 115 would pass it by 68,
// and the last row has no room at all, so both must stop at 2147483647.
INSTANTIATE_TEST_SUITE_P(Totals, EdgeTotalTest,
                         ::testing::Values(EdgeTotalCase{"JustFits", 2147483647 - 115, 2147483647},
                                           EdgeTotalCase{"WouldPassTheEnd", 2147483600, 2147483647},
                                           EdgeTotalCase{"AtTheEnd", 2147483647, 2147483647}),
                         [](const auto& row) { return std::string(row.param.name); });

// Every fifth level leads to a bonus stage, and its Next button has its own picture, a circle
// inside it and a pulse. The button stays disabled until the fireworks start.
TEST_F(EndLevelTest, WonFifthLevelPulsesNextAndLeadsToItsBonusStage)
{
    endLevel({.mode = 2, .level = 5, .success = true, .complete = 100, .combo = 2, .total = 300});
    zen::MenuItemSprite* next = item("ui_an15.png");
    ASSERT_NE(next, nullptr);
    const zen::Node* circle = nullptr;
    // The circle is a child of the button, and shown() skips menus, so it has to be looked for
    // here by its picture.
    for (const zen::Node* child : next->getChildren())
        if (ImageOf(child) == "circle.png")
            circle = child;
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->getPositionX(), next->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(circle->getPositionY(), next->getContentSize().height / 2 + 4.0f);
    step(0.75);
    // The opacity falls from 255 to 100 over 1.5 s. Halfway, at 0.75 s, it is 100 + 155 * 0.5 =
    // 177.5, and the margin of 3 allows for frame steps.
    EXPECT_NEAR(circle->getOpacity(), 100 + (255 - 100) * (1.0 - 0.75 / 1.5), 3.0);

    step(1.5); // 2.25 s: the total row
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(countOf("ParticleSystem"), 0);
    press("ui_an15.png"); // disabled: nothing
    EXPECT_EQ(global()->GetCurrentLevel(), 5);
    step(0.3); // 2.55 s: fireworks
    EXPECT_TRUE(next->isEnabled());
    // A particle system has no picture file, so the stage lists it under its type name. Here that
    // counts the three fireworks.
    EXPECT_EQ(countOf("ParticleSystem"), 3);
    EXPECT_EQ(sounds().back(), "ZS_Victory.mp3");
    step(3.3); // the pulse takes 3.6 s from the total row and rests at 1.1
    EXPECT_NEAR(next->getScale(), 1.1f, 1e-4f);

    press("ui_an15.png");
    // Level 5 leads to stage 1001. The bonus test below shows the way back, from 1001 to level 6.
    EXPECT_EQ(global()->GetCurrentLevel(), 1001);
    // The level score is 100 + 2 * 5 = 110.
    EXPECT_EQ(global()->GetTotalScore(), 300 + 110);
}

// A total of many levels stays right-aligned at its place and shrinks into the room
// left of it, clear of the "Total" caption; seven digits still fit at full size.
struct TotalFitCase {
    const char* name;
    int level;
    int total;
    float room; // the widest the total may be
    bool shrunk;
};

class TotalFitTest : public BoardStage, public ::testing::WithParamInterface<TotalFitCase> { };

TEST_P(TotalFitTest, TheTotalKeepsClearOfItsCaption)
{
    const TotalFitCase& c = GetParam();
    endLevel({.mode = 2, .level = c.level, .success = true, .complete = 100, .combo = 3, .total = c.total});
    step(2.6);
    std::optional<Shown> total;
    // The total is recognised by its text. "text:" is 5 characters, so a length of 12 means seven
    // digits or more, which rules out the other rows. Only the first three digits are compared
    // because the level score changes the last ones: 1234567 + 115 = 1234682 still begins with
    // 123.
    for (const Shown& s : shown())
        if (s.what.starts_with("text:") && s.what.size() >= 12 && s.node->getContentSize().width > 0 &&
            s.what.substr(5, 3) == std::to_string(c.total).substr(0, 3))
            total = s;
    ASSERT_TRUE(total.has_value());
    // The content size ignores the node's own scale, so the width on the board is the product of
    // the two.
    EXPECT_LE(total->node->getContentSize().width * total->scale, c.room + 0.01f);
    // Checked both ways: a total that fits must keep its full size, not just stay within the room.
    EXPECT_EQ(total->scale < 1.0f, c.shrunk);
}

INSTANTIATE_TEST_SUITE_P(Totals, TotalFitTest,
                         ::testing::Values(TotalFitCase{"SevenDigits", 4, 1234567, 160.0f, false},
                                           TotalFitCase{"TenDigits", 4, 1234567890, 160.0f, true},
                                           TotalFitCase{"TenDigitsOfABonusStage", 1001, 1234567890, 170.0f, true}),
                         [](const auto& row) { return std::string(row.param.name); });

struct BonusCase {
    const char* name;
    int lives;
    bool heartGiven;
    float heartX; // where the heart gained appears
    const char* picture; // the lives picture in the end
};

class BonusStageTest : public BoardStage, public ::testing::WithParamInterface<BonusCase> { };

TEST_P(BonusStageTest, ShowsTheTotalAndRankAndGivesAHeartBackWhenOneIsMissing)
{
    const BonusCase& c = GetParam();
    EndLevelLayer* b = endLevel(
        {.mode = 2, .level = 1001, .success = true, .complete = 0, .combo = 0, .lives = c.lives, .total = 420});
    // A bonus stage opens with the fail sound although its outcome is set to success.
    EXPECT_EQ(sounds(), (Sounds{"ZS_fail.mp3", "ZS_slide.mp3"}));
    EXPECT_TRUE(has("ui_bon.png"));
    zen::MenuItemSprite* replay = item("ui_an3.png");
    ASSERT_NE(replay, nullptr);
    EXPECT_FLOAT_EQ(replay->getPositionX(), -200.0f);
    ASSERT_NE(item("ui_an5.png"), nullptr); // a bonus stage leads to a normal level
    step(1.45);
    EXPECT_FALSE(has("ui_zi_4.png"));
    // A normal level has asked for its interstitial by 0.85 s. A bonus stage has still not asked
    // at 1.45 s.
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), 0);
    step(0.1); // 1.55 s
    EXPECT_TRUE(has("ui_zi_4.png")) << "total caption";
    EXPECT_TRUE(has("text:420")) << "total";
    EXPECT_TRUE(has("ui_bon_com.png")) << "result";
    EXPECT_TRUE(has("text:20%")) << "rank";
    // Completion and combo are both 0 here, so a combo or level score row shown by mistake would
    // read "0".
    EXPECT_FALSE(has("text:0")); // no level rows
    step(0.35);
    EXPECT_FLOAT_EQ(scaleOf("ui_an5.png"), 1.0f);
    // The total, the result and the rank, and the button to the next level, in place.
    EXPECT_TRUE(
        zen::test::MatchesLayoutFile(b, std::string("boards/layouts/result-board-bonus-") + c.name + ".layout"));

    step(0.85); // 2.75 s: the heart, if any
    // Three lives is the most a run holds, so a full row gets no heart and the count stays as it
    // was.
    if (!c.heartGiven) {
        EXPECT_FALSE(has("heart.png"));
        EXPECT_EQ(global()->GetModeLife(), c.lives);
        EXPECT_TRUE(has("ui_life_4.png"));
    } else {
        std::optional<Shown> heart = find("heart.png");
        ExpectAt(heart, c.heartX, kYb - 120.0f, "heart");
        EXPECT_NEAR(heart->scale, 4.0f, 0.5f);
        // The life is counted as soon as the heart appears, while the lives picture changes only
        // once the heart has gone.
        EXPECT_EQ(global()->GetModeLife(), c.lives + 1);
        EXPECT_EQ(sounds().back(), "ZS_score_4.mp3");
        step(0.45);
        EXPECT_FALSE(has("heart.png"));
        EXPECT_TRUE(has(c.picture));
        // The new lives picture must replace the old one, not lie on top of it. The picture's
        // number is the lives plus one, so ui_life_4.png stands for three.
        EXPECT_EQ(countOf("ui_life_1.png") + countOf("ui_life_2.png") + countOf("ui_life_3.png") +
                      countOf("ui_life_4.png"),
                  1);
        // A sprite without a picture file is listed as "Sprite", which is how the ring is found.
        EXPECT_EQ(countOf("Sprite"), 1); // the red ring spreading
        step(0.6);
        EXPECT_EQ(countOf("Sprite"), 0);
    }
    press("ui_an5.png");
    EXPECT_EQ(global()->GetCurrentLevel(), 6);
    // A bonus stage adds no level score on the board: the total of 420 is carried on unchanged.
    EXPECT_EQ(global()->GetTotalScore(), 420);
    EXPECT_EQ(global()->GetModeLife(), c.heartGiven ? c.lives + 1 : c.lives);
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 1);
    EXPECT_EQ(readBack().mode2Record, 420);
}

INSTANTIATE_TEST_SUITE_P(Lives, BonusStageTest,
                         ::testing::Values(BonusCase{"ThreeLives", 3, false, 0.0f, "ui_life_4.png"},
                                           BonusCase{"TwoLives", 2, true, 490.0f, "ui_life_4.png"},
                                           BonusCase{"OneLife", 1, true, 400.0f, "ui_life_3.png"}),
                         [](const auto& row) { return std::string(row.param.name); });

// Stage 1000, the bonus after the last generated level, is a bonus stage on the board
// as it is in play: the bonus result, a plain Next, and the levels begin again.
TEST_F(BoardStage, LastBonusAfterTheLastLevelEndsAsABonusStage)
{
    endLevel({.mode = 2, .level = 1000, .success = true, .complete = 0, .combo = 0, .lives = 3, .total = 420});
    EXPECT_TRUE(has("ui_bon.png"));
    EXPECT_EQ(item("ui_an15.png"), nullptr);
    ASSERT_NE(item("ui_an5.png"), nullptr);
    // Well past every row and animation, so the button has its full size when it is tapped.
    step(6.0);
    press("ui_an5.png");
    EXPECT_EQ(global()->GetCurrentLevel(), 1);
}

// The heart lost is the last one still full. Hearts stand 90 apart from x = 310, so with three
// lives it is at 310 + 2 * 90 = 490. The interstitial is left out when the last life goes.
struct LossCase {
    const char* name;
    int lives;
    const char* pictureAfter;
    float heartX;
    bool interstitial;
};

class LostLevelTest : public BoardStage, public ::testing::WithParamInterface<LossCase> { };

TEST_P(LostLevelTest, CostsALifeAtTheHeartBeingLost)
{
    const LossCase& c = GetParam();
    // Set before endLevel, because the play layer asks the host about the video while it is being
    // made.
    host().setAnswer("GetVideoADStatus", 0);
    endLevel({.mode = 2, .level = 7, .success = false, .complete = 40, .combo = 2, .lives = c.lives, .total = 250});
    EXPECT_EQ(sounds(), (Sounds{"ZS_fail.mp3", "ZS_slide.mp3"}));
    EXPECT_TRUE(has("ui_zi_gsb.png"));
    step(0.85);
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), c.interstitial ? 1 : 0);
    step(1.4); // 2.25 s: four rows, level score 0, no buttons yet
    EXPECT_TRUE(has("text:40%"));
    // A lost level scores 0 whatever its completion and combo, so the total below stays at 250.
    EXPECT_TRUE(has("text:0"));
    EXPECT_TRUE(has("text:250"));
    // At 2.65 s a won board already has its buttons. A lost one holds them back until the heart
    // has broken.
    step(0.4);
    EXPECT_EQ(scaleOf("ui_an1.png"), 0.0f);
    EXPECT_EQ(scaleOf("ui_an3.png"), 0.0f);
    EXPECT_EQ(global()->GetModeLife(), c.lives);

    step(0.2); // 2.85 s
    EXPECT_EQ(sounds().back(), "ZS_heartBreak.mp3");
    EXPECT_EQ(global()->GetModeLife(), c.lives - 1);
    // The breaking heart is a particle system, listed by its type name, and must sit on the heart
    // being lost.
    ExpectAt(find("ParticleSystem"), c.heartX, kYb - 120.0f, "breaking heart");
    EXPECT_TRUE(has(c.pictureAfter));
    EXPECT_EQ(countOf("ui_life_1.png") + countOf("ui_life_2.png") + countOf("ui_life_3.png") + countOf("ui_life_4.png"),
              1);
    zen::MenuItemSprite* next = item("ui_an5.png");
    ASSERT_NE(next, nullptr);
    // Next is made for a lost level too, but stays off the screen at x = -200, so the player can't
    // move on.
    EXPECT_FLOAT_EQ(next->getPositionX(), -200.0f);
    step(0.35);
    if (c.lives > 1) {
        EXPECT_FLOAT_EQ(scaleOf("ui_an1.png"), 0.7f);
        EXPECT_FLOAT_EQ(scaleOf("ui_an3.png"), 1.0f);
        press("ui_an3.png");
        // The same level again, with the lives left and the total kept.
        EXPECT_EQ(global()->GetCurrentLevel(), 7);
        EXPECT_EQ(global()->GetModeLife(), c.lives - 1);
        EXPECT_EQ(global()->GetTotalScore(), 250);
    } else {
        // With no lives left the level can't be replayed, so the button keeps its scale of 0.
        EXPECT_EQ(scaleOf("ui_an3.png"), 0.0f);
    }
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 1); // above the stored 0, even on a loss
    const Saved saved = readBack();
    EXPECT_EQ(saved.mode2Record, 250);
    EXPECT_EQ(saved.topLevel, 0);
}

INSTANTIATE_TEST_SUITE_P(Lives, LostLevelTest,
                         ::testing::Values(LossCase{"ThreeLives", 3, "ui_life_3.png", 490.0f, true},
                                           LossCase{"TwoLives", 2, "ui_life_2.png", 400.0f, true},
                                           LossCase{"LastLife", 1, "ui_life_1.png", 310.0f, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EndLevelTest, TotalEqualToTheRecordLeavesItAlone)
{
    // SetRecordScore takes no mode, so the mode is chosen first. The total then comes to 100 + 80
    // + 3 * 5 = 195, equal to the record, and only a higher total is uploaded.
    global()->SetGameMode(GameMode::Levels);
    global()->SetRecordScore(195);
    EndLevelLayer* b = endLevel({.mode = 2, .level = 4, .success = true, .complete = 80, .combo = 3, .total = 100});
    ASSERT_NE(b, nullptr);
    step(2.3);
    EXPECT_TRUE(has("text:195"));
    EXPECT_EQ(host().countOf("GoogleUploadLB"), 0);
}

TEST_F(EndLevelTest, MenuStartsANewRunAndTheBoardLeaves)
{
    // Lives, level, total and the relife flag all start different from what a new run sets, so
    // each check after the press proves a real reset.
    EndLevelLayer* b = endLevel({.mode = 2,
                                 .level = 3,
                                 .success = true,
                                 .complete = 100,
                                 .combo = 1,
                                 .lives = 2,
                                 .total = 90,
                                 .relife = false});
    // The reference keeps the board alive, so its position can still be read after the press
    // whatever the scene change does.
    zen::RefPtr<EndLevelLayer> kept(b); // looked at while its scene fades out
    step(2.6);
    press("ui_an1.png");
    EXPECT_EQ(sounds().back(), "ZS_subBtn.mp3");
    EXPECT_EQ(global()->GetModeLife(), 3);
    EXPECT_EQ(global()->GetCurrentLevel(), 1);
    EXPECT_EQ(global()->GetTotalScore(), 0);
    EXPECT_TRUE(global()->GetRelifeFlag());
    // The board leaves upward as the scene fades to the mode choice.
    step(0.15);
    EXPECT_GT(b->getPositionY(), 100.0f);
    // Let go before the fade ends, so that the test does not keep the board alive beyond its
    // scene.
    kept.reset();
    step(0.3);
    zen::Scene* scene = game().stage().scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ModeChooseLayer*>(scene->getChildren().front()), nullptr);
}

TEST_F(EndLevelTest, TouchesBelowTheBoardReachNothing)
{
    EndLevelLayer* b = endLevel({.mode = 2, .level = 2, .success = true, .combo = 0});
    ASSERT_NE(b, nullptr);
    // endLevel switched the layer's touches off. With them on again, only the board stands between
    // the touches and the play layer.
    play()->SetTouchEnabled(true); // even a play layer still listening hears nothing
    step(0.7);
    // Without the blocker this drag could throw a knife and the tap could open the pause board.
    // Both results are checked below.
    game().drag({120.0f, 240.0f}, {60.0f, 200.0f});
    game().stage().tap(35.0f, 44.0f); // the pause button
    step(0.5);
    EXPECT_TRUE(play()->state().m_FlyingKnives.empty());
    EXPECT_EQ(play()->getChildByTag(kTagFrontBoard), nullptr);
}

TEST_F(EndLevelTest, ASecondPlayOverBringsNoSecondBoard)
{
    EndLevelLayer* first = endLevel({.mode = 2, .level = 4, .success = false, .complete = 10, .lives = 3});
    step(1.2);
    const auto callsBefore = host().calls().size();
    // The play-over is called again while the first board is still showing its rows, before its
    // life is taken.
    game().hud()->PlayOverShow();
    step(2.0);
    EXPECT_EQ(board(), first);
    int boards = 0;
    // board() returns a single node for the tag and would hide a second board, so the play layer's
    // children are counted one by one.
    for (zen::Node* child : play()->getChildren())
        boards += dynamic_cast<EndLevelLayer*>(child) ? 1 : 0;
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(global()->GetModeLife(), 2); // one life taken, once
    // endLevel clears the host's calls just before the first play-over, so this count covers both.
    EXPECT_EQ(host().countOf("GoogleRemoveBanner"), 1);
    EXPECT_GE(host().calls().size(), callsBefore);
}

} // namespace
} // namespace boards::test
