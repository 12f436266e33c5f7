// The account deletion dialog over the main menu: its board popping in, the buttons,
// the touches it keeps from the menu below, and the erasing: an empty settings file at
// once, the values in memory kept until the next launch, every default after it.
#include "menus/MenuTestSupport.h"

#include "engine/node/Label.h"
#include "menus/DeleteAccountLayer.h"
#include "support/LayoutFile.h"

namespace menus::test {
namespace {

// The board (440 x 280) stands centred at (400, 340); its buttons in design points.
constexpr zen::Vec2 kCloseButton{600.0f, 430.0f};
constexpr zen::Vec2 kDeleteButton{315.0f, 300.0f};
constexpr zen::Vec2 kCancelButton{485.0f, 300.0f};

const std::string kStored = SettingsText(
    {{"m_BackMusicFlag", 0}, {"m_isSound", 1}, {"Mode1_Record", 800}, {"Mode2_Record", 65}, {"Top_Level", 9}});
const char* const kEmptyStore = "zestora-settings 1\nend\n";

class DeleteAccount : public MenuTest {
protected:
    // The main menu at rest with the dialog just opened.
    DeleteAccountLayer* open(const std::string& settings = kStored)
    {
        launchWith(settings);
        step(1.0);
        tap(kDeleteAccountButton);
        return dialog();
    }
    DeleteAccountLayer* dialog() const
    {
        GameBeginLayer* menu = mainMenu();
        return menu ? dynamic_cast<DeleteAccountLayer*>(menu->getChildByTag(kTagDeleteAccountDialog)) : nullptr;
    }
    zen::Node* board() const { return dialog() ? dialog()->getChildByTag(kTagDeleteBoard) : nullptr; }
    // The record labels hang in a layer of their own on the mode choice.
    std::vector<std::string> RecordsShown() const
    {
        std::vector<std::string> shown;
        for (zen::Node* child : modeChoice()->getChildren())
            for (zen::Node* node : child->getChildren())
                if (auto* label = dynamic_cast<zen::Label*>(node))
                    shown.push_back(label->getString());
        return shown;
    }
    std::size_t clicks() const
    {
        const std::vector<std::string> heard = m_Game->sounds();
        return static_cast<std::size_t>(std::count(heard.begin(), heard.end(), "ZS_subBtn.mp3"));
    }
};

TEST_F(DeleteAccount, OpensAsATranslucentLayerWithTheBoardPoppingIn)
{
    DeleteAccountLayer* layer = open();
    ASSERT_TRUE(layer);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(layer->getLocalZOrder(), 3);
    EXPECT_EQ(layer->getPosition(), (zen::Vec2{0, 0}));
    EXPECT_EQ(layer->getContentSize(), (zen::Size{800, 480}));
    EXPECT_EQ(layer->getColor(), (zen::Color3B{0, 0, 0}));
    EXPECT_EQ(layer->getOpacity(), 140);

    zen::Node* card = board();
    ASSERT_TRUE(card);
    EXPECT_TRUE(ShowsImage(card, "DeleteAccount/DeleteAccount_Boad.png"));
    EXPECT_EQ(card->getLocalZOrder(), 0);
    double now = 0.0;
    // 0.7 to 1.05 in 0.17 s, then to 1.0 in 0.11 s; read at whole frames.
    for (auto [at, scale] : {std::pair{0.0, 0.7f}, std::pair{0.1, 0.7f + 0.35f * 0.1f / 0.17f},
                             std::pair{0.2, 1.05f - 0.05f * 0.03f / 0.11f}, std::pair{0.3, 1.0f}}) {
        step(at - now);
        now = at;
        EXPECT_NEAR(card->getScale(), scale, 1e-3) << at;
    }
    // The board at rest: its picture, and the close, delete and cancel buttons in one menu.
    EXPECT_TRUE(zen::test::MatchesLayoutFile(card, "menus/layouts/account-dialog-board.layout"));
}

// Everything of the main menu lies under the dialog; nothing there may answer while
// it is shown: no click, no host call, no switch, no scene change.
TEST_F(DeleteAccount, KeepsEveryTouchFromTheMenuBelow)
{
    open();
    step(0.5);
    const std::size_t heard = game().sounds().size();
    const std::size_t calls = game().host().calls().size();
    for (zen::Vec2 at : {kStartButton, kMusicSwitch, kSoundSwitch, kLikeButton, kShareButton, kDeleteAccountButton,
                         zen::Vec2{250, 400}, zen::Vec2{-20, 500}})
        tap(at);
    game().stage().touchDown(kMusicSwitch.x, kMusicSwitch.y);
    game().stage().touchMove(kSoundSwitch.x, kSoundSwitch.y);
    game().stage().touchUp(kSoundSwitch.x, kSoundSwitch.y);
    step(1.0);
    EXPECT_EQ(game().sounds().size(), heard);
    EXPECT_EQ(game().host().calls().size(), calls);
    EXPECT_FALSE(zen::Director::instance().isInTransition());
    EXPECT_TRUE(dialog());
    EXPECT_FALSE(GameGlobalMgr::instance()->GetBgMusic());
    EXPECT_TRUE(GameGlobalMgr::instance()->GetEffectMusic());
    EXPECT_EQ(settingsOnDisk(), kStored);
}

struct CloseCase {
    const char* name;
    zen::Vec2 button;
    bool erases;
    std::vector<std::pair<double, float>> scales; // seconds after the press, board scale
    double gone; // seconds after the press
};

const std::vector<std::pair<double, float>> kBounce = {
    {0.1, 1.0f + 0.11f * 0.1f / 0.16f}, {0.2, 1.11f - 0.51f * 0.04f / 0.15f}, {0.3, 1.11f - 0.51f * 0.14f / 0.15f}};

class DeleteAccountClosing : public DeleteAccount, public ::testing::WithParamInterface<CloseCase> { };

TEST_P(DeleteAccountClosing, ClosesTheDialogOnce)
{
    const CloseCase& c = GetParam();
    open();
    step(1.0);
    tap(c.button);
    EXPECT_EQ(settingsOnDisk(), c.erases ? kEmptyStore : kStored);
    // Pressed again on the way out: no second closing.
    tap(kCancelButton);
    tap(kCloseButton);
    tap(kDeleteButton);
    EXPECT_EQ(clicks(), 2u);

    zen::Node* card = board();
    ASSERT_TRUE(card);
    double now = 0.0;
    for (auto [at, scale] : c.scales) {
        step(at - now);
        now = at;
        ASSERT_TRUE(dialog()) << at;
        EXPECT_NEAR(card->getScale(), scale, 1e-3) << at;
    }
    step(c.gone - now);
    game().stepFrames(1);
    EXPECT_FALSE(dialog());
    EXPECT_FALSE(mainMenu()->getChildByTag(kTagDeleteAccountDialog));
    EXPECT_EQ(InEngine(), InRunningScene()) << "the dialog left something alive";

    // The menu answers again.
    game().host().clearCalls();
    tap(kLikeButton);
    EXPECT_EQ(game().host().madeCalls(), (std::vector<std::string>{"GoogleLike"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteAccountClosing,
    // Close and cancel: to 1.11 in 0.16 s, then to 0.6 in 0.15 s; delete: to 0.6 in 0.3 s.
    ::testing::Values(CloseCase{"Close", kCloseButton, false, kBounce, 0.35},
                      CloseCase{"Cancel", kCancelButton, false, kBounce, 0.35},
                      CloseCase{"Delete", kDeleteButton, true, {{0.1, 1.0f - 0.4f / 3}, {0.2, 1.0f - 0.8f / 3}}, 0.35}),
    [](const auto& row) { return std::string(row.param.name); });

// Deleting erases the store at once; what GameGlobalMgr holds stays until the next
// launch, which starts from every default.
TEST_F(DeleteAccount, ErasesTheStoreButKeepsTheRunsValuesUntilTheNextLaunch)
{
    open();
    step(1.0);
    tap(kDeleteButton);
    step(1.0);
    EXPECT_EQ(settingsOnDisk(), kEmptyStore);

    GameGlobalMgr* global = GameGlobalMgr::instance();
    EXPECT_FALSE(global->GetBgMusic());
    EXPECT_EQ(global->GetModeRecordScore(GameMode::ScoreGame), 800);
    EXPECT_EQ(global->GetModeRecordScore(GameMode::Levels), 65);
    // What reads the store afresh sees it empty: the next score beats a record of 0.
    global->SetGameMode(GameMode::Levels);
    EXPECT_EQ(global->GetRecordScore(), 0);
    EXPECT_EQ(global->GetTopLevel(), 0);
    EXPECT_TRUE(mainMenu()->getChildByTag(kTagMusicOffMark));

    goToModeChoice();
    ASSERT_TRUE(modeChoice());
    EXPECT_EQ(RecordsShown(), (std::vector<std::string>{"800", "65"})) << "the old records stay until the next launch";

    launch();
    EXPECT_TRUE(global->GetBgMusic());
    EXPECT_TRUE(global->GetEffectMusic());
    EXPECT_EQ(global->GetModeRecordScore(GameMode::ScoreGame), 0);
    EXPECT_EQ(global->GetModeRecordScore(GameMode::Levels), 0);
    EXPECT_EQ(global->GetTopLevel(), 0);
    EXPECT_EQ(global->GetModeLife(), 3);
    EXPECT_EQ(global->GetCurrentLevel(), 1);
    step(1.0);
    EXPECT_TRUE(game().stage().audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(mainMenu()->getChildByTag(kTagMusicOffMark));
    EXPECT_FALSE(mainMenu()->getChildByTag(kTagSoundOffMark));
    EXPECT_EQ(game().host().countOf("GoogleUploadLB"), 0) << "an empty store reports no record";
    goToModeChoice();
    EXPECT_EQ(RecordsShown(), std::vector<std::string>{});
}

} // namespace
} // namespace menus::test
