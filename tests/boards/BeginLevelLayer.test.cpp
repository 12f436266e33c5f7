// The level intro: when it comes, what it shows, the gift (chosen by its draws,
// opened once, the extra life given at once), the start at any moment leading to the
// target board only after the intro has gone, the gifts the level start applies, and
// the Back key while it is up.
#include "boards/BeginLevelLayer.h"

#include "BoardTestSupport.h"
#include "core/GameRandom.h"
#include "play/PlayTestLayer.h"
#include "play/RandSeeds.h"

#include "boards/TargetShowLayer.h"
#include "core/GameGlobalMgr.h"
#include "engine/node/Armature.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "hud/PlayNumLayer.h"
#include "support/SceneDumpLookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace board_test;
using play_test::Draw;
using play_test::DrawsTaken;
using play_test::Even;
using play_test::Mod;
using play_test::Odd;
using play_test::SeedWhere;

namespace {

// --- The gift choice ---------------------------------------------------------------------

struct GiftCase {
    const char* name;
    int targetType, limitType, level, lives;
    std::vector<Draw> draws;
    int gift;
};

class GiftChoice : public ::testing::TestWithParam<GiftCase> { };

TEST_P(GiftChoice, GivesTheGiftAndTakesExactlyThoseDraws)
{
    const GiftCase& c = GetParam();
    int gift = 0;
    const int taken = DrawsTaken(c.draws, [&] {
        gift = ChooseGiftType(TargetTypeOf(c.targetType), LimitTypeOf(c.limitType), c.level, c.lives);
    });
    EXPECT_EQ(taken, static_cast<int>(c.draws.size()));
    EXPECT_EQ(gift, c.gift);
}

const GiftCase kGiftCases[] = {
    // Bombs to knock away: fire fruits always, never the life.
    {"bombs_even_draw_fire", 2, 0, 12, 3, {Even()}, 4},
    {"bombs_odd_draw_net_and_fire", 2, 1, 12, 1, {Odd()}, 5},
    {"bombs_life_draw_with_one_life_still_fire", 2, 0, 12, 1, {Mod(10, 0)}, 4},
    // The life: a tenth of the draws, only below three lives.
    {"life_with_one_life", 1, 0, 10, 1, {Mod(10, 0)}, 6},
    {"life_with_two_lives", 0, 1, 4, 2, {Mod(10, 0)}, 6},
    {"no_life_with_three_lives_clear_level", 0, 0, 4, 3, {Mod(10, 0)}, 1},
    {"no_life_with_three_lives_fruit_level_draws_again", 1, 1, 10, 3, {Mod(10, 0), Mod(5, 1)}, 3},
    // Clearing the screen: the budget gift.
    {"clear_knife_budget", 0, 0, 7, 3, {Mod(10, 3)}, 1},
    {"clear_time_budget", 0, 1, 7, 2, {Mod(10, 3)}, 2},
    // Fruit target above level 5: budget, net, fire, net and fire (twice as likely).
    {"above_5_budget_knives", 1, 0, 6, 3, {Mod(10, 1), Mod(5, 0)}, 1},
    {"above_5_budget_seconds", 1, 1, 6, 2, {Mod(10, 1), Mod(5, 0)}, 2},
    {"above_5_net", 1, 0, 20, 3, {Mod(10, 1), Mod(5, 1)}, 3},
    {"above_5_fire", 1, 0, 20, 3, {Mod(10, 1), Mod(5, 2)}, 4},
    {"above_5_both_3", 1, 1, 999, 3, {Mod(10, 1), Mod(5, 3)}, 5},
    {"above_5_both_4", 1, 0, 6, 1, {Mod(10, 1), Mod(5, 4)}, 5},
    // Fruit target at levels 4 and 5: the net four times in five, else the budget.
    {"level_4_net", 1, 0, 4, 3, {Mod(10, 1), Mod(5, 3)}, 3},
    {"level_5_net", 1, 1, 5, 1, {Mod(10, 2), Mod(5, 1)}, 3},
    {"level_4_budget_knives", 1, 0, 4, 3, {Mod(10, 1), Mod(5, 0)}, 1},
    {"level_5_budget_seconds", 1, 1, 5, 3, {Mod(10, 1), Mod(5, 0)}, 2},
    // Fruit target below level 4 (the intro is not shown there): the budget gift.
    {"below_4_knives", 1, 0, 3, 3, {Mod(10, 5)}, 1},
    {"below_4_seconds", 1, 1, 1, 3, {Mod(10, 5)}, 2},
    {"below_4_life", 1, 1, 3, 2, {Mod(10, 0)}, 6},
};

INSTANTIATE_TEST_SUITE_P(BeginLevelLayer, GiftChoice, testing::ValuesIn(kGiftCases),
                         [](const testing::TestParamInfo<GiftCase>& row) { return std::string(row.param.name); });

// --- On the stage ------------------------------------------------------------------------------

BeginLevelLayer* Intro(GameStage& stage)
{
    return dynamic_cast<BeginLevelLayer*>(stage.stage().findByTagPath({kTagPlayLayer, kTagBoard}));
}

TargetShowLayer* TargetBoard(GameStage& stage)
{
    return dynamic_cast<TargetShowLayer*>(stage.stage().findByTagPath({kTagPlayLayer, kTagFrontBoard}));
}

const zen::MenuItem* StartButton(const BeginLevelLayer& intro)
{
    for (const zen::Node* child : intro.getChildren()) {
        if (auto* menu = dynamic_cast<const zen::Menu*>(child))
            return menu->getChildren().empty() ? nullptr : dynamic_cast<const zen::MenuItem*>(menu->getChildren()[0]);
    }
    return nullptr;
}

class IntroTest : public ::testing::Test {
protected:
    // A level with the gift video ready; level 4's first draw makes it a fruit target.
    PlayingGameLayer* Start(int level = 4, int lives = 3)
    {
        m_Stage.host().setAnswer("GetGiftADStatus", 1);
        SeedGameRand(*SeedWhere({Odd()}));
        PlayingGameLayer* layer = StartLevel(level, lives);
        return layer;
    }
    // The gift area tapped after GameRand() is seeded so that the gift's draws are these.
    void OpenGift(const std::vector<Draw>& draws)
    {
        BeginLevelLayer* intro = Intro(m_Stage);
        ASSERT_TRUE(intro && intro->GetGiftItem());
        SeedGameRand(*SeedWhere(draws));
        Tap(m_Stage, *intro->GetGiftItem());
    }
    int Made(const char* method) { return m_Stage.host().countOf(method); }

    GameStage m_Stage;
};

TEST(BeginLevelLayer, ComesOnlyForLevels4To999WhenTheGiftVideoIsReady)
{
    struct Case {
        const char* name;
        int level;
        int answer; // -1: the host lacks the operation
        bool shown;
    };
    const Case cases[] = {
        {"level 3", 3, 1, false},
        {"level 4", 4, 1, true},
        {"level 999", 999, 1, true},
        {"not ready", 5, 0, false},
        {"other answer", 5, 2, false},
        {"host lacks it", 5, -1, false},
        {"level 1000 is a bonus stage", 1000, 1, false},
        {"bonus stage", 1002, 1, false},
    };
    for (const Case& c : cases) {
        GameStage stage;
        if (c.answer < 0)
            stage.host().removeOperation("GetGiftADStatus");
        else
            stage.host().setAnswer("GetGiftADStatus", c.answer);
        SeedGameRand(3);
        ASSERT_TRUE(StartLevel(c.level, 3)) << c.name;
        EXPECT_EQ(Intro(stage) != nullptr, c.shown) << c.name;
        stage.stepSeconds(0.7);
        // Without the intro a level (not the bonus stage) goes straight to the target board.
        EXPECT_EQ(TargetBoard(stage) != nullptr, !c.shown && !IsBonusStage(c.level)) << c.name;
    }
}

TEST_F(IntroTest, ArrivesFromAboveIn0Point6SecondsShowingTheLevelAndTheLives)
{
    ASSERT_TRUE(Start(17, 2));
    BeginLevelLayer* intro = Intro(m_Stage);
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->getPosition(), zen::Vec2(0, 720));
    m_Stage.stepSeconds(0.3);
    EXPECT_NEAR(intro->getPositionY(), 360.0f, 720.0f * kFrame / 0.6f);
    m_Stage.stepSeconds(0.3 + kFrame);
    EXPECT_EQ(intro->getPosition(), zen::Vec2(0, 0));

    std::vector<std::string> files;
    CollectImageFiles(*intro, files);
    const std::vector<std::string> expected = {
        "ui_box_guankashow_frame.png", "ui_zi_gq.png",      "ui_life_3.png", "go1.png", "go2.png",
        "Gift_blankArea.png",          "Gift_blankArea.png"};
    EXPECT_EQ(files, expected);
    ASSERT_TRUE(intro->GetLevelLabel());
    EXPECT_EQ(intro->GetLevelLabel()->getString(), "17");
    ASSERT_TRUE(intro->GetGiftBox());
    EXPECT_TRUE(intro->GetGiftBox()->getAnimation()->isPlaying());
    EXPECT_EQ(Count(m_Stage.sounds(), "ZS_slide.mp3"), 1);
    EXPECT_FALSE(TargetBoard(m_Stage)) << "the target board waits for the start button";
    m_Stage.stepSeconds(10.0);
    EXPECT_FALSE(TargetBoard(m_Stage)) << "the intro has no timer of its own";
}

TEST_F(IntroTest, TwoTapsOnTheGiftGiveOneGift)
{
    ASSERT_TRUE(Start(10));
    m_Stage.stepSeconds(0.7);
    OpenGift({Mod(10, 1), Mod(5, 2)}); // fire fruits
    BeginLevelLayer* intro = Intro(m_Stage);
    ASSERT_TRUE(intro);
    OpenGift({Mod(10, 1), Mod(5, 1)}); // would be the net
    m_Stage.stepSeconds(0.5);

    EXPECT_EQ(GameGlobalMgr::instance()->GetGiftType(), 4);
    EXPECT_EQ(Made("PlayGiftAD"), 1);
    EXPECT_EQ(Count(m_Stage.sounds(), "Gift_Reward.mp3"), 1);
    EXPECT_EQ(ImagesNamed(*intro, "Gift_4.png").size(), 1u);
    EXPECT_TRUE(ImagesNamed(*intro, "Gift_3.png").empty());
    EXPECT_EQ(ImagesNamed(*intro, "Gift_light.png").size(), 1u);
    EXPECT_FALSE(intro->GetGiftBox()) << "the box faded and went";
    int prizes = 0;
    for (const zen::Node* child : intro->getChildren()) {
        auto* armature = dynamic_cast<const zen::Armature*>(child);
        prizes +=
            armature && armature->getArmatureName() == "PrizeFX" && armature->getPosition() == zen::Vec2(400, 260);
    }
    EXPECT_EQ(prizes, 1) << "the prize sparkle where the box was tapped";
    EXPECT_FALSE(intro->GetGiftItem()->isEnabled());
    EXPECT_EQ(GameGlobalMgr::instance()->GetModeLife(), 3);
}

TEST_F(IntroTest, TheGiftIsGivenWhenTheHostCannotShowItsAdvertisement)
{
    m_Stage.host().removeOperation("PlayGiftAD");
    ASSERT_TRUE(Start(10));
    m_Stage.stepSeconds(0.7);
    OpenGift({Mod(10, 1), Mod(5, 1)});
    EXPECT_EQ(GameGlobalMgr::instance()->GetGiftType(), 3);
    EXPECT_EQ(m_Stage.host().skippedCalls(), std::vector<std::string>{"PlayGiftAD"});
}

// The extra life: given at once, with the heart pulsing over the new life's slot; the
// next level is made with it.
TEST_F(IntroTest, TheExtraLifeCountsAtOnceAndTheNextLevelStartsWithIt)
{
    struct Case {
        int lives;
        zen::Vec2 heart;
    };
    for (const Case c : {Case{1, {397, 180}}, Case{2, {490, 180}}}) {
        GameStage stage;
        stage.host().setAnswer("GetGiftADStatus", 1);
        SeedGameRand(*SeedWhere({Odd()}));
        ASSERT_TRUE(StartLevel(4, c.lives));
        stage.stepSeconds(0.7);
        BeginLevelLayer* intro = Intro(stage);
        ASSERT_TRUE(intro);
        SeedGameRand(*SeedWhere({Mod(10, 0)}));
        Tap(stage, *intro->GetGiftItem());
        EXPECT_EQ(GameGlobalMgr::instance()->GetGiftType(), 6);
        EXPECT_EQ(GameGlobalMgr::instance()->GetModeLife(), c.lives + 1) << "at once, before the level starts";
        const auto hearts = ImagesNamed(*intro, "heart.png");
        ASSERT_EQ(hearts.size(), 1u);
        EXPECT_EQ(hearts[0]->getPosition(), c.heart);
        stage.stepSeconds(1.5);
        EXPECT_NEAR(hearts[0]->getOpacity(), 120, 3) << "pulsing";
        EXPECT_EQ(ImagesNamed(*intro, "ui_life_" + std::to_string(c.lives + 1) + ".png").size(), 1u)
            << "the lives picture stays as it was";

        // The next level (as the result board starts it) sees the new count.
        PlayTestLayer* next = StartLevel<PlayTestLayer>(4, GameGlobalMgr::instance()->GetModeLife());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->state().m_LifeNum, c.lives + 1);
        ASSERT_TRUE(Intro(stage));
        EXPECT_EQ(ImagesNamed(*Intro(stage), "ui_life_" + std::to_string(c.lives + 2) + ".png").size(), 1u);
    }
}

// The start button at different moments: the intro leaves through the top in 0.3 s,
// only then the target board comes, and 2.7 s later the level starts, once.
TEST(BeginLevelLayer, StartAtAnyMomentBringsTheTargetBoardOnlyAfterTheIntroLeft)
{
    struct Case {
        const char* name;
        double giftAt; // < 0: the gift stays closed
        double startAt; // when the start button is tapped
        bool twice; // tapped again 0.1 s later
    };
    const Case cases[] = {
        {"during the arrival", -1, 0.45, false},
        {"at rest", -1, 0.6, false},
        {"during the gift effects", 0.8, 0.85, false},
        {"long after the gift", 0.8, 7.0, false},
        {"tapped twice", -1, 1.0, true},
        {"gift tapped after start", -1, 1.0, false},
    };
    for (const Case& c : cases) {
        GameStage stage;
        stage.host().setAnswer("GetGiftADStatus", 1);
        SeedGameRand(*SeedWhere({Odd()}));
        PlayingGameLayer* layer = StartLevel(4, 3);
        ASSERT_TRUE(layer && Intro(stage)) << c.name;
        const zen::MenuItem* gift = Intro(stage)->GetGiftItem();
        const zen::MenuItem* start = StartButton(*Intro(stage));
        ASSERT_TRUE(gift && start) << c.name;

        int frame = 0;
        auto stepTo = [&](double t) {
            while (frame * kFrame < t - 1e-9) {
                stage.stepFrames(1);
                ++frame;
                EXPECT_FALSE(Intro(stage) && TargetBoard(stage)) << c.name << ": never both at " << frame * kFrame;
            }
        };
        if (c.giftAt >= 0) {
            stepTo(c.giftAt);
            Tap(stage, *gift);
        }
        stepTo(c.startAt);
        Tap(stage, *start);
        const double pressed = frame * kFrame;
        if (c.twice) {
            stepTo(c.startAt + 0.1);
            if (Intro(stage))
                Tap(stage, *start);
        }
        if (std::string(c.name) == "gift tapped after start") {
            stepTo(c.startAt + 0.05);
            Tap(stage, *gift);
            EXPECT_EQ(stage.host().countOf("PlayGiftAD"), 0) << c.name << ": the intro is on its way out";
        }

        double introGone = -1, boardCame = -1, levelStarted = -1;
        while (frame * kFrame < pressed + 6.0) {
            stepTo((frame + 1) * kFrame);
            const double t = frame * kFrame;
            if (introGone < 0 && !Intro(stage))
                introGone = t;
            if (boardCame < 0 && TargetBoard(stage))
                boardCame = t;
            if (levelStarted < 0 && Count(stage.sounds(), "ZS_gameready.mp3") > 0)
                levelStarted = t;
        }
        EXPECT_EQ(Count(stage.sounds(), "ZS_mainBtn.mp3"), 1) << c.name << ": one press counts";
        EXPECT_NEAR(introGone, pressed + 0.3, 1.5 * kFrame) << c.name;
        EXPECT_EQ(boardCame, introGone) << c.name << ": the target board comes as the intro goes";
        EXPECT_NEAR(levelStarted, boardCame + 2.7, 1.5 * kFrame) << c.name;
        EXPECT_EQ(Count(stage.sounds(), "ZS_gameready.mp3"), 1) << c.name << ": the level starts once";
        EXPECT_TRUE(layer->IsTouchEnabled()) << c.name;
    }
}

// The intro's way out as the scene dump shows it: the intro on tag 22, the target
// board on tag 102, never both, and the target board's arrival once the intro is gone.
TEST(BeginLevelLayer, TheSceneDumpShowsTheIntroLeaveBeforeTheTargetBoardComes)
{
    struct Moment {
        double at;
        const char* intro; // type on tag 22, "" for none
        double introY, near;
        const char* front; // type on tag 102
    };
    const Moment moments[] = {
        {0.3, "BeginLevelLayer", 360, 720 / 0.6 / 60, ""},
        {1.0, "BeginLevelLayer", 0, 0, ""}, // start pressed here
        {1.15, "BeginLevelLayer", 300, 600 / 0.3 / 60, ""},
        {1.35, "", 0, 0, "TargetShowLayer"},
        {1.35 + 2.8, "", 0, 0, ""},
    };
    GameStage stage;
    stage.host().setAnswer("GetGiftADStatus", 1);
    SeedGameRand(*SeedWhere({Odd()}));
    ASSERT_TRUE(StartLevel(8, 3));
    double now = 0;
    for (const Moment& m : moments) {
        stage.stepSeconds(m.at - now);
        now = m.at;
        const zen::test::DumpJson dump = zen::test::ParseDump(stage.dumpScene());
        const auto* intro = zen::test::DumpChildByTags(dump["scene"], {kTagPlayLayer, kTagBoard});
        const auto* front = zen::test::DumpChildByTags(dump["scene"], {kTagPlayLayer, kTagFrontBoard});
        EXPECT_EQ(intro ? (*intro)["type"].get<std::string>() : "", m.intro) << m.at;
        EXPECT_EQ(front ? (*front)["type"].get<std::string>() : "", m.front) << m.at;
        if (intro) {
            EXPECT_NEAR((*intro)["y"].get<double>(), m.introY, m.near + 0.01) << m.at;
        }
        if (m.at == 1.0 && Intro(stage))
            Tap(stage, *StartButton(*Intro(stage)));
    }
    EXPECT_EQ(Count(stage.sounds(), "ZS_gameready.mp3"), 1);
}

// What the play scene does with each gift when the level starts: more knives or more
// seconds at once; the special-fruit gifts stay with the layer for its producer.
TEST(BeginLevelLayer, TheLevelStartAppliesTheGift)
{
    struct Case {
        const char* name;
        int gift;
        bool timeBudget;
        int moreKnives, moreSeconds;
    };
    const Case cases[] = {
        {"no gift", 0, false, 0, 0},
        {"five knives", 1, false, 5, 0},
        {"ten seconds", 2, true, 0, 10},
        {"net fruits", 3, false, 0, 0},
        {"fire fruits", 4, true, 0, 0},
        {"net and fire", 5, false, 0, 0},
        {"the life is no start gift", 6, false, 0, 0},
    };
    for (const Case& c : cases) {
        GameStage stage;
        // Level 1: its first draw gives the budget (odd: time), then the pattern.
        SeedGameRand(*SeedWhere({c.timeBudget ? Odd() : Even(), Mod(3, 0)}));
        PlayTestLayer* layer = StartLevel<PlayTestLayer>(1, 3);
        ASSERT_TRUE(layer) << c.name;
        ASSERT_EQ(layer->state().m_LimitType, c.timeBudget ? LimitType::Time : LimitType::Knives) << c.name;
        const int knives = layer->state().m_KnifeNum;
        const int seconds = layer->state().m_TimeTotal;
        GameGlobalMgr::instance()->SetGiftType(c.gift); // as the intro would have
        stage.stepSeconds(0.6 + 2.7 + 0.1);
        ASSERT_EQ(Count(stage.sounds(), "ZS_gameready.mp3"), 1) << c.name;
        EXPECT_EQ(layer->state().m_GiftType, c.gift) << c.name;
        EXPECT_EQ(layer->state().m_KnifeNum, knives + c.moreKnives) << c.name;
        ASSERT_TRUE(stage.hud()) << c.name;
        if (c.timeBudget) {
            EXPECT_EQ(stage.hud()->IsTimeOver(), seconds + c.moreSeconds) << c.name;
        }
    }
}

// The Back key leaves for the mode choice while the intro is up (also on its way
// out), and only silences the sounds once the target board has taken over.
TEST(BeginLevelLayer, TheBackKeyLeavesTheLevelWhileTheIntroIsUp)
{
    struct Case {
        const char* name;
        double startAt; // < 0: start not pressed
        double backAt;
        bool leaves;
    };
    const Case cases[] = {
        {"intro arriving", -1, 0.3, true},
        {"intro at rest", -1, 2.0, true},
        {"intro leaving", 1.0, 1.15, true},
        {"target board up", 1.0, 2.0, false},
    };
    for (const Case& c : cases) {
        GameStage stage;
        stage.host().setAnswer("GetGiftADStatus", 1);
        SeedGameRand(*SeedWhere({Odd()}));
        ASSERT_TRUE(StartLevel(6, 2, 900)) << c.name;
        double now = 0;
        if (c.startAt >= 0) {
            stage.stepSeconds(c.startAt);
            now = c.startAt;
            Tap(stage, *StartButton(*Intro(stage)));
        }
        stage.stepSeconds(c.backAt - now);
        stage.stage().pressBack();
        GameGlobalMgr* global = GameGlobalMgr::instance();
        EXPECT_EQ(global->GetModeLife(), c.leaves ? 3 : 2) << c.name;
        EXPECT_EQ(global->GetCurrentLevel(), c.leaves ? 1 : 6) << c.name;
        EXPECT_EQ(global->GetTotalScore(), c.leaves ? 0 : 900) << c.name;
        stage.stepSeconds(0.4); // the 0.3 s fade
        bool modeChoice = false;
        for (const zen::Node* child : stage.stage().scene()->getChildren())
            modeChoice = modeChoice || std::string(child->typeName()) == "ModeChooseLayer";
        EXPECT_EQ(modeChoice, c.leaves) << c.name;
        EXPECT_EQ(stage.playLayer() == nullptr, c.leaves) << c.name;
    }
}

// Neither the intro nor the target board lets a touch on the field throw a knife.
TEST_F(IntroTest, TouchesOnTheFieldThrowNothingWhileTheIntroOrTheTargetBoardIsUp)
{
    PlayingGameLayer* layer = Start();
    ASSERT_TRUE(layer);
    const int knives = layer->state().m_KnifeNum;
    auto throwAtTheField = [&] {
        m_Stage.drag({250, 420}, {200, 380});
        m_Stage.drag({600, 100}, {560, 140});
        m_Stage.stepFrames(2);
    };
    m_Stage.stepSeconds(0.7);
    throwAtTheField();
    Tap(m_Stage, *StartButton(*Intro(m_Stage)));
    m_Stage.stepSeconds(1.0);
    ASSERT_TRUE(TargetBoard(m_Stage));
    throwAtTheField();
    EXPECT_TRUE(layer->state().m_FlyingKnives.empty());
    EXPECT_EQ(layer->state().m_KnifeNum, knives);
    EXPECT_EQ(Count(m_Stage.sounds(), "ZS_blade_2.mp3") + Count(m_Stage.sounds(), "ZS_blade_3.mp3"), 0);
}

} // namespace
