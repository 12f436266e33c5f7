// Building the HUD: which elements exist for each mode, level, limit and target, and
// what they show at first; and a HUD whose assets are all missing stays silent.
#include "HudTestFixture.h"

#include "engine/render/Texture2D.h"

namespace {

struct LayoutCase {
    const char* name;
    HudLevel level;
    bool knife, clock, score, cutCount, needFruit, cutNum;
    const char* icon; // null: no limit icon
};

class HudLayoutTest : public HudTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(HudLayoutTest, BuildsTheElementsOfItsConfiguration)
{
    const LayoutCase& c = GetParam();
    PlayNumLayer* hud = buildHud(c.level);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->elements().KnifeLabel != nullptr, c.knife);
    EXPECT_EQ(hud->elements().MinuteLabel != nullptr, c.clock);
    EXPECT_EQ(hud->elements().SecondLabel != nullptr, c.clock);
    EXPECT_EQ(hud->elements().ScoreLabel != nullptr, c.score);
    EXPECT_EQ(hud->elements().CutCountLabel != nullptr, c.cutCount);
    EXPECT_EQ(hud->elements().NeedTotalLabel != nullptr, c.cutCount);
    EXPECT_EQ(hud->elements().NeedFruitSprite != nullptr, c.needFruit);
    EXPECT_EQ(hud->elements().CutNumLabel != nullptr, c.cutNum);
    ASSERT_EQ(hud->elements().LimitIcon != nullptr, c.icon != nullptr);
    if (c.icon) {
        EXPECT_EQ(hud->elements().LimitIcon->getTexture(), zen::Sprite::create(c.icon)->getTexture());
    }
}

// mode, level, limit, target, need total, time total, knife total, total score
const LayoutCase kLayouts[] = {
    {"KnifeBudgetFruitTarget", {2, 5, 0, 1, 6, 40, 11, 0}, true, false, false, true, true, true, "ui_041.png"},
    {"TimeBudgetFruitTarget", {2, 5, 1, 1, 6, 40, 10, 0}, false, true, false, true, true, true, "ui_051.png"},
    {"BombTarget", {2, 12, 0, 2, 8, 40, 10, 0}, true, false, false, true, true, true, "ui_041.png"},
    {"ClearTheScreen", {2, 2, 0, 0, 1, 30, 9, 0}, true, false, false, false, false, false, "ui_041.png"},
    {"LevelNineHundredNinetyNine", {2, 999, 1, 1, 6, 40, 10, 0}, false, true, false, true, true, true, "ui_051.png"},
    // A bonus stage always runs on the clock, whatever limit the last level left.
    {"LevelOneThousandIsABonusStage",
     {2, 1000, 0, 1, 6, 40, 10, 500},
     false,
     true,
     true,
     false,
     false,
     true,
     "ui_051.png"},
    {"BonusStage", {2, 1001, 0, 1, 6, 40, 10, 500}, false, true, true, false, false, true, "ui_051.png"},
    // Mode 1 keeps whatever target the last level-mode game published: it must not show it.
    {"ModeOne", {1, 7, 0, 1, 6, 40, 500, 0}, false, false, true, false, false, false, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Configurations, HudLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& row) { return std::string(row.param.name); });

// The level's facts are the play state's: a global state still holding another level's
// (a knife budget, a clear-the-screen target) does not change the layout.
TEST_F(HudTest, LaysOutTheLevelThePlayStateHoldsWhateverTheGlobalStateSays)
{
    ASSERT_NE(buildHud({2, 5, 0, 0, 1, 30, 9, 0}), nullptr); // published: knives, clear the screen
    PlayState play;
    play.m_GameMode = GameMode::Levels;
    play.m_CurLevel = 6;
    play.m_LimitType = LimitType::Time;
    play.m_TargetType = TargetType::CutFruit;
    play.m_NeedCutType = kTestFruitKind;
    play.m_NeedCutTotal = 9;
    play.m_Clock.Start(40);
    PlayNumLayer* hud = PlayNumLayer::create(play);
    ASSERT_NE(hud, nullptr);
    playLayer()->addChild(hud, 4);
    EXPECT_EQ(hud->elements().KnifeLabel, nullptr);
    EXPECT_NE(hud->elements().MinuteLabel, nullptr);
    EXPECT_NE(hud->elements().NeedFruitSprite, nullptr);
    EXPECT_EQ(TextOf(hud->elements().NeedTotalLabel), "9");
    hud->removeFromParentAndCleanup(true); // before the state it reads goes
}

// The score panel hangs by its right edge at its own width from the left: in the top
// left corner in mode 1, under the clock panel in a bonus stage (where the big cut
// counter flies to). The score label, the fly-in target and mode 1's record badge
// hang off it.
struct ScorePanelCase {
    const char* name;
    HudLevel level;
    float beyondOwnWidth; // panel x = own width + this
    float top; // panel y = this - own height / 2
    bool recordBadge; // at (44, panel y - 46)
};

class ScorePanelTest : public HudTest, public ::testing::WithParamInterface<ScorePanelCase> { };

const zen::Sprite* ChildShowing(const zen::Node* parent, const char* image)
{
    const zen::Texture2D* texture = zen::Sprite::create(image)->getTexture();
    for (const zen::Node* child : parent->getChildren()) {
        if (auto* sprite = dynamic_cast<const zen::Sprite*>(child); sprite && sprite->getTexture() == texture) {
            return sprite;
        }
    }
    return nullptr;
}

TEST_P(ScorePanelTest, SitsByItsOwnWidthWithTheScoreOnIt)
{
    const ScorePanelCase& c = GetParam();
    PlayNumLayer* hud = buildHud(c.level);
    const zen::Sprite* panel = ChildShowing(hud, "ui_1.png");
    ASSERT_NE(panel, nullptr);
    const zen::Size size = panel->getContentSize();
    const zen::Vec2 at{size.width + c.beyondOwnWidth, c.top - size.height / 2};
    EXPECT_EQ(panel->getAnchorPoint(), zen::Vec2(1.0f, 0.5f));
    EXPECT_EQ(panel->getPosition(), at);
    ASSERT_NE(hud->elements().ScoreLabel, nullptr);
    const zen::Vec2 score{at.x - size.width / 2 + 20.0f, at.y};
    EXPECT_EQ(hud->elements().ScoreLabel->getPosition(), score);
    EXPECT_EQ(hud->GetScorePosition(), score);
    const zen::Sprite* badge = ChildShowing(hud, "best.png");
    ASSERT_EQ(badge != nullptr, c.recordBadge);
    if (badge) {
        EXPECT_EQ(badge->getPosition(), zen::Vec2(44.0f, at.y - 46.0f));
    }
}

const ScorePanelCase kScorePanels[] = {
    {"ModeOne", {1, 7, 0, 1, 6, 40, 500, 0}, 4.0f, 480.0f, true},
    {"BonusStage", {2, 1001, 1, 1, 6, 40, 10, 250}, -4.0f, 430.0f, false},
};

INSTANTIATE_TEST_SUITE_P(Layouts, ScorePanelTest, ::testing::ValuesIn(kScorePanels),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(HudTest, FirstTextsComeFromTheLevel)
{
    PlayNumLayer* knives = buildHud({2, 5, 0, 1, 17, 40, 11, 0});
    EXPECT_EQ(TextOf(knives->elements().KnifeLabel), "11");
    EXPECT_FLOAT_EQ(knives->elements().KnifeLabel->getScale(), 1.2f);
    EXPECT_EQ(TextOf(knives->elements().CutCountLabel), "0");
    EXPECT_EQ(TextOf(knives->elements().NeedTotalLabel), "17");
    EXPECT_EQ(TextOf(knives->elements().ContinueLabel), "3");
    EXPECT_EQ(knives->elements().ContinueLabel->getPosition(), zen::Vec2(-100.0f, -100.0f));
    EXPECT_EQ(knives->GetContinueCount(), 3);
    // A knife-budget level keeps its clock, unseen, for time-over.
    EXPECT_EQ(knives->IsTimeOver(), 40);
}

TEST_F(HudTest, BonusStageClockIsTwelveSecondsAndShowsTheTotal)
{
    PlayNumLayer* hud = buildHud({2, 1006, 0, 1, 6, 75, 10, 1234});
    EXPECT_EQ(TextOf(hud->elements().MinuteLabel), "00");
    EXPECT_EQ(TextOf(hud->elements().SecondLabel), "12");
    EXPECT_EQ(TextOf(hud->elements().ScoreLabel), "1234");
    EXPECT_FLOAT_EQ(hud->elements().CutNumLabel->getScale(), 3.0f);
}

// Every operation on a HUD whose fonts and images are all missing does nothing
// visible and never touches an absent element.
class MissingContentTest : public HudTest, public ::testing::WithParamInterface<HudLevel> { };

TEST_P(MissingContentTest, EveryOperationIsSilent)
{
    PlayNumLayer* hud = buildHudWithoutContent(GetParam());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->elements().KnifeLabel, nullptr);
    EXPECT_EQ(hud->elements().ContinueLabel, nullptr);
    hud->StartGameShowLevel(0);
    hud->ShakeTheLimite();
    hud->UpdateKnifeNum(3);
    hud->UpdateScore(40);
    hud->SetCutPosition({300.0f, 200.0f});
    countCut(hud, 2);
    countCut(hud, 0);
    addTime(hud, 10);
    tickClock(hud);
    hud->CutNumCallScore();
    hud->BigBowCallScore();
    hud->UpdateContinueCount();
    hud->GetContinueCount();
    EXPECT_EQ(hud->GetScorePosition(), zen::Vec2(780.0f, 460.0f));
    hud->PlayOverShow();
    stepSeconds(3.0);
    EXPECT_EQ(hud->elements().ContentLayer->getChildrenCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Configurations, MissingContentTest,
                         ::testing::Values(HudLevel{2, 5, 0, 1, 6, 40, 10, 0}, HudLevel{2, 5, 1, 2, 6, 40, 10, 0},
                                           HudLevel{2, 1001, 1, 1, 6, 40, 10, 0}, HudLevel{1, 1, 0, 1, 6, 40, 500, 0}));

} // namespace
