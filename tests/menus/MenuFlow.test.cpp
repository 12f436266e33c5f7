// The scene flow from launch, through touches at design points and stepped time:
// main menu -> mode choice -> play -> (Back after the level ended) mode choice -> main
// menu -> Back closes the app. Each scene comes through its fade, touches and keys
// during a fade reach nothing, and once a scene is in place nothing of the one before
// is alive: no node, no action, no timer.
#include "menus/MenuTestSupport.h"

#include "play/PlayingGameLayer.h"

namespace menus::test {
namespace {

class MenuFlow : public MenuTest {
protected:
    // Whatever a player could press on either side of a fade.
    void pokeEverything()
    {
        for (zen::Vec2 at : {kStartButton, kMusicSwitch, kSoundSwitch, kLikeButton, kShareButton, kDeleteAccountButton,
                             kModeOneSignAtRest, kModeTwoSignAtRest, kModeBackButton})
            tap(at);
        game().stage().pressBack();
    }

    std::size_t clicksHeard() const
    {
        std::size_t clicks = 0;
        for (const std::string& sound : m_Game->sounds())
            clicks += sound == "ZS_mainBtn.mp3" || sound == "ZS_subBtn.mp3";
        return clicks;
    }

    // The change asked for in the last frame has started as a fade of the given length
    // into a scene that holds `Expected`. Input during the fade does nothing; after
    // it, only the new scene is alive.
    template <class Expected>
    Expected* expectFadeInto(float seconds)
    {
        game().stepFrames(1);
        auto* fade = dynamic_cast<zen::TransitionFade*>(zen::Director::instance().getRunningScene());
        EXPECT_TRUE(fade) << "no fade";
        if (!fade)
            return nullptr;
        EXPECT_FLOAT_EQ(fade->getDuration(), seconds);

        const std::size_t clicks = clicksHeard();
        const std::size_t hostCalls = game().host().calls().size();
        for (int guard = 0; guard < 100 && zen::Director::instance().isInTransition(); ++guard) {
            pokeEverything();
            game().stepFrames(6);
        }
        EXPECT_EQ(clicksHeard(), clicks) << "a touch during the fade was heard";
        EXPECT_EQ(game().host().calls().size(), hostCalls) << "a touch during the fade reached the host";

        game().stepFrames(1); // the pool lets go of the old scene at the end of a frame
        zen::Scene* scene = zen::Director::instance().getRunningScene();
        EXPECT_FALSE(dynamic_cast<zen::TransitionScene*>(scene));
        EXPECT_EQ(InEngine(), InRunningScene()) << "the scene before left something alive";
        Expected* layer = nullptr;
        for (zen::Node* child : scene->getChildren())
            if (!layer)
                layer = dynamic_cast<Expected*>(child);
        EXPECT_TRUE(layer) << "the fade did not lead where it should";
        return layer;
    }
};

TEST_F(MenuFlow, FromLaunchThroughPlayBackToTheMenuAndOut)
{
    launch();
    ASSERT_TRUE(mainMenu()) << "the app does not open on its main menu";
    EXPECT_FALSE(zen::Director::instance().isInTransition());
    step(1.0);
    EXPECT_EQ(InEngine(), InRunningScene());

    tap(kStartButton);
    step(0.5); // the exit animation
    ASSERT_TRUE(expectFadeInto<ModeChooseLayer>(0.4f));
    step(1.0); // the signs drop in

    tap(kModeTwoSignAtRest);
    EXPECT_EQ(GameGlobalMgr::instance()->GetGameMode(), GameMode::Levels);
    step(0.3);
    PlayingGameLayer* play = expectFadeInto<PlayingGameLayer>(0.6f);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->state().m_GameMode, GameMode::Levels);

    // Before the level has ended the Back key leaves nothing.
    step(3.0);
    game().stage().pressBack();
    game().stepFrames(2);
    EXPECT_EQ(game().playLayer(), play);

    play->LevelFailShow(); // the level ends as the continue prompt's give-up ends it
    step(0.5);
    game().stage().pressBack();
    ASSERT_TRUE(expectFadeInto<ModeChooseLayer>(0.3f));
    step(1.0);

    game().stage().pressBack();
    ASSERT_TRUE(expectFadeInto<GameBeginLayer>(0.6f));
    step(1.0);

    EXPECT_EQ(game().host().countOf("GoogleExitGame"), 0);
    game().stage().pressBack();
    EXPECT_EQ(game().host().countOf("GoogleExitGame"), 1);
}

TEST_F(MenuFlow, TheModeChoiceBackButtonLeadsToTheMainMenuWithAClick)
{
    launch();
    step(1.0);
    goToModeChoice();
    game().stage().audio().clear();
    tap(kModeBackButton);
    EXPECT_EQ(game().sounds(), (std::vector<std::string>{"ZS_subBtn.mp3"}));
    ASSERT_TRUE(expectFadeInto<GameBeginLayer>(0.6f));
}

// Mode 1 starts its long game; either mode starts from a zero total, with the level
// and lives that leaving play left (1 and 3).
TEST_F(MenuFlow, EachSignStartsItsModeFromAZeroTotal)
{
    for (auto [sign, mode] :
         {std::pair{kModeOneSignAtRest, GameMode::ScoreGame}, std::pair{kModeTwoSignAtRest, GameMode::Levels}}) {
        launch();
        GameGlobalMgr::instance()->SetTotalScore(4321);
        step(1.0);
        goToModeChoice();
        game().stage().audio().clear();
        tap(sign);
        EXPECT_EQ(game().sounds(), (std::vector<std::string>{"ZS_mainBtn.mp3"})) << NumberOf(mode);
        step(0.3);
        PlayingGameLayer* play = expectFadeInto<PlayingGameLayer>(0.6f);
        ASSERT_TRUE(play) << NumberOf(mode);
        EXPECT_EQ(play->state().m_GameMode, mode);
        EXPECT_EQ(GameGlobalMgr::instance()->GetTotalScore(), 0) << NumberOf(mode);
        EXPECT_EQ(GameGlobalMgr::instance()->GetCurrentLevel(), 1) << NumberOf(mode);
        EXPECT_EQ(GameGlobalMgr::instance()->GetModeLife(), 3) << NumberOf(mode);
    }
}

// A second press on the way out (another sign, the back button, the Back key) does
// not start a second scene change: the first choice holds.
TEST_F(MenuFlow, TheFirstChoiceOnTheWayOutHolds)
{
    launch();
    step(1.0);
    tap(kStartButton);
    step(0.2);
    tap(kStartButton);
    tap(kDeleteAccountButton);
    step(0.3);
    ASSERT_TRUE(expectFadeInto<ModeChooseLayer>(0.4f));
    EXPECT_EQ(game().host().countOf("GoogleHideIcon"), 1);
    EXPECT_EQ(game().host().countOf("GoogleShowBanner"), 1);
    step(1.0);

    tap(kModeOneSignAtRest);
    game().stepFrames(3);
    tap(kModeTwoSignAtRest);
    tap(kModeBackButton);
    game().stage().pressBack();
    step(0.3);
    PlayingGameLayer* play = expectFadeInto<PlayingGameLayer>(0.6f);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->state().m_GameMode, GameMode::ScoreGame);
}

} // namespace
} // namespace menus::test
