/*
 * Runs the application's launch, background and foreground handlers against a recording audio
 * backend and a scripted host, then checks the state they leave in the shared singletons. The
 * fixture tests call the handlers directly on a GameApp. The last test instead lets GameStage
 * launch the whole application and steps it through time. Because the director, settings store and
 * game state are process-wide, the fixture resets the director around each test.
 */
#include "app/GameApp.h"

#include "core/CoreTestEnv.h"
#include "core/GameGlobalMgr.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using zen::RecordingAudio;

class GameAppTest : public ::testing::Test {
protected:
    void SetUp() override { zen::Director::instance().reset(); }
    void TearDown() override { zen::Director::instance().reset(); }

    // Constructed before SetUp and destroyed after TearDown, so both director resets run while the
    // environment exists.
    CoreTestEnv m_Env;
};

TEST_F(GameAppTest, LaunchSetsUpViewStateSoundsClockAndFirstScene)
{
    // Must be stored before launch: the score check and the expected upload call below both depend
    // on this record.
    zen::SettingsStore::instance().setIntegerForKey("Mode1_Record", 120);
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    zen::Director& director = zen::Director::instance();
    ASSERT_NE(director.getOpenGLView(), nullptr);
    EXPECT_EQ(director.getOpenGLView()->getViewName(), "Zestora");
    EXPECT_EQ(director.getOpenGLView()->getDesignResolutionSize(), (zen::Size{800, 480}));
    EXPECT_EQ(director.getOpenGLView()->getResolutionPolicy(), zen::ResolutionPolicy::ExactFit);
    // One sixtieth of a second as a float, compared exactly.
    EXPECT_EQ(director.getAnimationInterval(), 0.016666668f);
    EXPECT_NE(director.getRunningScene(), nullptr);

    EXPECT_EQ(GameGlobalMgr::instance()->GetModeLife(), 3);
    EXPECT_EQ(GameGlobalMgr::instance()->GetModeRecordScore(GameMode::ScoreGame), 120);
    // The report of the stored record, then the main menu asking about its icon.
    EXPECT_EQ(m_Env.host().madeCalls(), (std::vector<std::string>{"GoogleUploadLB", "GoogleHasIcon"}));

    std::vector<std::string> preloaded;
    for (const auto& request : m_Env.audio().requests()) {
        if (request.op == RecordingAudio::Op::Preload) {
            preloaded.push_back(request.file);
        }
    }
    ASSERT_EQ(preloaded.size(), 16u);
    EXPECT_EQ(preloaded.front(), "ZS_blade_1.mp3");
    EXPECT_EQ(preloaded.back(), "ZS_Gangban.mp3");
}

TEST_F(GameAppTest, LaunchKeepsAViewTheShellAlreadySupplied)
{
    // Installed before launch, so the name check can tell this view from one the launch would
    // make, which is called Zestora.
    zen::GLView* shellView = zen::GLView::create("shell");
    shellView->setFrameSize(2400, 1080);
    zen::Director::instance().setOpenGLView(shellView);
    GameApp app;
    app.applicationDidFinishLaunching();
    EXPECT_EQ(zen::Director::instance().getOpenGLView(), shellView);
    EXPECT_EQ(shellView->getViewName(), "shell");
    EXPECT_EQ(shellView->getDesignResolutionSize(), (zen::Size{800, 480}));
}

TEST_F(GameAppTest, BackgroundStopsEffectsAndTimeAndForegroundResumesOnlyMusic)
{
    GameApp app;
    app.applicationDidFinishLaunching();
    auto& audio = m_Env.audio();
    audio.playBackgroundMusic("ZS_bgm_1.mp3", true);
    audio.playEffect("ZS_blade_1.mp3", false, 1, 0, 1);
    // Forgets the two play requests above, so the list compared at the end holds just what the two
    // transitions asked for.
    audio.clear();

    app.applicationDidEnterBackground();
    EXPECT_TRUE(zen::Director::instance().isAnimationStopped());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Stepping while stopped must leave this total unchanged, which shows that time really stands
    // still and not just that the flag is set.
    std::uint64_t frames = zen::Director::instance().getTotalFrames();
    zen::Director::instance().stepFrames(10);
    EXPECT_EQ(zen::Director::instance().getTotalFrames(), frames);

    app.applicationWillEnterForeground();
    EXPECT_FALSE(zen::Director::instance().isAnimationStopped());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    std::vector<RecordingAudio::Op> ops;
    for (const auto& request : audio.requests()) {
        ops.push_back(request.op);
    }
    // Effects were stopped, never resumed; only the music comes back.
    EXPECT_EQ(ops,
              (std::vector<RecordingAudio::Op>{RecordingAudio::Op::StopAllEffects, RecordingAudio::Op::PauseMusic,
                                               RecordingAudio::Op::ResumeMusic}));
}

// A phone may end an app in the background: a record that a failed write left
// unsaved is written then, once the folder takes writes again.
TEST_F(GameAppTest, BackgroundSavesWhatAFailedWriteLeftUnsaved)
{
    GameApp app;
    app.applicationDidFinishLaunching();
    const std::filesystem::path data = m_Env.folder() / "data";
    {
        // A plain file takes the name the settings folder needs, so settings.txt cannot be written
        // beneath it. The inner block closes the stream before the store is opened.
        std::ofstream(data) << "in the way";
    }
    zen::SettingsStore::instance().open((data / "settings.txt").string());
    GameGlobalMgr::instance()->SetTopLevel(22);
    // Clears the obstacle without creating the folder. Nothing in the test sets the level again,
    // so the value found below must come from the background save.
    std::filesystem::remove(data);
    app.applicationDidEnterBackground();
    std::ifstream in(data / "settings.txt");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("Top_Level\t22"), std::string::npos) << saved;
}

} // namespace

#include "support/GameStage.h"

namespace {

TEST(GameAppOnStage, TheWholeAppBootsAndRunsHeadless)
{
    GameStage::Options options;
    options.launchApp = true;
    GameStage stage(options);
    EXPECT_NE(zen::Director::instance().getRunningScene(), nullptr);
    EXPECT_FALSE(GameGlobalMgr::instance()->GetFruitList().empty()); // the built catalogue
    stage.stepSeconds(2.0);
    stage.stage().pressBack();
    stage.stepSeconds(1.0);
    // 2.0 s before Back plus 1.0 s after it, at 60 frames a second, make 180, so the Back key must
    // not stop the frame count.
    EXPECT_EQ(zen::Director::instance().getTotalFrames(), 180u);
}

} // namespace
