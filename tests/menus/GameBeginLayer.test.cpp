// The main menu: its layout at rest and on the way in and out, the music and sound
// switches (what sounds, what is stored, what the next launch shows), the buttons
// that hand over to the host, and the Back key.
#include "menus/MenuTestSupport.h"
#include "support/LayoutFile.h"

#include "engine/input/EventDispatcher.h"
#include "engine/storage/SettingsStore.h"
#include "play/PlayingGameLayer.h"

#include <cmath>

namespace menus::test {
namespace {

// A moment of the menu's way in or out, and the layout file that shows it.
struct Moment {
    const char* name;
    double at; // seconds since the launch (or since the start press)
    const char* layout; // in tests/menus/layouts/
};

// Each moment is measured from the call, so only the difference to the previous one is stepped:
// 0.0, 0.3 and 1.0 step by 0, 0.3 and 0.7 s. The moments must therefore be in rising order, and
// the caller must not step between the launch or press and this call.
void ExpectLayouts(zen::Node* root, const std::vector<Moment>& moments, GameStage& game)
{
    double now = 0.0;
    for (const Moment& moment : moments) {
        game.stepSeconds(moment.at - now);
        now = moment.at;
        // A mismatch does not stop the loop, so one run reports every moment that is off, by name.
        EXPECT_TRUE(zen::test::MatchesLayoutFile(root, std::string("menus/layouts/") + moment.layout)) << moment.name;
    }
}

class MainMenu : public MenuTest { };

// Turns a row's name into the last part of the test's name. Googletest wants these unique within a
// suite and made of letters, digits and underscores, so the rows' names hold no spaces.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& row)
{
    return row.param.name;
}

// With both switches off, so that the off marks are there to be placed too.
TEST_F(MainMenu, GrowsInFromItsStartScales)
{
    launchWith(SettingsText({{"m_BackMusicFlag", 0}, {"m_isSound", 0}}));
    ExpectLayouts(mainMenu(),
                  {{"at launch", 0.0, "main-menu-at-launch.layout"},
                   {"half way in", 0.3, "main-menu-half-way-in.layout"},
                   {"at rest", 1.0, "main-menu-at-rest.layout"}},
                  game());

    GameBeginLayer* layer = mainMenu();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getLocalZOrder(), -1);
    // The off marks lie above the buttons: the menu is at 1 and the marks are at 2, so a mark is
    // drawn over its switch.
    EXPECT_EQ(layer->getChildByTag(kTagMusicOffMark)->getLocalZOrder(), 2);
    EXPECT_EQ(layer->getChildByTag(kTagSoundOffMark)->getLocalZOrder(), 2);
    auto* menu = dynamic_cast<zen::Menu*>(layer->getChildByTag(kTagMainMenu));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getLocalZOrder(), 1);
    EXPECT_EQ(menu->getPosition(), (zen::Vec2{0, 0}));
    // The start button, like, share, the two switches and the account deletion.
    const char* const order[] = {"ui_jy1.png",  "like.png",    "fengxiang.png",
                                 "ui_tb_8.png", "ui_tb_2.png", "DeleteAccount/DeleteAccount_1.png"};
    // Fatal on a mismatch, because the loop below indexes the children by the positions in this
    // list.
    ASSERT_EQ(menu->getChildrenCount(), std::size(order));
    // FindShowing returns the item itself when its normal look has the picture. Comparing the
    // result with the child proves that the button at this place shows it, not some node deeper
    // down.
    for (std::size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(FindShowing(menu->getChildren()[i], order[i]), menu->getChildren()[i]) << order[i];
}

TEST_F(MainMenu, ShrinksAwayAndTheLogoRisesOnTheWayOut)
{
    launchWith(SettingsText({{"m_BackMusicFlag", 0}, {"m_isSound", 0}}));
    step(1.0);
    tap(kStartButton);
    // These times count from the press. The second step is just 0.05 s, which leaves the stage 0.3
    // s into the exit.
    ExpectLayouts(mainMenu(),
                  {{"a quarter second out", 0.25, "main-menu-quarter-second-out.layout"},
                   {"like and share gone", 0.3, "main-menu-like-and-share-gone.layout"}},
                  game());
    EXPECT_FALSE(zen::Director::instance().isInTransition());
    // Brings the exit to 0.5 s, its full length. The scene change asked for then starts with the
    // next frame, hence the single extra frame.
    step(0.2);
    game().stepFrames(1);
    EXPECT_TRUE(zen::Director::instance().isInTransition()) << "the fade starts when the logo is out";
    // Looks at the last call only, so a host call made after the banner request would fail here
    // too.
    EXPECT_EQ(game().host().madeCalls().back(), "GoogleShowBanner");
}

// A press while the menu is still growing in: the shrinking wins, and nothing grows
// back when the longer entry animation would have ended (0.7 s after the launch).
TEST_F(MainMenu, AnEarlyStartPressStillShrinksEverything)
{
    launch();
    step(0.1);
    // Taken before the press and used after the fade has begun. The checks come about 0.55 s after
    // the exit could first have started, so the old scene must still be there for the pointer to
    // hold.
    GameBeginLayer* layer = mainMenu(); // still shown in the first half of the fade
    tap(kStartButton);
    // 0.1 + 0.65 puts the checks 0.75 s after the launch: past the 0.7 s at which the entry would
    // have ended, and before the middle of the 0.4 s fade that starts at about 0.6 s.
    step(0.65);
    // FindShowing goes by picture and not by size, so a button shrunk to nothing is still found.
    for (const char* image : {"ui_jy1.png", "ui_tb_8.png", "ui_tb_2.png", "like.png", "fengxiang.png"}) {
        zen::Node* node = FindShowing(layer, image);
        ASSERT_TRUE(node) << image;
        EXPECT_EQ(node->getScale(), 0.0f) << image;
    }
}

// --- Music and the sound switch ----------------------------------------------------

enum class Do { TapMusicSwitch, TapSoundSwitch, ToModeChoiceAndBack };

struct SoundCase {
    const char* name;
    // The settings file's text, written before the launch so that the app starts from it.
    std::string settings;
    std::vector<Do> script;
    std::vector<std::string> music; // music requests since the launch
    bool musicPlaying;
    std::vector<std::string> clicks; // effects heard from the script
};

// A settings file with its first and last line but no values, so the app falls back on its own
// defaults. The cases below expect both switches to be on then.
const std::string kDefaults = SettingsText({});
const std::string kMusicOff = SettingsText({{"m_BackMusicFlag", 0}});
const std::string kEffectsOff = SettingsText({{"m_isSound", 0}});
// This and the stop text must match what musicRequests() builds from a request: "play ", the file,
// then " looping" if the flag is set.
const char* const kMusicPlay = "play ZS_bgm_1.mp3 looping";
const char* const kMusicStop = "stop and release";
const char* const kClick = "ZS_subBtn.mp3";

class MainMenuSound : public MenuTest, public ::testing::WithParamInterface<SoundCase> {
protected:
    // Carries out one step of a script and leaves the main menu at rest, so that the next step can
    // tap its switches again.
    void run(Do what)
    {
        if (what == Do::TapMusicSwitch) {
            tap(kMusicSwitch);
        } else if (what == Do::TapSoundSwitch) {
            tap(kSoundSwitch);
        } else {
            goToModeChoice();
            // The Back key makes no click, so the whole round trip adds one click sound, that of
            // the start button. The frame after it starts the fade, and the last second lets the
            // menu grow in again.
            game().stage().pressBack();
            game().stepFrames(1);
            stepThroughFade();
            step(1.0);
        }
    }
};

TEST_P(MainMenuSound, PlaysWhatTheSwitchesSay)
{
    const SoundCase& c = GetParam();
    launchWith(c.settings);
    step(1.0);
    // Clicks count from here, after the launch has settled. The music requests are compared from
    // the launch on, which is why most expected lists begin with the first play request.
    const std::size_t heardBefore = game().sounds().size();
    for (Do what : c.script)
        run(what);

    // Just the two button sounds are kept. A trip to the mode choice also plays its slide sound,
    // which would otherwise end up in the list.
    std::vector<std::string> clicks;
    const std::vector<std::string> heard = game().sounds();
    for (std::size_t i = heardBefore; i < heard.size(); ++i)
        if (heard[i] == kClick || heard[i] == "ZS_mainBtn.mp3")
            clicks.push_back(heard[i]);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(musicRequests(), c.music);
    // Checked apart from the requests: the list shows what was asked for, this shows the state it
    // ended in.
    EXPECT_EQ(game().stage().audio().isBackgroundMusicPlaying(), c.musicPlaying);
}

// The sound switch clicks by the state it had before the tap: off then on gives one click, from
// the first tap. The music switch follows the effects setting as well, so with effects off it
// stops the music without a click.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainMenuSound,
    ::testing::Values(
        SoundCase{"MusicStartsOnceAtLaunch", kDefaults, {}, {kMusicPlay}, true, {}},
        SoundCase{"MusicOffAtLaunchStaysSilent", kMusicOff, {}, {}, false, {}},
        SoundCase{"NotRestartedComingBackFromTheModeChoice",
                  kDefaults,
                  {Do::ToModeChoiceAndBack},
                  {kMusicPlay},
                  true,
                  {"ZS_mainBtn.mp3"}},
        SoundCase{
            "StillSilentComingBackWithMusicOff", kMusicOff, {Do::ToModeChoiceAndBack}, {}, false, {"ZS_mainBtn.mp3"}},
        SoundCase{
            "MusicSwitchStopsItAtOnce", kDefaults, {Do::TapMusicSwitch}, {kMusicPlay, kMusicStop}, false, {kClick}},
        SoundCase{"MusicSwitchStartsItAtOnce", kMusicOff, {Do::TapMusicSwitch}, {kMusicPlay}, true, {kClick}},
        SoundCase{"MusicSwitchTwiceStartsItAgain",
                  kDefaults,
                  {Do::TapMusicSwitch, Do::TapMusicSwitch},
                  {kMusicPlay, kMusicStop, kMusicPlay},
                  true,
                  {kClick, kClick}},
        SoundCase{"SoundSwitchClicksWhenSwitchingOff", kDefaults, {Do::TapSoundSwitch}, {kMusicPlay}, true, {kClick}},
        SoundCase{"SoundSwitchSilentWhenSwitchingOn", kEffectsOff, {Do::TapSoundSwitch}, {kMusicPlay}, true, {}},
        SoundCase{"SoundSwitchOffThenOnClicksOnce",
                  kDefaults,
                  {Do::TapSoundSwitch, Do::TapSoundSwitch},
                  {kMusicPlay},
                  true,
                  {kClick}},
        SoundCase{"MusicSwitchIsMutedWithEffectsOff",
                  kEffectsOff,
                  {Do::TapMusicSwitch},
                  {kMusicPlay, kMusicStop},
                  false,
                  {}}),
    CaseName<SoundCase>);

// --- The switches across a restart ---------------------------------------------------

struct SwitchCase {
    const char* name;
    // Which switches are tapped after the first launch. The data folder is new for each test, so
    // both start out on and a tap turns one off.
    bool tapMusic, tapSound;
};

// The play layer's pause button.
constexpr zen::Vec2 kPauseButton{35.0f, 44.0f};

class MainMenuSwitches : public MenuTest, public ::testing::WithParamInterface<SwitchCase> { };

// Follows the switches through four places in turn: the marks on the menu, the settings file, a
// second launch and the pause board. The second launch taps no switch, so what it shows can come
// only from the file.
TEST_P(MainMenuSwitches, AreStoredAtOnceSurviveARestartAndShowOnThePauseBoard)
{
    const SwitchCase& c = GetParam();
    launch();
    step(1.0);
    if (c.tapMusic)
        tap(kMusicSwitch);
    if (c.tapSound)
        tap(kSoundSwitch);

    // The mark shows at once, full size, over its switch.
    for (auto [tapped, tag, where] : {std::tuple{c.tapMusic, kTagMusicOffMark, kMusicSwitch},
                                      std::tuple{c.tapSound, kTagSoundOffMark, kSoundSwitch}}) {
        zen::Node* mark = mainMenu()->getChildByTag(tag);
        // A missing mark is the right result for an untapped switch, so presence is compared with
        // the tap, and the mark is looked into only if it exists.
        ASSERT_EQ(mark != nullptr, tapped) << tag;
        if (mark) {
            EXPECT_EQ(mark->getPosition(), where);
            // No time is stepped after the tap, so a mark that grew in would not have its full
            // size yet.
            EXPECT_EQ(mark->getScale(), 1.0f);
        }
    }
    // Written through at once: a kill now loses nothing.
    const std::string stored = settingsOnDisk();
    // Key and value are separated by a tab, as in SettingsText. The search is for a stored 0, so
    // an untouched switch passes whether it is missing from the file or stored as 1.
    EXPECT_EQ(stored.find("m_BackMusicFlag\t0") != std::string::npos, c.tapMusic) << stored;
    EXPECT_EQ(stored.find("m_isSound\t0") != std::string::npos, c.tapSound) << stored;

    // Ends the running app first, then starts another over the same data folder.
    launch();
    // Read before any frame is stepped: the stored values must be in force as soon as the launch
    // is done.
    EXPECT_EQ(GameGlobalMgr::instance()->GetBgMusic(), !c.tapMusic);
    EXPECT_EQ(GameGlobalMgr::instance()->GetEffectMusic(), !c.tapSound);
    step(1.0);
    EXPECT_EQ(mainMenu()->getChildByTag(kTagMusicOffMark) != nullptr, c.tapMusic);
    EXPECT_EQ(mainMenu()->getChildByTag(kTagSoundOffMark) != nullptr, c.tapSound);
    EXPECT_EQ(game().stage().audio().isBackgroundMusicPlaying(), !c.tapMusic);

    // The pause board shows the same two switches: into the long game, then pause.
    goToModeChoice();
    tap(kModeOneSignAtRest);
    // The scene change comes 0.3 s after the sign is tapped. One more frame starts the fade, which
    // has to end before the play layer takes touches.
    step(0.3);
    game().stepFrames(1);
    stepThroughFade();
    PlayingGameLayer* play = game().playLayer();
    ASSERT_TRUE(play);
    step(0.5);
    tap(kPauseButton);
    step(0.3);
    zen::Node* pauseBoard = play->getChildByTag(kTagFrontBoard);
    ASSERT_TRUE(pauseBoard);
    // The board uses the same two tags for its marks as the main menu, so they are looked up below
    // the board and not below the whole scene.
    EXPECT_EQ(pauseBoard->getChildByTag(kTagMusicOffMark) != nullptr, c.tapMusic);
    EXPECT_EQ(pauseBoard->getChildByTag(kTagSoundOffMark) != nullptr, c.tapSound);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuSwitches,
                         ::testing::Values(SwitchCase{"NeitherTapped", false, false},
                                           SwitchCase{"MusicOff", true, false}, SwitchCase{"SoundOff", false, true},
                                           SwitchCase{"BothOff", true, true}),
                         CaseName<SwitchCase>);

// --- The host --------------------------------------------------------------------------

struct HostCase {
    const char* name;
    zen::Vec2 tapAt;
    // The full list of calls in order; an extra or repeated call fails the case.
    std::vector<std::string> calls;
};

class MainMenuHost : public MenuTest, public ::testing::WithParamInterface<HostCase> { };

TEST_P(MainMenuHost, HandsTheButtonOver)
{
    launch();
    step(1.0);
    // Drops the calls made during the launch, so that what remains comes from the tap.
    game().host().clearCalls();
    tap(GetParam().tapAt);
    EXPECT_EQ(game().host().madeCalls(), GetParam().calls);
    // The sounds are not cleared, so this also shows that nothing was heard between the launch and
    // the tap.
    EXPECT_EQ(game().sounds(), (std::vector<std::string>{kClick}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuHost,
                         ::testing::Values(HostCase{"Like", kLikeButton, {"GoogleLike"}},
                                           HostCase{"Share", kShareButton, {"GoogleShare"}}),
                         CaseName<HostCase>);

TEST_F(MainMenu, ShowsTheIconAdOnlyWhenTheHostHasOne)
{
    for (int answer : {1, 0}) {
        // The answer is set while the host is being prepared, because the app asks during the
        // launch. The calls are read straight afterwards, with no time stepped.
        launch([answer](RecordingHost& host) { host.setAnswer("GoogleHasIcon", answer); });
        const std::vector<RecordingHost::Call> calls = game().host().calls();
        // Gathers the arguments of every such call, so a second request would fail as much as a
        // wrong number.
        std::vector<std::vector<int>> shown;
        for (const RecordingHost::Call& call : calls)
            if (call.method == "GoogleShowIcon")
                shown.push_back(call.args);
        const std::vector<std::vector<int>> expected =
            answer == 1 ? std::vector<std::vector<int>>{{50, 50, 70, 380}} : std::vector<std::vector<int>>{};
        EXPECT_EQ(shown, expected) << answer;
    }
}

TEST_F(MainMenu, OnlyTheBackKeyAsksTheHostToClose)
{
    launch();
    step(1.0);
    zen::EventDispatcher& keys = zen::Director::instance().getEventDispatcher();
    // Each key is pressed and released, so a reaction to either half would be noticed.
    for (zen::KeyCode key : {zen::KeyCode::Enter, zen::KeyCode::Space, zen::KeyCode::Left, zen::KeyCode::Menu}) {
        keys.keyPressed(key);
        keys.keyReleased(key);
    }
    EXPECT_EQ(game().host().countOf("GoogleExitGame"), 0);
    game().stage().pressBack();
    // The count goes from 0 to 1 with no frame stepped in between: the request goes out within the
    // key press itself.
    EXPECT_EQ(game().host().countOf("GoogleExitGame"), 1);
}

} // namespace
} // namespace menus::test
