// The mode choice: the signs and records on the way in, at rest and swaying, which
// records are shown, what it asks of the host, the sound and the textures, the music
// coming back from play, and the keys.
#include "menus/MenuTestSupport.h"
#include "support/LayoutFile.h"

#include "engine/input/EventDispatcher.h"
#include "engine/node/Label.h"
#include "play/PlayingGameLayer.h"

namespace menus::test {
namespace {

// Walks depth first and adds a label before its own children, with siblings in child order. Tests
// that compare whole lists or index into them rely on this: mode one's record comes out before
// mode two's. The node must not be null.
void CollectLabels(zen::Node* node, std::vector<zen::Label*>& out)
{
    if (auto* label = dynamic_cast<zen::Label*>(node))
        out.push_back(label);
    for (zen::Node* child : node->getChildren())
        CollectLabels(child, out);
}

// A null root gives an empty list, so the result of modeChoice() can be passed in directly even
// when another scene is running.
std::vector<zen::Label*> LabelsOf(zen::Node* root)
{
    std::vector<zen::Label*> labels;
    if (root)
        CollectLabels(root, labels);
    return labels;
}

// Compares the whole string, so "56" does not find a label reading "1256". Returns the first match
// in tree order, or null.
zen::Label* LabelShowing(zen::Node* root, const std::string& text)
{
    for (zen::Label* label : LabelsOf(root))
        if (label->getString() == text)
            return label;
    return nullptr;
}

class ModeChoice : public MenuTest {
protected:
    // From the main menu at rest to the moment the fade into the mode choice is asked
    // for: the times below count from here.
    void askForModeChoice(const std::string& settings)
    {
        // The settings have to be in the folder before the app starts, because the launch is what
        // reads them.
        launchWith(settings);
        step(1.0);
        tap(kStartButton);
        // Half a second covers the main menu's exit animation. The scene change is then pending,
        // and the fade itself starts with the next frame.
        step(0.5);
    }
};

TEST_F(ModeChoice, SignsAndRecordsDropInOnceTheFadeIsOverThenSway)
{
    askForModeChoice(SettingsText({{"Mode1_Record", 1234}, {"Mode2_Record", 56}}));
    // Fade 0.4 s; drop 0.4 s + 0.2 s; sway from 1.2 s after the scene came in. The
    // layout files are in tests/menus/layouts/.
    struct ModeMoment {
        const char* name;
        // Seconds since askForModeChoice() returned, not since the row before.
        double at;
        const char* layout;
    };
    const ModeMoment moments[] = {
        {"during the fade", 0.2, "mode-choice-during-the-fade.layout"},
        {"half way down", 0.6, "mode-choice-half-way-down.layout"},
        {"at the bottom of the drop", 0.8, "mode-choice-at-the-bottom-of-the-drop.layout"},
        {"at rest", 1.0, "mode-choice-at-rest.layout"},
        {"swaying", 2.7, "mode-choice-swaying.layout"},
        {"one sway later", 5.7, "mode-choice-one-sway-later.layout"},
    };
    double now = 0.0;
    for (const ModeMoment& m : moments) {
        // The moments are absolute and step() takes a difference, so the rows must stay in rising
        // order: 0.2 first, then 0.6 - 0.2 = 0.4, and at the end 5.7 - 2.7 = 3.0 seconds.
        step(m.at - now);
        now = m.at;
        ModeChooseLayer* layer = modeChoice();
        ASSERT_TRUE(layer) << m.name;
        EXPECT_TRUE(zen::test::MatchesLayoutFile(layer, std::string("menus/layouts/") + m.layout)) << m.name;
    }

    ModeChooseLayer* layer = modeChoice();
    zen::Node* menu = layer->getChildByTag(kTagModeMenu);
    EXPECT_EQ(layer->getLocalZOrder(), -1);
    EXPECT_EQ(menu->getLocalZOrder(), 1);
    // FindShowing() tests its root first, so getting the sign itself back means the picture is on
    // the tagged node and not on something below it.
    EXPECT_EQ(FindShowing(menu->getChildByTag(kTagModeOneSign), "ui_xg1.png"), menu->getChildByTag(kTagModeOneSign));
    EXPECT_EQ(FindShowing(menu->getChildByTag(kTagModeTwoSign), "ui_xg2.png"), menu->getChildByTag(kTagModeTwoSign));
    zen::Node* backdrop = FindShowing(layer, "mode_bg.png");
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->getPosition(), (zen::Vec2{400, 240}));
    zen::Node* back = FindShowing(menu, "ui_tb_12.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPosition(), kModeBackButton);
    EXPECT_FLOAT_EQ(back->getScale(), 1.1f);
    // Both records are short enough to keep the full scale of 0.65. Each is turned by its own
    // angle, in opposite directions.
    for (auto [text, rotation] : {std::pair{"1234", 5.5f}, std::pair{"56", -8.5f}}) {
        zen::Label* label = LabelShowing(layer, text);
        ASSERT_TRUE(label) << text;
        EXPECT_FLOAT_EQ(label->getScale(), 0.65f) << text;
        EXPECT_FLOAT_EQ(label->getRotation(), rotation) << text;
    }
}

struct RecordCase {
    const char* name;
    int mode1, mode2;
    // The expected texts in tree order, mode one's before mode two's.
    std::vector<std::string> shown;
};

class ModeChoiceRecords : public ModeChoice, public ::testing::WithParamInterface<RecordCase> { };

TEST_P(ModeChoiceRecords, ShowsOnlyRecordsAboveZero)
{
    const RecordCase& c = GetParam();
    askForModeChoice(SettingsText({{"Mode1_Record", c.mode1}, {"Mode2_Record", c.mode2}}));
    // The fade takes 0.4 s and the drop 0.6 s, so at 1.0 s the signs have arrived, while the sway
    // starts at 1.2 s. The positions below are compared inside that gap.
    step(1.0);
    std::vector<std::string> shown;
    for (zen::Label* label : LabelsOf(modeChoice()))
        shown.push_back(label->getString());
    EXPECT_EQ(shown, c.shown);
    // The signs come down whether or not a record hangs under them.
    zen::Node* menu = modeChoice()->getChildByTag(kTagModeMenu);
    EXPECT_EQ(menu->getChildByTag(kTagModeOneSign)->getPosition(), kModeOneSignAtRest);
    EXPECT_EQ(menu->getChildByTag(kTagModeTwoSign)->getPosition(), kModeTwoSignAtRest);
}

// One is the smallest record shown, and the largest int must appear with all its digits. The row
// names become test names unchanged, so they must not contain spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ModeChoiceRecords,
                         ::testing::Values(RecordCase{"NoRecords", 0, 0, {}},
                                           RecordCase{"NegativeRecordsAreNotShown", -5, -1, {}},
                                           RecordCase{"OnlyModeOne", 1, 0, {"1"}},
                                           RecordCase{"OnlyModeTwo", 0, 7, {"7"}},
                                           RecordCase{"Both", 300, 2147483647, {"300", "2147483647"}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A record keeps to its sign's slot however many digits it has: a long one shrinks
// (positions stay), a short one keeps the sign's own scale.
struct RecordFitCase {
    const char* name;
    int mode1, mode2;
    float widest1, widest2; // design points
    bool shrunk1, shrunk2;
};

class ModeChoiceRecordFit : public ModeChoice, public ::testing::WithParamInterface<RecordFitCase> { };

TEST_P(ModeChoiceRecordFit, StaysOnItsSign)
{
    const RecordFitCase& c = GetParam();
    askForModeChoice(SettingsText({{"Mode1_Record", c.mode1}, {"Mode2_Record", c.mode2}}));
    step(1.0);
    const std::vector<zen::Label*> labels = LabelsOf(modeChoice());
    // The loop below indexes two labels, so a missing one has to stop the test here.
    ASSERT_EQ(labels.size(), 2u);
    const float widest[] = {c.widest1, c.widest2};
    const bool shrunk[] = {c.shrunk1, c.shrunk2};
    for (std::size_t i = 0; i < 2; ++i) {
        const zen::Label* label = labels[i];
        // The content size is the width before scaling. A label 400 wide would take 260 at scale
        // 0.65, so to stay within 180 it has to go down to 0.45 or less. The 0.01 allows for float
        // rounding.
        EXPECT_LE(label->getContentSize().width * label->getScale(), widest[i] + 0.01f) << label->getString();
        EXPECT_EQ(label->getScale() < 0.65f, shrunk[i]) << label->getString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ModeChoiceRecordFit,
                         ::testing::Values(RecordFitCase{"Short", 2111, 2818, 180, 130, false, false},
                                           RecordFitCase{"SevenAndSixDigits", 1234567, 888888, 180, 130, true, true},
                                           RecordFitCase{"Widest", 2147483647, 2147483647, 180, 130, true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ModeChoice, AsksForTheBannerAndSlidesInOnlyWhenTheFadeIsOver)
{
    askForModeChoice(SettingsText({}));
    // Checked before any further step: both requests reach the host while the fade is still
    // pending.
    EXPECT_EQ(game().host().countOf("GoogleHideIcon"), 1);
    EXPECT_EQ(game().host().countOf("GoogleShowBanner"), 1);
    const auto slides = [this] {
        const std::vector<std::string> heard = game().sounds();
        return std::count(heard.begin(), heard.end(), "ZS_slide.mp3");
    };
    // Just short of the 0.4 s fade; the next step goes to 0.43 s, just past it.
    step(0.38);
    EXPECT_EQ(slides(), 0);
    step(0.05);
    EXPECT_EQ(slides(), 1);
    // Long enough for the sway to be running, which must not play the slide again.
    step(5.0);
    EXPECT_EQ(slides(), 1);
}

// Pictures only the main menu used are let go of when the mode choice is made; the
// ones still on screen stay.
TEST_F(ModeChoice, LetsUnusedTexturesGo)
{
    launch();
    step(1.0);
    zen::TextureCache& textures = zen::TextureCache::instance();
    // The test loads the picture itself, so that its absence after the tap cannot come from it
    // never having been loaded.
    ASSERT_TRUE(textures.addImage("changjing.png"));
    tap(kStartButton);
    step(0.5);
    EXPECT_FALSE(textures.getTextureForKey("changjing.png"));
    EXPECT_TRUE(textures.getTextureForKey("ui_jy1.png"));
}

struct ReturnCase {
    const char* name;
    std::string settings;
    bool musicAfterPlay;
};

class ModeChoiceFromPlay : public ModeChoice, public ::testing::WithParamInterface<ReturnCase> { };

// Play stops the music; the mode choice starts it again when the switch is on.
TEST_P(ModeChoiceFromPlay, StartsTheMusicAgainWhenItIsOn)
{
    askForModeChoice(GetParam().settings);
    // The fade has to be over before the tap, since touches during a fade reach nothing.
    step(1.5);
    tap(kModeTwoSignAtRest);
    step(0.3);
    // stepThroughFade() returns at once when no transition runs, so one frame is needed first to
    // turn the pending change into a fade.
    game().stepFrames(1);
    stepThroughFade();
    ASSERT_TRUE(game().playLayer());
    EXPECT_FALSE(game().stage().audio().isBackgroundMusicPlaying());
    // The Back key leaves play only after the level has ended, so the level is failed first.
    game().playLayer()->LevelFailShow();
    game().stage().pressBack();
    game().stepFrames(1);
    stepThroughFade();
    ASSERT_TRUE(modeChoice());
    EXPECT_EQ(game().stage().audio().isBackgroundMusicPlaying(), GetParam().musicAfterPlay);
}

// With nothing stored the music switch counts as on; a stored 0 turns it off.
INSTANTIATE_TEST_SUITE_P(Cases, ModeChoiceFromPlay,
                         ::testing::Values(ReturnCase{"MusicOn", SettingsText({}), true},
                                           ReturnCase{"MusicOff", SettingsText({{"m_BackMusicFlag", 0}}), false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ModeChoice, OnlyTheBackKeyLeads)
{
    askForModeChoice(SettingsText({}));
    // Keys pressed during the fade would be ignored and prove nothing, so the fade is started and
    // run out first.
    game().stepFrames(1);
    stepThroughFade();
    step(1.0);
    zen::EventDispatcher& keys = zen::Director::instance().getEventDispatcher();
    for (zen::KeyCode key : {zen::KeyCode::Enter, zen::KeyCode::Space, zen::KeyCode::Menu}) {
        // Press and release are both sent, so a handler on either one would show itself.
        keys.keyPressed(key);
        keys.keyReleased(key);
    }
    // A scene change asked for by one of these keys would start its fade in this frame.
    game().stepFrames(1);
    EXPECT_FALSE(zen::Director::instance().isInTransition());
    const std::size_t heard = game().sounds().size();
    game().stage().pressBack();
    game().stepFrames(1);
    EXPECT_TRUE(zen::Director::instance().isInTransition());
    EXPECT_EQ(game().sounds().size(), heard) << "the Back key goes back without a click";
    stepThroughFade();
    EXPECT_TRUE(mainMenu());
}

} // namespace
} // namespace menus::test
