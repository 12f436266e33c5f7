// A run headless, in this process, on the tests' own scene: recorded input replays to
// the same summary line, from the settings the recording started with and without
// touching the player's folder; screenshots show the scene; the host's exit ends the
// run; a session that cannot be read fails the run instead of replaying nothing.
#include "desktop/GameRun.h"

#include "core/host/HostBridge.h"
#include "desktop/DesktopTestSupport.h"
#include "desktop/Launcher.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <sstream>

namespace {

using namespace desktop;
using namespace desktop::test;

// A point in view pixels of the 800 x 480 headless view (y down).
InputEvent At(InputType type, float designX, float designY)
{
    return {0, type, designX, 480.0f - designY};
}

InputEvent KeyUp(zen::KeyCode key)
{
    return {0, InputType::KeyUp, 0, 0, key};
}

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override { GameGlobalMgr::instance()->ResetForTests(); }
    void TearDown() override { GameGlobalMgr::instance()->ResetForTests(); }

    Options headless() const
    {
        Options options;
        options.headless = true;
        options.dataDir = m_Data.path().string();
        return options;
    }

    RunHooks hooks() const
    {
        RunHooks hooks;
        hooks.afterLaunch = RunTestScene;
        return hooks;
    }

    // Runs headless for `frames` frames, giving the scripted input at its frames, as a
    // bot or the window would; returns the summary line.
    std::string runScripted(Options options, const std::vector<InputEvent>& script, std::uint64_t frames)
    {
        std::ostringstream out;
        std::ostringstream err;
        GameRun run(std::move(options), hooks(), out, err);
        EXPECT_TRUE(run.prepare(false)) << err.str();
        run.deliverLive({0, InputType::View, 800, 480});
        for (std::uint64_t frame = 0; frame < frames; ++frame) {
            for (const InputEvent& event : script) {
                if (event.frame == frame)
                    run.deliverLive(event);
            }
            run.step();
        }
        EXPECT_EQ(run.finish(), 0) << err.str();
        GameGlobalMgr::instance()->ResetForTests();
        return LastLine(out.str());
    }

    std::string replay(const std::string& session, int expectedStatus = 0)
    {
        Options options;
        options.headless = true;
        options.replayFile = session;
        std::ostringstream out;
        m_ReplayErrors.str("");
        EXPECT_EQ(RunGame(options, hooks(), out, m_ReplayErrors), expectedStatus) << m_ReplayErrors.str();
        GameGlobalMgr::instance()->ResetForTests();
        return LastLine(out.str());
    }

    static std::vector<InputEvent> Script()
    {
        std::vector<InputEvent> script{
            At(InputType::TouchDown, kButtonX, kButtonY),
            At(InputType::TouchMove, kButtonX + 5, kButtonY),
            At(InputType::TouchUp, kButtonX + 5, kButtonY),
            KeyUp(zen::KeyCode::Back),
            At(InputType::TouchDown, kButtonX - 20, kButtonY + 10),
            At(InputType::TouchUp, kButtonX - 20, kButtonY + 10),
            // A touch outside the button fires nothing.
            At(InputType::TouchDown, 50, 50),
            At(InputType::TouchUp, 50, 50),
        };
        const std::uint64_t frames[] = {10, 11, 14, 30, 75, 75, 90, 95};
        for (std::size_t i = 0; i < script.size(); ++i)
            script[i].frame = frames[i];
        return script;
    }

    TempFolder m_Data;
    TempFolder m_Work;
    std::ostringstream m_ReplayErrors;
};

TEST_F(GameRunTest, ARecordedRunReplaysToTheSameLine)
{
    Options options = headless();
    options.recordFile = m_Work.file("session.jsonl");
    options.host.videoSeconds = 1.5; // a shaping option rides along in the session
    options.shaping["video-seconds"] = "1.5";
    const std::string recorded = runScripted(options, Script(), 150);
    EXPECT_EQ(g_ButtonFires, 2);
    EXPECT_NE(recorded.find("\"frames\":150,"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\"level\":3,"), std::string::npos) << recorded; // two presses
    EXPECT_NE(recorded.find("\"lives\":2,"), std::string::npos) << recorded; // one Back
    EXPECT_NE(recorded.find("\"top_level\":2,"), std::string::npos) << recorded;

    EXPECT_EQ(WithoutWallTime(replay(options.recordFile)), WithoutWallTime(recorded)) << m_ReplayErrors.str();
    EXPECT_EQ(g_ButtonFires, 2);
}

TEST_F(GameRunTest, AReplayStartsFromTheRecordedSettingsAndLeavesThePlayersAlone)
{
    zen::SettingsStore& store = zen::SettingsStore::instance();
    store.open(m_Data.file("settings.txt"));
    store.setIntegerForKey("Mode1_Record", 777);
    store.close();

    Options options = headless();
    options.recordFile = m_Work.file("session.jsonl");
    const std::string recorded = runScripted(options, Script(), 120);
    EXPECT_NE(recorded.find("\"mode1_record\":777,"), std::string::npos) << recorded;

    // The player moves on; the session must not follow, nor change their file.
    store.open(m_Data.file("settings.txt"));
    store.setIntegerForKey("Mode1_Record", 5);
    store.close();
    const std::string before = ReadText(m_Data.file("settings.txt"));
    EXPECT_EQ(WithoutWallTime(replay(options.recordFile)), WithoutWallTime(recorded)) << m_ReplayErrors.str();
    EXPECT_EQ(ReadText(m_Data.file("settings.txt")), before);
}

TEST_F(GameRunTest, ASessionThatStoppedEarlyReplaysWhatItHas)
{
    Options options = headless();
    options.recordFile = m_Work.file("session.jsonl");
    runScripted(options, Script(), 120);
    // Cut the end line off, as a crash of the recording run would.
    std::string text = ReadText(options.recordFile);
    text.erase(text.rfind("{\"frame\""));
    WriteText(options.recordFile, text);

    const std::string line = replay(options.recordFile);
    EXPECT_NE(line.find("\"frames\":95,"), std::string::npos) << line; // the last event's frame
    EXPECT_NE(m_ReplayErrors.str().find("no end line"), std::string::npos);
}

TEST_F(GameRunTest, AnUnreadableSessionFailsTheRun)
{
    WriteText(m_Work.file("bad.jsonl"), "{\"zestora_session\":1}\n{\"frame\":3,\"type\":\"warp\"}\n");
    EXPECT_EQ(replay(m_Work.file("bad.jsonl"), 1), "");
    EXPECT_NE(m_ReplayErrors.str().find("unknown type 'warp'"), std::string::npos) << m_ReplayErrors.str();
    EXPECT_EQ(replay(m_Work.file("missing.jsonl"), 1), "");
}

// A frame no run of this binary reaches would keep the replay going for ages.
TEST_F(GameRunTest, ASessionBeyondTheLongestRunIsRefused)
{
    const std::string header = R"({"zestora_session":1,"version":"t","options":{},"settings_hex":null})";
    for (const std::string& tail : {std::string(R"({"frame":100000000000,"type":"end"})"),
                                    std::string(R"({"frame":100000000000,"type":"background"})")}) {
        WriteText(m_Work.file("far.jsonl"), header + "\n" + tail + "\n");
        EXPECT_EQ(replay(m_Work.file("far.jsonl"), 1), "") << tail;
        const std::string errors = m_ReplayErrors.str();
        EXPECT_NE(LastLine(errors).find("beyond the longest run"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("beyond"), errors.rfind("beyond")) << "said once: " << errors;
    }
}

// The disk fills up (here: the pipe the session goes to closes) after the run began.
TEST_F(GameRunTest, ARecordingThatFailsDuringTheRunFailsTheRun)
{
    const std::string fifo = m_Work.file("session.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    Options options = headless();
    options.recordFile = fifo;
    options.seconds = 0.5;
    RunHooks closeTheReader = hooks();
    closeTheReader.afterLaunch = [reader] {
        RunTestScene();
        ::close(reader); // the header is written; the next line has nowhere to go
    };
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGame(options, closeTheReader, out, err), 1);
    std::signal(SIGPIPE, oldPipe);
    const std::string errors = err.str();
    EXPECT_NE(errors.find("cannot write the session"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST_F(GameRunTest, ARecordingThatCannotBeWrittenFailsBeforeTheRun)
{
    Options options = headless();
    options.recordFile = m_Work.file("no/such/folder/session.jsonl");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGame(options, hooks(), out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("cannot write the session"), std::string::npos);
}

TEST_F(GameRunTest, AHeadlessScreenshotShowsTheSceneAtItsTime)
{
    Options options = headless();
    options.screenshotFile = m_Work.file("shot.png");
    options.screenshotAt = 0.5;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunGame(options, hooks(), out, err), 0) << err.str();
    // Without --seconds the run goes as far as the picture.
    EXPECT_NE(out.str().find("\"frames\":30,"), std::string::npos) << out.str();

    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(options.screenshotFile.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    const auto at = [&](float x, float y) {
        const std::size_t i = (std::size_t(480 - y) * width + std::size_t(x)) * 4;
        return std::uint32_t(pixels[i]) << 24 | std::uint32_t(pixels[i + 1]) << 16 | std::uint32_t(pixels[i + 2]) << 8 |
            pixels[i + 3];
    };
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(at(kButtonX, kButtonY), kButtonColour);
    EXPECT_EQ(at(100, 100), kBackgroundColour);
    stbi_image_free(pixels);
}

// The host's screens are drawn by the front end, over the scene, by whichever renderer
// draws it: a screenshot shows them only when asked, and the run itself (its line, its
// host calls) is the same.
class HostOverlayPicture : public GameRunTest, public ::testing::WithParamInterface<const char*> { };

INSTANTIATE_TEST_SUITE_P(Renderers, HostOverlayPicture, ::testing::Values("sdl", "gles2"),
                         [](const auto& row) { return std::string(row.param); });

TEST_P(HostOverlayPicture, IsInAScreenshotOnlyWhenAsked)
{
    RunHooks playVideo = hooks();
    playVideo.afterLaunch = [] {
        RunTestScene();
        HostBridge::PlayVideoAD();
    };
    const auto shoot = [&](bool overlay, const std::string& name) {
        Options options = headless();
        options.screenshotFile = m_Work.file(name);
        options.screenshotAt = 0.5;
        options.screenshotHostOverlay = overlay;
        options.renderer = GetParam();
        options.hostLogFile = m_Work.file(name + ".host.jsonl");
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunGame(options, playVideo, out, err), 0) << err.str();
        GameGlobalMgr::instance()->ResetForTests();
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(options.screenshotFile.c_str(), &width, &height, &channels, 4);
        std::vector<std::uint8_t> picture;
        if (pixels)
            picture.assign(pixels, pixels + std::size_t(width) * height * 4);
        stbi_image_free(pixels);
        return std::pair{WithoutWallTime(LastLine(out.str())), picture};
    };
    const auto [plainLine, plain] = shoot(false, "plain.png");
    const auto [overlaidLine, overlaid] = shoot(true, "overlaid.png");
    ASSERT_EQ(plain.size(), 800u * 480u * 4u);
    ASSERT_EQ(overlaid.size(), plain.size());
    EXPECT_EQ(overlaidLine, plainLine);
    EXPECT_EQ(ReadText(m_Work.file("overlaid.png.host.jsonl")), ReadText(m_Work.file("plain.png.host.jsonl")));
    // The background at (100, 100) is dimmed under the video's screen, not replaced.
    const std::size_t i = (std::size_t(480 - 100) * 800 + 100) * 4;
    const std::uint32_t seen = std::uint32_t(plain[i]) << 24 | std::uint32_t(plain[i + 1]) << 16 |
        std::uint32_t(plain[i + 2]) << 8 | plain[i + 3];
    EXPECT_EQ(seen, kBackgroundColour);
    EXPECT_LT(int(overlaid[i]) + overlaid[i + 1] + overlaid[i + 2], int(plain[i]) + plain[i + 1] + plain[i + 2]);
    // The countdown's text is white in the middle of the picture.
    int white = 0;
    for (int y = 220; y < 260; ++y)
        for (int x = 200; x < 600; ++x)
            white += overlaid[(std::size_t(y) * 800 + x) * 4] > 240;
    EXPECT_GT(white, 100);
}

// The level intro's gift box (at (400, 240), scale 0.7) stands over the hearts' row
// (at (400, 180)): between the box's shadow and the middle heart the board shows.
TEST_F(GameRunTest, TheIntroGiftBoxStandsClearOfTheMiddleHeart)
{
    Options options = headless();
    options.play = true;
    options.playMode = 2;
    options.playLevel = 5;
    options.screenshotFile = m_Work.file("intro.png");
    options.screenshotAt = 1.0;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunGame(options, {}, out, err), 0) << err.str();
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(options.screenshotFile.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    const auto rgb = [&](int x, int rowFromTop) {
        const stbi_uc* p = pixels + (std::size_t(rowFromTop) * width + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Design y 199 to 207, just above the middle heart's top; x 345 is plain board.
    for (int row = 480 - 207; row <= 480 - 199; ++row) {
        const auto box = rgb(400, row), board = rgb(345, row);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(box[c], board[c], 6) << "row " << row;
    }
    stbi_image_free(pixels);
}

TEST_F(GameRunTest, AScreenshotThatCannotBeWrittenFailsTheRun)
{
    Options options = headless();
    options.screenshotFile = m_Work.file("no/such/folder/shot.png");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGame(options, hooks(), out, err), 1);
    EXPECT_NE(err.str().find("cannot write the picture"), std::string::npos) << err.str();
}

TEST_F(GameRunTest, TheHostsExitEndsTheRun)
{
    RunHooks exitSoon;
    exitSoon.afterLaunch = [] {
        RunTestScene();
        zen::Director::instance().getRunningScene()->scheduleOnce([](float) { HostBridge::GoogleExitGame(); }, 0.5f,
                                                                  "exit");
    };
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGame(headless(), exitSoon, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\"frames\":30,"), std::string::npos) << out.str();
}

// The app's own first scene: the Back key on the main menu asks the host to close,
// and the run ends there with its summary line and status 0.
TEST_F(GameRunTest, TheBackKeyOnTheMainMenuEndsTheRun)
{
    RunHooks backSoon;
    backSoon.afterLaunch = [] {
        zen::Director::instance().getRunningScene()->scheduleOnce(
            [](float) { zen::Director::instance().getEventDispatcher().keyReleased(zen::KeyCode::Back); }, 0.5f,
            "back");
    };
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGame(headless(), backSoon, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\"frames\":30,"), std::string::npos) << out.str();
}

TEST_F(GameRunTest, AHeadlessRunLastsTenSecondsUnlessToldOtherwise)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGame(headless(), hooks(), out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\"sim_seconds\":10.000,\"frames\":600,"), std::string::npos) << out.str();
}

TEST_F(GameRunTest, ADamagedSettingsFileSetAsideIsToldOnStandardError)
{
    WriteText((m_Data.path() / "settings.txt").string(), "not settings");
    Options options = headless();
    options.seconds = 0.1;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGame(options, hooks(), out, err), 0) << err.str();
    const std::string aside = (m_Data.path() / "settings.txt.damaged").string();
    const std::string said = err.str();
    EXPECT_NE(said.find("moved to '" + aside + "'"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace
