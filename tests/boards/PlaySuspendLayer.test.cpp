// The pause board: its rows by mode, the advertisements, resume, replay, return and
// the two switches, pressed where the player presses them.
#include "PauseTestSupport.h"
#include "support/LayoutFile.h"

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "play/PlayBoards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace pause_test;

// The length check comes first because the sizes are unsigned: for an empty text and
// "ui_life_4.png" the difference 0 - 13 would wrap round and compare would throw. An empty end
// matches any text.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A null node, a node that is no sprite and a sprite without a texture all give "", which no
// picture name matches, so callers may pass a failed lookup straight in.
std::string PictureOf(const zen::Node* node)
{
    auto* sprite = dynamic_cast<const zen::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
}

// The content layer's child showing the picture, or null.
const zen::Node* FindPicture(const zen::Node* parent, const std::string& file)
{
    // Only direct children are searched and the first match in the list's order wins. The name is
    // compared as a suffix, so a folder in front of the file name does not matter.
    for (const zen::Node* child : parent->getChildren())
        if (EndsWith(PictureOf(child), file))
            return child;
    return nullptr;
}

// Gives the first label among the direct children. The rows test takes that one for the total, so
// a label added earlier in the content layer would be read in its place.
const zen::Label* FindLabel(const zen::Node* parent)
{
    for (const zen::Node* child : parent->getChildren())
        if (auto* label = dynamic_cast<const zen::Label*>(child))
            return label;
    return nullptr;
}

// Counts exact names, unlike the suffix match used for pictures.
int Count(const std::vector<std::string>& list, const std::string& name)
{
    return static_cast<int>(std::count(list.begin(), list.end(), name));
}

// Each test makes its own stage, either through Pause or by hand when it needs to look at the
// slide, change the host first or count from another moment. The helpers follow m_Stage and
// m_Play, so they can be used only once those are set.
class PauseBoardTest : public ::testing::Test {
protected:
    // A play scene of the mode, started and paused through its button with the lives
    // and total given; the board at rest.
    void Pause(int mode, int lives = 3, int total = 0, int level = 5)
    {
        m_Stage = std::make_unique<GameStage>();
        m_Play = m_Stage->startPlay(mode, level);
        ASSERT_TRUE(m_Play);
        // In mode 2 the level starts 0.6 + 2.7 = 3.3 s after the scene, so 3.5 s leaves 0.2 s to
        // spare. The other mode's button already answers after 0.5 s.
        m_Stage->stepSeconds(mode == 2 ? kLevelModeStart : 0.5);
        // Lives and total are set between the start of play and the press, so the board that the
        // press creates finds these values.
        GameGlobalMgr::instance()->SetModeLife(lives);
        GameGlobalMgr::instance()->SetTotalScore(total);
        // The host's calls are cleared and the sounds counted just before the press, so that
        // host() and newSounds() cover everything from the press on, the pause's own sounds
        // included.
        host().clearCalls();
        m_SoundsBefore = m_Stage->sounds().size();
        Tap(*m_Stage, kPauseButton);
        // No frame is stepped in between: the board must be there as soon as the press returns.
        m_Board = Board(m_Play);
        ASSERT_TRUE(m_Board);
        // The slide takes 0.3 s, and the button points in pause_test hold only once it has ended.
        // This is also still 0.05 s before the advertisements are due, so a test can act ahead of
        // them.
        m_Stage->stepSeconds(0.3);
    }
    RecordingHost& host() { return m_Stage->host(); }
    std::vector<std::string> newSounds() const
    {
        std::vector<std::string> all = m_Stage->sounds();
        // Relies on the sound list only growing: if it held 5 names before the press and holds 8
        // now, the last 3 are returned. Without Pause the start is 0 and the whole list comes
        // back.
        return {all.begin() + static_cast<long>(m_SoundsBefore), all.end()};
    }
    bool sceneIsChanging() const
    {
        // Either sign is enough: a transition is running, or the stage already shows a scene other
        // than the play layer's parent. It follows m_Play, so ask only while the old play layer
        // still exists.
        return dynamic_cast<zen::TransitionScene*>(zen::Director::instance().getRunningScene()) != nullptr ||
            m_Stage->stage().scene() != m_Play->getParent();
    }
    // The fade running now, or null.
    static const zen::TransitionFade* Fade()
    {
        return dynamic_cast<const zen::TransitionFade*>(zen::Director::instance().getRunningScene());
    }
    // A fade of 0.3 s to a scene holding a new play layer.
    void ExpectFadeToANewPlayScene() const
    {
        // Call this in the frame after the replacement was asked for, while the fade is still the
        // running scene. Once its 0.3 s are over there is no fade to look into.
        const zen::TransitionFade* fade = Fade();
        ASSERT_TRUE(fade);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
        const zen::Node* next = fade->getInScene()->getChildByTag(kTagPlayLayer);
        EXPECT_TRUE(dynamic_cast<const PlayingGameLayer*>(next));
        // A different pointer proves that a second layer was built and the paused one was not
        // brought back.
        EXPECT_NE(next, m_Play);
    }

    std::unique_ptr<GameStage> m_Stage;
    // Neither pointer owns its layer. Once the board has slid away or another scene has taken
    // over, use them only for comparison and do not follow them.
    PlayingGameLayer* m_Play = nullptr;
    PlaySuspendLayer* m_Board = nullptr;
    std::size_t m_SoundsBefore = 0;
};

// Pauses by hand because Pause steps past the slide that is measured here.
TEST_F(PauseBoardTest, SlidesInFromAboveOverThePlayLayer)
{
    m_Stage = std::make_unique<GameStage>();
    m_Play = m_Stage->startPlay(1);
    m_Stage->stepSeconds(0.5);
    Tap(*m_Stage, kPauseButton);
    m_Board = Board(m_Play);
    ASSERT_TRUE(m_Board);
    EXPECT_EQ(m_Board->getLocalZOrder(), 5);
    // Read before any frame has run, so this is the starting point of the slide, 700 points above
    // the rest position.
    EXPECT_EQ(m_Board->getPosition(), (zen::Vec2{0.0f, 700.0f}));
    EXPECT_TRUE(m_Play->IsPlayHeld());
    EXPECT_FALSE(m_Play->IsTouchEnabled());
    m_Stage->stepSeconds(0.15);
    // Half of the 0.3 s has passed, so half of the 700 points remain. The slide runs at about 2333
    // points a second, which makes the 6 points of tolerance less than 3 ms of movement.
    EXPECT_NEAR(m_Board->getPositionY(), 350.0f, 6.0f);
    m_Stage->stepSeconds(0.15);
    EXPECT_EQ(m_Board->getPosition(), (zen::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(Count(m_Stage->sounds(), "ZS_slide.mp3"), 1);
}

struct RowsCase {
    const char* name;
    int mode, lives, total;
    // With a lives row the total moves up 40 points, from 260 to 300, and the lives take its place
    // at 260.
    float totalY; // the total caption and value
    const char* lifeImage; // null: no lives row
};
// GoogleTest finds PrintTo through the parameter's own namespace and uses it in failure messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const RowsCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds only GetParam. TestWithParam would bring in a second ::testing::Test
// base beside the one the fixture already has.
class PauseBoardRows : public PauseBoardTest, public ::testing::WithParamInterface<RowsCase> { };

TEST_P(PauseBoardRows, ShowTheTotalAndInTheLevelModeTheLives)
{
    const RowsCase c = GetParam();
    Pause(c.mode, c.lives, c.total);
    const zen::Layer* content = m_Board->GetContentLayer();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->getLocalZOrder(), -3);
    EXPECT_EQ(m_Board->GetBaseY(), 260);
    const zen::Node* backdrop = FindPicture(content, "PAUSE_Board.png");
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->getPosition(), (zen::Vec2{400.0f, 300.0f}));
    const zen::Node* title = FindPicture(content, "ui_zi_zt.png");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getPosition(), (zen::Vec2{400.0f, 380.0f}));
    const zen::Node* caption = FindPicture(content, "ui_zi_4.png");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getPosition(), (zen::Vec2{280.0f, c.totalY}));
    EXPECT_EQ(caption->getAnchorPoint(), (zen::Vec2{0.0f, 0.5f}));
    const zen::Label* total = FindLabel(content);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->getString(), std::to_string(c.total));
    EXPECT_EQ(total->getPosition(), (zen::Vec2{520.0f, c.totalY}));
    // Anchored at its right edge, the number grows to the left: 0, 2150 and 987654 all end at x
    // 520. The caption starts at x 280, so the row is centred on 400.
    EXPECT_EQ(total->getAnchorPoint(), (zen::Vec2{1.0f, 0.5f}));
    if (c.lifeImage) {
        ASSERT_TRUE(m_Board->GetLifeImage());
        // The picture's number is one more than the lives: 3 lives show ui_life_4.png and 1 life
        // shows ui_life_2.png.
        EXPECT_TRUE(EndsWith(PictureOf(m_Board->GetLifeImage()), c.lifeImage)) << PictureOf(m_Board->GetLifeImage());
        EXPECT_EQ(m_Board->GetLifeImage()->getPosition(), (zen::Vec2{400.0f, 260.0f}));
    } else {
        EXPECT_EQ(m_Board->GetLifeImage(), nullptr);
        // Looks for all four pictures in the layer itself, so a lives row that was added but not
        // returned by GetLifeImage is noticed too.
        for (int n = 1; n <= 4; ++n)
            EXPECT_FALSE(FindPicture(content, "ui_life_" + std::to_string(n) + ".png"));
    }
}

// The mode one row has 3 lives as well and still expects no lives picture: the mode decides about
// the row, not the count.
INSTANTIATE_TEST_SUITE_P(ByMode, PauseBoardRows,
                         ::testing::Values(RowsCase{"ModeOne", 1, 3, 2150, 260.0f, nullptr},
                                           RowsCase{"LevelModeThreeLives", 2, 3, 0, 300.0f, "ui_life_4.png"},
                                           RowsCase{"LevelModeOneLife", 2, 1, 987654, 300.0f, "ui_life_2.png"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PauseBoardTest, TheButtonsStandWhereTheyShould)
{
    Pause(1);
    const zen::Menu* menu = nullptr;
    // Only the board's own children are looked at, and the last menu among them is kept.
    for (const zen::Node* child : m_Board->getChildren())
        if (auto* m = dynamic_cast<const zen::Menu*>(child))
            menu = m;
    ASSERT_TRUE(menu);
    // The buttons lie above the content layer, which sits at -3, and below the marks of the
    // switches, which sit at 2.
    EXPECT_EQ(menu->getLocalZOrder(), 1);
    // Return, replay, resume, the music and the effects switch, in that order.
    EXPECT_TRUE(zen::test::MatchesLayoutFile(menu, "boards/layouts/pause-board-buttons.layout"));
}

struct AdsCase {
    const char* name;
    // The host's answer to GoogleHasNative. Only 1 counts as yes: the row with 2 shows that a
    // nonzero answer is not enough.
    int hasNative;
    bool nativeShown;
};
void PrintTo(const AdsCase& c, std::ostream* os)
{
    *os << c.name;
}

class PauseBoardAds : public PauseBoardTest, public ::testing::WithParamInterface<AdsCase> { };

TEST_P(PauseBoardAds, AskForTheInterstitialAndTheNativeOnceAfterAMoment)
{
    m_Stage = std::make_unique<GameStage>();
    m_Play = m_Stage->startPlay(1);
    // The answer has to be in place before the press, since the board asks by itself a moment
    // later.
    host().setAnswer("GoogleHasNative", GetParam().hasNative);
    m_Stage->stepSeconds(0.5);
    host().clearCalls();
    Tap(*m_Stage, kPauseButton);
    m_Stage->stepSeconds(0.3);
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), 0);
    // This takes the time to 0.4 s, just past the 0.35 s at which the advertisements are due. The
    // 3 s after it give a repeated request time to show up.
    m_Stage->stepSeconds(0.1);
    m_Stage->stepSeconds(3.0);
    // Each entry holds the operation, its signature in JNI notation and the arguments; "(III)V"
    // takes three ints and returns nothing.
    std::vector<RecordingHost::Call> wanted = {{"GoogleShowInterstitial2", "(III)V", {1, 2, 1}},
                                               {"GoogleHasNative", "()I", {}}};
    if (GetParam().nativeShown)
        wanted.push_back({"GoogleShowNative", "(IIII)V", {800, 240, 400, 130}});
    // The whole list is compared, so the order counts, and any further host call since the press
    // would fail the test.
    EXPECT_EQ(host().calls(), wanted);
}

INSTANTIATE_TEST_SUITE_P(Native, PauseBoardAds,
                         ::testing::Values(AdsCase{"Ready", 1, true}, AdsCase{"NotReady", 0, false},
                                           AdsCase{"OtherAnswer", 2, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PauseBoardTest, ANativeThatCannotBeAskedIsNotShown)
{
    m_Stage = std::make_unique<GameStage>();
    m_Play = m_Stage->startPlay(1);
    // The operation is taken away altogether, which differs from an answer of 0. The interstitial
    // must still be asked for once.
    host().removeOperation("GoogleHasNative");
    m_Stage->stepSeconds(0.5);
    Tap(*m_Stage, kPauseButton);
    m_Stage->stepSeconds(1.0);
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), 1);
    EXPECT_EQ(host().countOf("GoogleShowNative"), 0);
}

TEST_F(PauseBoardTest, ResumeSlidesTheBoardAwayAndPlayGoesOn)
{
    Pause(1);
    Tap(*m_Stage, kResume);
    EXPECT_EQ(newSounds().back(), "ZS_subBtn.mp3");
    m_Stage->stepSeconds(0.15);
    // Half way through the slide out, play is still held and the same board is still there. Play
    // must not go on beneath a board that covers it.
    EXPECT_TRUE(m_Play->IsPlayHeld());
    EXPECT_EQ(Board(m_Play), m_Board);
    m_Stage->stepSeconds(0.15);
    EXPECT_EQ(Board(m_Play), nullptr);
    EXPECT_EQ(host().countOf("GoogleHideNative"), 1);
    // The resume is a timer asked for at the slide's end, so it fires in the next frame.
    m_Stage->stepFrames(1);
    EXPECT_FALSE(m_Play->IsPlayHeld());
    EXPECT_FALSE(m_Play->isPaused());
    EXPECT_TRUE(m_Play->IsTouchEnabled());
    // The press that opened the board must not leave the pause menu disabled, or the player could
    // pause only once in a level.
    auto* pauseMenu = dynamic_cast<zen::Menu*>(m_Play->getChildByTag(kTagPauseMenu));
    ASSERT_TRUE(pauseMenu);
    EXPECT_TRUE(pauseMenu->isEnabled());
    // And the pause can be had again.
    Tap(*m_Stage, kPauseButton);
    EXPECT_TRUE(Board(m_Play));
}

TEST_F(PauseBoardTest, AChoiceIsTakenOnce)
{
    // A second press while the board leaves would resume twice or take a second life.
    Pause(2, 3);
    // The second press comes in the same frame, the third goes to another button, and the last
    // comes 0.1 s later, while the board still rests at its place and the button can be hit. Only
    // the first may count, so 3 lives become 2.
    Tap(*m_Stage, kReplay);
    Tap(*m_Stage, kReplay);
    Tap(*m_Stage, kResume);
    m_Stage->stepSeconds(0.1);
    Tap(*m_Stage, kReplay);
    EXPECT_EQ(GameGlobalMgr::instance()->GetModeLife(), 2);
    EXPECT_EQ(Count(newSounds(), "ZS_heartBreak.mp3"), 1);
}

TEST_F(PauseBoardTest, LeavingBeforeTheAdvertisementsAsksForNone)
{
    m_Stage = std::make_unique<GameStage>();
    m_Play = m_Stage->startPlay(2, 5);
    m_Stage->stepSeconds(kLevelModeStart);
    Tap(*m_Stage, kPauseButton);
    m_Stage->stepSeconds(0.3);
    host().clearCalls();
    Tap(*m_Stage, kReplay); // 0.3 s after the pause: the advertisements were due at 0.35 s
    // Runs well past the 0.35 s mark and past the replay's own 0.8 s, so a request that was only
    // delayed would be counted as well.
    m_Stage->stepSeconds(2.0);
    EXPECT_EQ(host().countOf("GoogleShowInterstitial2"), 0);
    EXPECT_EQ(host().countOf("GoogleShowNative"), 0);
    // The hide request goes out on leaving even though no native advertisement was ever shown.
    EXPECT_EQ(host().countOf("GoogleHideNative"), 1);
}

// A choice made soon after the pause: the board is still there while it slides out
// for a resume, so the advertisements due at 0.35 s come, and the native one is hidden
// when the board goes. Replay and return leave at once and ask for none.
struct EarlyChoiceCase {
    const char* name;
    zen::Vec2 button;
    double after; // seconds from the pause to the press
    // Only the advertisement calls are listed, in the order in which they are made.
    std::vector<std::string> calls; // the host calls from the pause on
};
void PrintTo(const EarlyChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PauseBoardEarlyChoice : public PauseBoardTest, public ::testing::WithParamInterface<EarlyChoiceCase> { };

TEST_P(PauseBoardEarlyChoice, AsksForTheAdvertisementsOnlyWhileTheBoardIsThere)
{
    const EarlyChoiceCase& c = GetParam();
    m_Stage = std::make_unique<GameStage>();
    m_Play = m_Stage->startPlay(2, 5);
    // With the answer 1 a native advertisement would be shown whenever the board asks, so its
    // absence in a row means that the board did not ask.
    host().setAnswer("GoogleHasNative", 1);
    m_Stage->stepSeconds(kLevelModeStart);
    Tap(*m_Stage, kPauseButton);
    host().clearCalls();
    m_Stage->stepSeconds(c.after);
    // For a resume the board needs another 0.3 s to leave, until 0.6 s after the pause, so the
    // requests at 0.35 s fall inside its slide.
    Tap(*m_Stage, c.button);
    m_Stage->stepSeconds(2.0);
    std::vector<std::string> ads;
    for (const std::string& call : host().madeCalls())
        if (call.rfind("GoogleShowInterstitial", 0) == 0 || call.find("Native") != std::string::npos)
            ads.push_back(call);
    EXPECT_EQ(ads, c.calls);
}

// The board is in place 0.3 s after the pause; the advertisements are due at 0.35 s.
INSTANTIATE_TEST_SUITE_P(Choices, PauseBoardEarlyChoice,
                         ::testing::Values(EarlyChoiceCase{"Resume",
                                                           kResume,
                                                           0.3,
                                                           {"GoogleShowInterstitial2", "GoogleHasNative",
                                                            "GoogleShowNative", "GoogleHideNative"}},
                                           EarlyChoiceCase{"Replay", kReplay, 0.3, {"GoogleHideNative"}},
                                           EarlyChoiceCase{"Return", kReturn, 0.3, {"GoogleHideNative"}}),
                         [](const auto& row) { return std::string(row.param.name); });

struct ReplayCase {
    const char* name;
    int lives;
    // The rightmost heart breaks: 3, 2 and 1 lives give x 490, 400 and 310, steps of 90. A count
    // outside that range leaves the particle at the origin.
    zen::Vec2 heart; // where the breaking heart's particle plays
    const char* after; // the lives picture while the board leaves
    // The global state after the press, which can differ from the picture: with the last life gone
    // the board shows ui_life_1.png, for none left, while the state already holds 3 lives, level 1
    // and total 0 for the new run.
    int livesAfter, levelAfter, totalAfter;
};
void PrintTo(const ReplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class PauseBoardReplay : public PauseBoardTest, public ::testing::WithParamInterface<ReplayCase> { };

TEST_P(PauseBoardReplay, ALevelModeReplayCostsALife)
{
    const ReplayCase c = GetParam();
    Pause(2, c.lives, 4321, 7);
    Tap(*m_Stage, kReplay);
    EXPECT_EQ(host().countOf("GoogleHideNative"), 1);
    const std::vector<std::string> sounds = newSounds();
    // Guards the index below: with fewer than two sounds, size() - 2 would wrap round.
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2], "ZS_subBtn.mp3");
    EXPECT_EQ(sounds.back(), "ZS_heartBreak.mp3");
    const zen::ParticleSystem* pieces = nullptr;
    for (const zen::Node* child : m_Board->GetContentLayer()->getChildren())
        if (auto* p = dynamic_cast<const zen::ParticleSystem*>(child))
            pieces = p;
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->getPosition(), c.heart);
    EXPECT_EQ(pieces->getLocalZOrder(), 5);
    ASSERT_TRUE(m_Board->GetLifeImage());
    EXPECT_TRUE(EndsWith(PictureOf(m_Board->GetLifeImage()), c.after)) << PictureOf(m_Board->GetLifeImage());
    // After the break the lives picture stands at y 250, level with the particle, and not at the
    // 260 it has when the board opens.
    EXPECT_EQ(m_Board->GetLifeImage()->getPosition(), (zen::Vec2{400.0f, 250.0f}));
    GameGlobalMgr* global = GameGlobalMgr::instance();
    // No frame has run since the press, so the state changes at once and does not wait for the
    // board to leave.
    EXPECT_EQ(global->GetModeLife(), c.livesAfter);
    EXPECT_EQ(global->GetCurrentLevel(), c.levelAfter);
    EXPECT_EQ(global->GetTotalScore(), c.totalAfter);

    // A pause, a move up by 400, then a new play scene through a fade.
    m_Stage->stepSeconds(0.5);
    EXPECT_NEAR(m_Board->getPositionY(), 0.0f, 0.01f);
    m_Stage->stepSeconds(0.15);
    // Half of the 0.3 s move has passed, so half of the 400 points are covered. At about 1333
    // points a second, 15 points are some 11 ms of movement.
    EXPECT_NEAR(m_Board->getPositionY(), 200.0f, 15.0f);
    m_Stage->stepSeconds(0.15);
    EXPECT_FALSE(sceneIsChanging());
    m_Stage->stepFrames(1); // the replacement asked for at 0.8 s begins with the next frame
    ExpectFadeToANewPlayScene();
    // Longer than the 0.3 s fade, so playLayer() now finds the layer of the new scene.
    m_Stage->stepSeconds(0.5);
    PlayingGameLayer* next = m_Stage->playLayer();
    ASSERT_TRUE(next);
    EXPECT_NE(next, m_Play);
    EXPECT_EQ(next->state().m_CurLevel, c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(ByLives, PauseBoardReplay,
                         ::testing::Values(ReplayCase{"ThreeLives", 3, {490.0f, 250.0f}, "ui_life_3.png", 2, 7, 4321},
                                           ReplayCase{"TwoLives", 2, {400.0f, 250.0f}, "ui_life_2.png", 1, 7, 4321},
                                           // The last life: the run starts over.
                                           ReplayCase{"OneLife", 1, {310.0f, 250.0f}, "ui_life_1.png", 3, 1, 0},
                                           // A count the hearts cannot show breaks nowhere in particular.
                                           ReplayCase{"FourLives", 4, {0.0f, 0.0f}, "ui_life_4.png", 3, 7, 4321}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PauseBoardTest, AModeOneReplayStartsOverAtOnceWithNothingChanged)
{
    Pause(1, 2, 1500);
    Tap(*m_Stage, kReplay);
    // One frame is enough here: with no heart to break, the fade does not wait for the 0.8 s that
    // a level mode replay takes.
    m_Stage->stepFrames(1);
    ExpectFadeToANewPlayScene();
    EXPECT_EQ(Count(newSounds(), "ZS_heartBreak.mp3"), 0);
    GameGlobalMgr* global = GameGlobalMgr::instance();
    EXPECT_EQ(global->GetModeLife(), 2);
    EXPECT_EQ(global->GetCurrentLevel(), 1);
    EXPECT_EQ(global->GetTotalScore(), 1500);
    m_Stage->stepSeconds(0.5);
    ASSERT_TRUE(m_Stage->playLayer());
    EXPECT_NE(m_Stage->playLayer(), m_Play);
}

struct ReturnCase {
    const char* name;
    int mode, record, total;
    // The larger of record and total: 900 and 1200 give 1200, while 1300 and 1200 keep 1300.
    int recordAfter;
    // True also when the total only equals the record, as with 1200 and 1200.
    bool uploaded; // the leaderboard hears of the record
};
void PrintTo(const ReturnCase& c, std::ostream* os)
{
    *os << c.name;
}

class PauseBoardReturn : public PauseBoardTest, public ::testing::WithParamInterface<ReturnCase> { };

TEST_P(PauseBoardReturn, KeepsTheTotalAsTheRecordWhenNotBelowIt)
{
    const ReturnCase c = GetParam();
    // Lives 2 and level 9 differ from the 3 and 1 expected after the return, so the reset is seen
    // to happen.
    Pause(c.mode, 2, c.total, 9);
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetRecordScore(c.record);
    // Cleared after the record is set, so that the first call in the list is the first one the
    // return makes.
    host().clearCalls();
    Tap(*m_Stage, kReturn);
    EXPECT_EQ(newSounds().back(), "ZS_subBtn.mp3");
    EXPECT_EQ(global->GetModeRecordScore(GameModeOf(c.mode)), c.recordAfter);
    // The fallback of -1 matches none of the expected records, so a key that was never written is
    // noticed. Each mode has its own key.
    EXPECT_EQ(zen::SettingsStore::instance().getIntegerForKey(c.mode == 1 ? "Mode1_Record" : "Mode2_Record", -1),
              c.recordAfter);
    EXPECT_EQ(host().countOf("GoogleUploadLB") > 0, c.uploaded);
    // The native advertisement is hidden before anything else is asked of the host, the
    // leaderboard upload included.
    EXPECT_EQ(host().madeCalls().front(), "GoogleHideNative");
    EXPECT_EQ(global->GetModeLife(), 3);
    EXPECT_EQ(global->GetCurrentLevel(), 1);
    EXPECT_EQ(global->GetTotalScore(), 0);
}

TEST_F(PauseBoardTest, ReturnFadesToTheModeChoice)
{
    // Asks the factory itself: if it gives null there is no scene to fade to, and the test is
    // skipped.
    if (!CreateModeChooseScene())
        GTEST_SKIP() << "the mode choice scene is not in the game yet";
    Pause(2, 2, 10, 9);
    Tap(*m_Stage, kReturn);
    m_Stage->stepFrames(1);
    const zen::TransitionFade* fade = Fade();
    ASSERT_TRUE(fade);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    // The missing play layer tells this fade from the one a replay makes, which lasts just as
    // long.
    EXPECT_FALSE(fade->getInScene()->getChildByTag(kTagPlayLayer));
}

INSTANTIATE_TEST_SUITE_P(ByTotal, PauseBoardReturn,
                         ::testing::Values(ReturnCase{"ModeOneAbove", 1, 900, 1200, 1200, true},
                                           ReturnCase{"ModeOneEqual", 1, 1200, 1200, 1200, true},
                                           ReturnCase{"ModeOneBelow", 1, 1300, 1200, 1300, false},
                                           ReturnCase{"LevelModeAbove", 2, 0, 50, 50, true},
                                           ReturnCase{"LevelModeBelow", 2, 51, 50, 51, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The music switch and the sound switch: the same two settings as the main menu's.
struct SwitchCase {
    const char* name;
    zen::Vec2 at;
    // The tag of the mark on the board; a child with this tag exists only while the setting is
    // off.
    int markTag;
    const char* key;
    bool music; // else the sound effects
};
void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class PauseBoardSwitch : public PauseBoardTest, public ::testing::WithParamInterface<SwitchCase> { };

TEST_P(PauseBoardSwitch, ShowsTheMarkWhileOffAndStoresEachChangeAtOnce)
{
    const SwitchCase c = GetParam();
    GameGlobalMgr* global = GameGlobalMgr::instance();
    // Both lambdas read afresh on each call, so the same check serves before and after every
    // press. The -1 in the second keeps a missing key apart from a stored 0 or 1.
    const auto isOn = [&] { return c.music ? global->GetBgMusic() : global->GetEffectMusic(); };
    const auto stored = [&] { return zen::SettingsStore::instance().getIntegerForKey(c.key, -1); };
    Pause(1);
    ASSERT_TRUE(isOn());
    EXPECT_EQ(m_Board->getChildByTag(c.markTag), nullptr);

    Tap(*m_Stage, c.at);
    EXPECT_FALSE(isOn());
    EXPECT_EQ(stored(), 0);
    const zen::Node* mark = m_Board->getChildByTag(c.markTag);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->getPosition(), c.at);
    // The mark lies over its switch, one level above the menu at 1. The next press at the same
    // point must still reach the button beneath it.
    EXPECT_EQ(mark->getLocalZOrder(), 2);
    EXPECT_EQ(Count(newSounds(), "ZS_subBtn.mp3"), 1) << "switching off still clicks";

    Tap(*m_Stage, c.at);
    EXPECT_TRUE(isOn());
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(m_Board->getChildByTag(c.markTag), nullptr);
    // Switching the effects on is silent (the click came while they were off); the
    // music's switch clicks both ways.
    EXPECT_EQ(Count(newSounds(), "ZS_subBtn.mp3"), c.music ? 2 : 1);
    EXPECT_FALSE(m_Stage->stage().audio().isBackgroundMusicPlaying()) << "levels have no music";
}

INSTANTIATE_TEST_SUITE_P(Both, PauseBoardSwitch,
                         ::testing::Values(SwitchCase{"Music", kMusicSwitch, 6, "m_BackMusicFlag", true},
                                           SwitchCase{"Effects", kEffectsSwitch, 8, "m_isSound", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PauseBoardTest, OpensWithTheMarksOfTheSettingsAlreadyOff)
{
    m_Stage = std::make_unique<GameStage>();
    // Switched off before the board exists, so it has to read the settings when it opens; no press
    // on a switch has set the marks.
    GameGlobalMgr::instance()->setBgMusic(false);
    GameGlobalMgr::instance()->setEffectMusic(false);
    m_Play = m_Stage->startPlay(1);
    m_Stage->stepSeconds(0.5);
    Tap(*m_Stage, kPauseButton);
    m_Board = Board(m_Play);
    ASSERT_TRUE(m_Board);
    m_Stage->stepSeconds(0.3);
    ASSERT_TRUE(m_Board->getChildByTag(kTagPauseMusicOff));
    ASSERT_TRUE(m_Board->getChildByTag(kTagPauseEffectsOff));
    // The file names run against the tags: the music mark shows SoundOff_1.png and the effects
    // mark MusicOff_1.png. Go by the tag when changing either.
    EXPECT_TRUE(EndsWith(PictureOf(m_Board->getChildByTag(kTagPauseMusicOff)), "SoundOff_1.png"));
    EXPECT_TRUE(EndsWith(PictureOf(m_Board->getChildByTag(kTagPauseEffectsOff)), "MusicOff_1.png"));
    EXPECT_EQ(m_Board->getChildByTag(kTagPauseMusicOff)->getPosition(), kMusicSwitch);
    EXPECT_EQ(m_Board->getChildByTag(kTagPauseEffectsOff)->getPosition(), kEffectsSwitch);
    // Music back on: the mark goes, the flag is set, and no music starts in a level.
    Tap(*m_Stage, kMusicSwitch);
    EXPECT_EQ(m_Board->getChildByTag(kTagPauseMusicOff), nullptr);
    EXPECT_TRUE(GameGlobalMgr::instance()->GetBgMusic());
    EXPECT_FALSE(m_Stage->stage().audio().isBackgroundMusicPlaying());
}

} // namespace
