/*
 * Plays a small scene through Stage the way a player would, with touches and the Back key at
 * points of the 800 x 480 design, and checks what comes of it: presses, sounds, drawn frames, the
 * tree as text, files on disk. Stage takes over objects the whole process shares, such as the
 * director, the search paths, the audio player and the settings store, and lets go of them when it
 * is destroyed. So tests that look at what remains keep their Stage in an inner block and check
 * after it.
 */
#include "engine/stage/Stage.h"

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/io/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/node/Menu.h"
#include "engine/node/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "tests/engine/resources/ContentFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zen::test {
namespace {

// The scene of these tests: a button at (600, 100) that plays a click, and a layer
// that hears the Back key.
class TestLayer : public Layer {
public:
    static TestLayer* create() { return zen::create<TestLayer>(); }
    bool init()
    {
        Layer::init();
        MenuItemImage* button = MenuItemImage::create("button.png", "button.png", [this](Ref*) {
            ++presses;
            AudioPlayer::instance().playEffect("ZS_click.mp3", false, 1, 0, 1);
        });
        if (!button)
            return false;
        // The menu's centre is (400, 240), half of 800 x 480, so this offset puts the button at
        // the (600, 100) the tests tap.
        button->setPosition(200, -140); // the menu sits at the window's centre
        addChild(Menu::create({button}), 1, 7);
        setKeyboardEnabled(true);
        return true;
    }
    void onKeyReleased(KeyCode key) override { backs += key == KeyCode::Back; }
    void onExit() override
    {
        if (log)
            log->push_back("scene exit");
        Layer::onExit();
    }
    int presses = 0;
    int backs = 0;
    // Set by the test of the hooks alone and not owned; the list must outlive the layer, which
    // writes to it while the Stage is torn down.
    std::vector<std::string>* log = nullptr;
};

class StageTest : public ::testing::Test {
protected:
    StageTest() { m_Content.writePng("button.png", 40, 20); }
    StageOptions options(Size frame = {800, 480}) const
    {
        StageOptions o;
        o.searchPaths = {m_Content.root()};
        o.frameSize = frame;
        return o;
    }
    // The layer has tag 1 and its menu tag 7, hence the paths {1} and {1, 7} in the tests.
    static TestLayer* bootTestScene(Stage& stage)
    {
        Scene* scene = Scene::create();
        TestLayer* layer = TestLayer::create();
        scene->addChild(layer, 0, 1);
        stage.boot(scene);
        return layer;
    }

private:
    ContentFixture m_Content;
};

TEST_F(StageTest, TapsAtDesignPointsWhateverTheWindowSize)
{
    // The same size as the design, twice it, and one of another shape (4:3 against 5:3). The
    // tapped points stay those of the design. A new Stage each time starts the presses and sounds
    // from none.
    for (Size frame : {Size{800, 480}, Size{1600, 960}, Size{1024, 768}}) {
        Stage stage(options(frame));
        TestLayer* layer = bootTestScene(stage);
        ASSERT_NE(layer, nullptr);
        stage.tap(600, 100);
        stage.tap(100, 400); // nothing there
        EXPECT_EQ(layer->presses, 1) << frame.width << " x " << frame.height;
        EXPECT_EQ(stage.sounds(), (std::vector<std::string>{"ZS_click.mp3"}));

        // A drag that leaves the button before lifting does not press it.
        stage.touchDown(600, 100);
        stage.touchMove(300, 300);
        stage.touchUp(300, 300);
        EXPECT_EQ(layer->presses, 1);
    }
}

TEST_F(StageTest, BackKeyReachesTheLayer)
{
    Stage stage(options());
    TestLayer* layer = bootTestScene(stage);
    stage.pressBack();
    EXPECT_EQ(layer->backs, 1);
}

TEST_F(StageTest, FindsNodesByTagPathThroughATransition)
{
    Stage stage(options());
    TestLayer* layer = bootTestScene(stage);
    EXPECT_EQ(stage.findByTagPath({1}), layer);
    EXPECT_NE(dynamic_cast<Menu*>(stage.findByTagPath({1, 7})), nullptr);
    EXPECT_EQ(stage.findByTagPath({1, 8}), nullptr);
    EXPECT_EQ(stage.findByTagPath({2, 7}), nullptr);

    Scene* next = Scene::create();
    Node* marker = Node::create();
    next->addChild(marker, 0, 5);
    // Two frames into a fade of 0.5 s it is still running, and the path already starts in the
    // scene being entered. Another 0.5 s brings the time past the end, and the same path must go
    // on finding the same node.
    Director::instance().replaceScene(TransitionFade::create(0.5f, next));
    stage.stepFrames(2);
    ASSERT_TRUE(Director::instance().isInTransition());
    EXPECT_EQ(stage.findByTagPath({5}), marker);
    stage.stepSeconds(0.5);
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_EQ(stage.findByTagPath({5}), marker);
}

TEST_F(StageTest, DumpsTheTreeAsIndentedText)
{
    Stage stage(options());
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create("button.png");
    sprite->setPosition(10, 20.5f);
    sprite->setScale(2, 0.5f);
    sprite->setRotation(45);
    sprite->setOpacity(100);
    // Gets a line with its own values: opacity 255 under a parent of 100, and visible=0 instead of
    // being left out.
    Node* hidden = Node::create();
    hidden->setVisible(false);
    sprite->addChild(hidden, -3, 9);
    scene->addChild(sprite, 2, 4);
    stage.boot(scene);
    EXPECT_EQ(stage.dumpTree(),
              "Scene tag=-1 pos=(0,0) scale=(1,1) rot=0 opacity=255 visible=1 z=0\n"
              "  Sprite tag=4 pos=(10,20.5) scale=(2,0.5) rot=45 opacity=100 visible=1 z=2\n"
              "    Node tag=9 pos=(0,0) scale=(1,1) rot=0 opacity=255 visible=0 z=-3\n");
}

TEST_F(StageTest, GivesTheGameADataFolderAndTakesItAway)
{
    std::string folder;
    {
        Stage stage(options());
        folder = stage.dataFolder();
        EXPECT_EQ(FileUtils::instance().getWritablePath(), folder);
        EXPECT_NE(folder.find("zestora-stage-"), std::string::npos);
        bootTestScene(stage);
        ASSERT_TRUE(SettingsStore::instance().isOpen());
        SettingsStore::instance().setIntegerForKey("Top_Level", 12);
        EXPECT_TRUE(std::filesystem::exists(stage.settingsPath()));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(SettingsStore::instance().isOpen());
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
}

TEST_F(StageTest, AKeptFolderCanBeLaunchedAgain)
{
    std::string folder;
    {
        StageOptions o = options();
        o.keepDataFolder = true;
        Stage stage(o);
        folder = stage.dataFolder();
        bootTestScene(stage);
        SettingsStore::instance().setIntegerForKey("Mode1_Record", 300);
    }
    ASSERT_TRUE(std::filesystem::exists(folder));
    {
        StageOptions o = options();
        // keepDataFolder is left unset here; the folder stays because the test handed it in.
        o.dataFolder = folder;
        Stage stage(o);
        bootTestScene(stage);
        EXPECT_EQ(SettingsStore::instance().getIntegerForKey("Mode1_Record"), 300);
    }
    EXPECT_TRUE(std::filesystem::exists(folder)); // given folders are the caller's
    {
        // A settings file put into a fresh stage's folder before boot is what the
        // game reads at launch.
        Stage stage(options());
        // Has to come before boot, where the settings are read; a copy made later would not reach
        // the game.
        std::filesystem::copy_file(std::filesystem::path(folder) / "settings.txt", stage.settingsPath(),
                                   std::filesystem::copy_options::overwrite_existing);
        bootTestScene(stage);
        EXPECT_EQ(SettingsStore::instance().getIntegerForKey("Mode1_Record"), 300);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(StageTest, HooksRunAroundTheGame)
{
    // Declared outside the block, as the scene and the tear-down hooks still write to it while the
    // Stage is destroyed.
    std::vector<std::string> log;
    {
        Stage stage(options());
        stage.addSetUpHook([&] { log.push_back("set up 1"); });
        stage.addSetUpHook([&] { log.push_back("set up 2"); });
        stage.addTearDownHook([&] { log.push_back("tear down 1"); });
        stage.addTearDownHook([&] { log.push_back("tear down 2"); });
        // Here the launch is a function that starts the scene itself. It runs after the set-up
        // hooks, which go in the order they were added. At the end the scene leaves first and the
        // tear-down hooks follow in reverse, so the last one added is undone first.
        stage.boot([&] {
            log.push_back("launch");
            Scene* scene = Scene::create();
            TestLayer* layer = TestLayer::create();
            layer->log = &log;
            scene->addChild(layer);
            Director::instance().runWithScene(scene);
        });
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"set up 1", "set up 2", "launch", "scene exit", "tear down 2", "tear down 1"}));
}

TEST_F(StageTest, PutsTheAudioAndPathsBack)
{
    // Compared by address: instance() gives whichever player is in place at the moment.
    AudioPlayer* before = &AudioPlayer::instance();
    std::vector<std::string> paths = FileUtils::instance().getSearchPaths();
    {
        Stage stage(options());
        EXPECT_EQ(&AudioPlayer::instance(), &stage.audio());
        EXPECT_NE(&AudioPlayer::instance(), before);
    }
    EXPECT_EQ(&AudioPlayer::instance(), before);
    EXPECT_EQ(FileUtils::instance().getSearchPaths(), paths);
}

TEST_F(StageTest, StepsTimeAndDrawsEachFrame)
{
    Stage stage(options());
    bootTestScene(stage);
    // One second is 60 steps, and the count is exact because boot steps no frame. The scene draws
    // one picture, so one quad a frame makes 60.
    stage.stepSeconds(1.0);
    EXPECT_EQ(Director::instance().getTotalFrames(), 60u);
    EXPECT_EQ(stage.renderer().totalQuadCount(), 60u); // the button, once a frame
}

} // namespace
} // namespace zen::test
