// The phone library's life-cycle, without a Java VM: every entry point in the orders an
// Android life-cycle can produce, each ending with a live game or a clean no-op (the
// sanitizer build's leak checker sees what a sequence leaves behind).
#include "native/NativeGame.h"

#include "core/GameGlobalMgr.h"
#include "core/host/HostBridge.h"
#include "app/GameApp.h"
#include "core/host/RecordingHost.h"
#include "desktop/Session.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/storage/SettingsStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Integer division drops the remainder: 16,666,666 nanoseconds.
constexpr std::int64_t kFrameNanos = 1'000'000'000 / 60;

// NameOf() uses these values as indexes, so a new operation needs its name at the same place in
// that table.
enum class Op { Init, Frame, Touch, Key, Pause, Resume, SurfaceLost, SurfaceChanged, Destroy };

const char* NameOf(Op op)
{
    static const char* const names[] = {"init",   "frame",       "touch",          "key",    "pause",
                                        "resume", "surfaceLost", "surfaceChanged", "destroy"};
    return names[static_cast<int>(op)];
}

// Counts what the game asks of its renderer.
class CountingViewRenderer final : public native::ViewRenderer {
public:
    // Kept outside the renderer, in the fixture, so that the numbers can still be read after
    // destroy() has deleted the renderer.
    struct Counts {
        int made = 0;
        int contextsLost = 0;
        int width = 0, height = 0;
        std::size_t lastFrameQuads = 0;
    };
    // Holds a reference, so the counts must outlive the renderer.
    explicit CountingViewRenderer(Counts& counts)
        : m_Counts(counts)
    {
        ++m_Counts.made;
    }
    // Last chance to save the quad count: m_Renderer dies right after this body has run.
    ~CountingViewRenderer() override { m_Counts.lastFrameQuads = m_Renderer.frameQuadCount(); }
    zen::Renderer& renderer() override { return m_Renderer; }
    void setViewport(int width, int height) override
    {
        m_Counts.width = width;
        m_Counts.height = height;
    }
    void contextLost() override { ++m_Counts.contextsLost; }
    std::size_t frameQuads() const { return m_Renderer.frameQuadCount(); }

private:
    Counts& m_Counts;
    zen::NullRenderer m_Renderer;
};

class NativeGameTest : public testing::Test {
protected:
    // The game gets a factory rather than a renderer, and made counts how often it is used. The
    // recording host is in place before a test can call init(), so what the game asks of its host
    // is recorded and needs no Java VM.
    NativeGameTest()
        : m_Game(native::NativeOptions{.makeRenderer = [this]() -> std::unique_ptr<native::ViewRenderer> {
                                           return std::make_unique<CountingViewRenderer>(m_Drawn);
                                       },
                                       .makeAudio = {}})
    {
        HostBridge::setBackend(std::make_unique<RecordingHost>());
    }
    ~NativeGameTest() override
    {
        // The game goes first, while the host backend it may still call exists. Destroying a game
        // that is not running does nothing, so tests may have done it already.
        m_Game.destroy();
        HostBridge::setBackend(nullptr);
    }

    // Passes on the game's answer: an empty string when the game started, otherwise the reason for
    // the refusal.
    std::string init(int width = 800, int height = 480)
    {
        return m_Game.init(ZESTORA_CONTENT_DIR, m_Data.path().string(), width, height);
    }
    // One host frame later; returns the game frames it ran.
    int frame()
    {
        // The clock moves even when no game runs or it is paused. The first call after init or
        // resume only sets the game's clock and returns 0, so 60 calls after init run 59 game
        // frames.
        m_Now += kFrameNanos;
        return m_Game.frame(m_Now);
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }
    void apply(Op op)
    {
        switch (op) {
        // The answer is dropped on purpose: in the "init twice" row the second init is refused,
        // and the game that runs is what counts.
        case Op::Init: init(); break;
        case Op::Frame: frame(); break;
        // A finger down with no lift. View y counts from the top and design y from the bottom, so
        // 310 in a view 480 high is design y 170, on the start button.
        case Op::Touch: m_Game.touch(0, 0, 400, 310); break;
        case Op::Key: m_Game.key(native::kKeyCodeBack); break;
        case Op::Pause: m_Game.pause(); break;
        case Op::Resume: m_Game.resume(); break;
        case Op::SurfaceLost: m_Game.surfaceLost(); break;
        case Op::SurfaceChanged: m_Game.surfaceChanged(1280, 720); break;
        case Op::Destroy: m_Game.destroy(); break;
        }
    }
    // Taps the main menu's start button (400, 170 in design points) with finger `id`.
    void tapStart(int id = 0)
    {
        m_Game.touch(0, id, 400, 310);
        // Lets a frame pass between down and up, with the finger still on the button.
        frame();
        m_Game.touch(1, id, 400, 310);
    }
    std::string sceneAfterASecond()
    {
        // Ninety host frames are 1.5 seconds, enough for a menu's way out and the fade that
        // follows.
        frames(90);
        const std::string line = m_Game.summaryLine();
        const auto at = line.find("\"scene\":");
        // The key with its quotes and colon is 8 characters long. The value runs up to the next
        // comma and keeps its own quotes, which is why callers compare with "\"GameBeginLayer\"".
        // An empty summary gives an empty string.
        return at == std::string::npos ? "" : line.substr(at + 8, line.find(',', at) - at - 8);
    }

    zen::test::TempFolder m_Data{"native-game"};
    // Declared before m_Game, so it is destroyed after it; the renderer writes to it from its
    // destructor.
    CountingViewRenderer::Counts m_Drawn;
    native::NativeGame m_Game;
    std::int64_t m_Now = 0;
};

struct LifeCycle {
    const char* name;
    std::vector<Op> ops;
    bool running; // after the sequence
};

class NativeLifeCycle : public NativeGameTest, public testing::WithParamInterface<LifeCycle> { };

// A sequence must not end paused, since the test expects isPaused() to be false for every row. No
// running row sends the Back key or a full tap, so the scene stays the main menu.
const LifeCycle kLifeCycles[] = {
    {"everything before init",
     {Op::Frame, Op::Touch, Op::Key, Op::Pause, Op::Resume, Op::SurfaceLost, Op::SurfaceChanged, Op::Destroy},
     false},
    {"a plain run", {Op::Init, Op::Frame, Op::Frame}, true},
    {"destroy twice", {Op::Init, Op::Frame, Op::Destroy, Op::Destroy}, false},
    {"everything after destroy",
     {Op::Init, Op::Frame, Op::Destroy, Op::Frame, Op::Touch, Op::Key, Op::Pause, Op::Resume, Op::SurfaceLost,
      Op::SurfaceChanged},
     false},
    {"resume without pause", {Op::Init, Op::Resume, Op::Frame, Op::Frame}, true},
    {"pause twice, resume twice", {Op::Init, Op::Frame, Op::Pause, Op::Pause, Op::Resume, Op::Resume, Op::Frame}, true},
    {"destroy while paused, init again", {Op::Init, Op::Pause, Op::Destroy, Op::Init, Op::Frame}, true},
    {"init after destroy", {Op::Init, Op::Frame, Op::Destroy, Op::Init, Op::Frame}, true},
    {"init twice", {Op::Init, Op::Init, Op::Frame}, true},
    {"context lost and back", {Op::Init, Op::Frame, Op::SurfaceLost, Op::SurfaceChanged, Op::Frame}, true},
    {"context lost while paused", {Op::Init, Op::Frame, Op::Pause, Op::SurfaceLost, Op::Resume, Op::Frame}, true},
    {"a touch left down at pause", {Op::Init, Op::Frame, Op::Touch, Op::Pause, Op::Resume, Op::Frame}, true},
};

TEST_P(NativeLifeCycle, EndsWithALiveGameOrACleanNoOp)
{
    const LifeCycle& c = GetParam();
    // Collects the operations applied so far, so that a failed check names the order that led to
    // it.
    std::string done;
    for (Op op : c.ops) {
        apply(op);
        done += std::string(NameOf(op)) + " ";
    }
    SCOPED_TRACE(done);
    EXPECT_EQ(m_Game.isRunning(), c.running);
    EXPECT_FALSE(m_Game.isPaused());
    frame(); // sets the clock again after a resume
    // Read after the clock is set and just before the last frame, so that the difference is
    // exactly that one frame.
    const std::uint64_t before = zen::Director::instance().getTotalFrames();
    const int ran = frame();
    EXPECT_EQ(ran, c.running ? 1 : 0);
    if (c.running) {
        EXPECT_EQ(zen::Director::instance().getTotalFrames(), before + 1);
        EXPECT_NE(m_Game.summaryLine().find("\"scene\":\"GameBeginLayer\""), std::string::npos);
    } else {
        EXPECT_EQ(m_Game.summaryLine(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, NativeLifeCycle, testing::ValuesIn(kLifeCycles),
                         [](const testing::TestParamInfo<LifeCycle>& param) {
                             // Test names may not hold spaces or commas, so only letters and
                             // digits are kept: "pause twice, resume twice" becomes
                             // "pausetwiceresumetwice". Two rows must not become the same name
                             // this way.
                             std::string name;
                             for (char ch : std::string(param.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     name += ch;
                             return name;
                         });

TEST_F(NativeGameTest, RefusesBadValuesAndRunsNothing)
{
    struct Case {
        const char* name;
        std::string content;
        std::string data;
        int width, height;
    };
    const std::string data = m_Data.path().string();
    // Each row spoils one argument and keeps the others good, so the refusal can only come from
    // that one. Paths are joined to the macro as adjacent literals, which needs it to be a string
    // literal.
    const Case cases[] = {
        {"no content folder", "", data, 800, 480},
        {"a content folder that is not there", data + "/nowhere", data, 800, 480},
        {"a content file, not a folder", ZESTORA_CONTENT_DIR "/FruitsData.xml", data, 800, 480},
        {"no data folder", ZESTORA_CONTENT_DIR, "", 800, 480},
        {"a data folder below a file", ZESTORA_CONTENT_DIR, ZESTORA_CONTENT_DIR "/FruitsData.xml/data", 800, 480},
        {"no width", ZESTORA_CONTENT_DIR, data, 0, 480},
        {"a negative height", ZESTORA_CONTENT_DIR, data, 800, -1},
        {"an absurd size", ZESTORA_CONTENT_DIR, data, 1 << 30, 480},
    };
    for (const Case& c : cases) {
        EXPECT_NE(m_Game.init(c.content, c.data, c.width, c.height), "") << c.name;
        EXPECT_FALSE(m_Game.isRunning()) << c.name;
        EXPECT_EQ(frame(), 0) << c.name;
    }
    // After all the refusals a good init still works, so none of them left a half-started game in
    // the way.
    EXPECT_EQ(init(), "");
}

// A content folder of links to the build's content, one file left out or replaced.
class ContentCopy {
public:
    ContentCopy(const std::string& without, const std::optional<std::string>& replacement)
    {
        namespace fs = std::filesystem;
        // The links point at paths built from this one, so it has to be absolute; a relative
        // target would be looked up from the link's own folder.
        const fs::path from = ZESTORA_CONTENT_DIR;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
            const fs::path name = fs::relative(entry.path(), from);
            // Folders are not linked but made when a file in them needs one. Linking a whole
            // folder would make it impossible to leave out a single file below it.
            if (entry.is_directory() || name == without)
                continue;
            fs::create_directories((m_Folder.path() / name).parent_path());
            fs::create_symlink(entry.path(), m_Folder.path() / name);
        }
        // The loop made no link under this name, so the write creates a new file here. Through a
        // link it would overwrite the build's own content.
        if (replacement)
            m_Folder.write(without, *replacement);
    }
    std::string path() const { return m_Folder.path().string(); }

private:
    zen::test::TempFolder m_Folder{"content"};
};

TEST_F(NativeGameTest, RefusesContentThatLacksWhatTheGameNeedsNamingTheFirstMissingFile)
{
    struct Case {
        const char* name;
        std::string without; // "": an empty folder
        std::optional<std::string> replacement; // the file's bytes instead
        std::string named; // in the message
    };
    // For the replacement, {} means the file is absent, while "" means it is there with no bytes.
    // Both must be refused.
    const Case cases[] = {
        {"an empty folder", "", {}, "'FruitsData.xml'"},
        {"unpacked without its subfolders", "EXP/GiftAnimation.ExportJson", {}, "EXP/GiftAnimation.ExportJson"},
        {"the menu's atlas missing", "LOGO.plist", {}, "LOGO.plist"},
        {"an empty file", "Num.fnt", "", "Num.fnt"},
        {"damaged levels' data", "FruitsData.xml", "<Fruits><Fruit name=", "'FruitsData.xml' is damaged"},
    };
    for (const Case& c : cases) {
        zen::test::TempFolder empty{"no-content"};
        // Declared outside the if, so that the copied folder lives until init() has read it.
        std::optional<ContentCopy> copy;
        if (!c.without.empty())
            copy.emplace(c.without, c.replacement);
        const std::string content = copy ? copy->path() : empty.path().string();
        const std::string refused = m_Game.init(content, m_Data.path().string(), 800, 480);
        EXPECT_NE(refused.find(c.named), std::string::npos) << c.name << ": " << refused;
        EXPECT_FALSE(m_Game.isRunning()) << c.name;
        // The refusal returned to the caller is also the last thing logged, word for word behind
        // its prefix.
        EXPECT_EQ(zen::lastLogMessage(), "init: " + refused) << c.name;
    }
    // Every required file is one a real content folder has.
    for (const char* name : GameApp::RequiredContent())
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ZESTORA_CONTENT_DIR) / name)) << name;
    EXPECT_EQ(init(), "");
}

TEST_F(NativeGameTest, SettingsThatCannotBeSavedAreSaidInTheLog)
{
    // A folder where the settings file should be: nothing can be written over it, even
    // by the superuser.
    std::filesystem::create_directories(m_Data.path() / "settings.txt" / "in-the-way");
    // Not being able to save is no reason to refuse: the game starts and runs, and the complaint
    // comes with the first change to a setting.
    ASSERT_EQ(init(), "");
    frames(10);
    // Changing a setting makes the store write, which is the step that fails here.
    GameGlobalMgr::instance()->setBgMusic(false);
    EXPECT_NE(zen::lastLogMessage().find("settings"), std::string::npos) << zen::lastLogMessage();
    EXPECT_TRUE(m_Game.isRunning());
}

// What a recording would start from is read before the store opens: a FIFO in the
// settings' place must not stop the launch waiting for a writer.
TEST_F(NativeGameTest, AFifoInTheSettingsPlaceDoesNotStopTheLaunch)
{
    // Opening a FIFO for reading normally blocks until someone opens it for writing. The owner has
    // read and write permission, so an early permission error cannot hide such a wait.
    ASSERT_EQ(::mkfifo((m_Data / "settings.txt").c_str(), 0600), 0);
    ASSERT_EQ(init(), "");
    frames(10);
    EXPECT_TRUE(m_Game.isRunning());
}

TEST_F(NativeGameTest, ADataFolderThatCannotBeWrittenIsSaidAtInit)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes every folder";
    // The folder can still be listed and entered, but no file can be made in it.
    std::filesystem::permissions(m_Data.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // A failure here must not end the test, because the next line has to give the folder its
    // permissions back.
    EXPECT_EQ(init(), "");
    std::filesystem::permissions(m_Data.path(), std::filesystem::perms::owner_all);
    EXPECT_NE(zen::lastLogMessage().find("cannot be written"), std::string::npos) << zen::lastLogMessage();
}

TEST_F(NativeGameTest, ARecordingStartedLateHoldsTheWholeRunInTheDesktopsSessionFormat)
{
    // The settings as the run found them, even a file the store then sets aside.
    m_Data.write("settings.txt", "music=0\n");
    // This text lacks the header line the store writes, so the store does not accept it, yet the
    // recording must carry it byte for byte.
    ASSERT_EQ(init(1280, 720), "");
    frames(60);
    // Half of 1280 is 640, and 720 - 170 * 1.5 = 465, so this is the start button's centre in a
    // 1280 by 720 view.
    m_Game.touch(0, 4, 640, 465); // Start, in the view's pixels
    frame();
    m_Game.touch(2, 4, 641, 466);
    m_Game.touch(1, 4, 641, 466);
    frames(30);
    // Ninety game frames have run by now, and the events before this point must still be in the
    // file.
    ASSERT_EQ(m_Game.startRecording("bug report.jsonl"), "");
    m_Game.surfaceChanged(800, 480);
    m_Game.touch(0, 1, 10, 20);
    m_Game.pause(); // cancels the finger first
    m_Game.resume();
    m_Game.key(native::kKeyCodeBack);
    // The first of these calls only sets the clock after the resume, so four frames run and the
    // recording ends at frame 94.
    frames(5);
    const std::uint64_t end = zen::Director::instance().getTotalFrames();
    EXPECT_TRUE(m_Game.stopRecording());
    EXPECT_FALSE(m_Game.stopRecording()) << "nothing left to stop";

    const desktop::Result<desktop::Session> session = desktop::LoadSession(m_Data / "bug report.jsonl");
    ASSERT_TRUE(session) << session.failure().message;
    EXPECT_TRUE(session->complete);
    EXPECT_EQ(session->endFrame, end);
    EXPECT_EQ(session->header.settings, std::optional<std::string>("music=0\n"));
    using desktop::InputType;
    // The first frame() only sets the clock: 60 calls ran 59 frames.
    const std::vector<desktop::InputEvent> expected = {
        {0, InputType::View, 1280, 720},
        {59u, InputType::TouchDown, 640, 465},
        {60u, InputType::TouchMove, 641, 466},
        {60u, InputType::TouchUp, 641, 466},
        {90u, InputType::View, 800, 480},
        {90u, InputType::TouchDown, 10, 20},
        {90u, InputType::TouchCancel},
        {90u, InputType::Background},
        {90u, InputType::Foreground},
        {90u, InputType::KeyDown, 0, 0, zen::KeyCode::Back},
        {90u, InputType::KeyUp, 0, 0, zen::KeyCode::Back},
    };
    EXPECT_EQ(session->events, expected);
}

TEST_F(NativeGameTest, RecordsOnlyToAPlainFileInTheDataFolder)
{
    EXPECT_NE(m_Game.startRecording("before-init.jsonl"), "") << "no game runs";
    ASSERT_EQ(init(), "");
    // No name, the folder itself or its parent, paths that lead elsewhere, and the settings file
    // with its temporary neighbour, which a recording would overwrite.
    const char* const refused[] = {"", ".", "..", "../outside.jsonl", "sub/inner.jsonl", "/tmp/anywhere.jsonl",
                                   "settings.txt", "settings.txt.tmp"};
    for (const char* name : refused) {
        EXPECT_NE(m_Game.startRecording(name), "") << name;
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(zen::lastLogMessage().rfind("startRecording: ", 0), 0u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_Data.path().parent_path() / "outside.jsonl"));
    EXPECT_EQ(m_Game.startRecording("ünïcode session.jsonl"), "");
    EXPECT_NE(m_Game.startRecording("second.jsonl"), "") << "one recording at a time";
    // Three calls run two frames, hence the end frame 2 below.
    frames(3);
    // Destroy ends the recording with its end line.
    m_Game.destroy();
    const desktop::Result<desktop::Session> session = desktop::LoadSession(m_Data / "ünïcode session.jsonl");
    ASSERT_TRUE(session) << session.failure().message;
    EXPECT_TRUE(session->complete);
    EXPECT_EQ(session->endFrame, 2u);
    // No settings file existed when the game started, and the header says so with no value at all.
    EXPECT_EQ(session->header.settings, std::nullopt);
}

TEST_F(NativeGameTest, ASecondInitKeepsTheRunningGame)
{
    ASSERT_EQ(init(), "");
    frames(10);
    EXPECT_NE(init(), "");
    // Ten calls ran nine frames. A restart would have set the count back to 0.
    EXPECT_EQ(zen::Director::instance().getTotalFrames(), 9u);
}

TEST_F(NativeGameTest, InitAfterDestroyIsAFreshGameReadingTheStoredSettings)
{
    ASSERT_EQ(init(), "");
    frames(30);
    GameGlobalMgr::instance()->setBgMusic(false);
    // Unlike the music switch, the current level is not stored, so it must not carry over into the
    // next game.
    GameGlobalMgr::instance()->SetCurrentLevel(7);
    m_Game.destroy();

    ASSERT_EQ(init(), "");
    EXPECT_FALSE(GameGlobalMgr::instance()->GetBgMusic());
    EXPECT_NE(GameGlobalMgr::instance()->GetCurrentLevel(), 7);
    EXPECT_EQ(zen::Director::instance().getTotalFrames(), 0u);
}

TEST_F(NativeGameTest, TapsInViewPixelsReachTheMenu)
{
    // The view is twice the design size: the same button, at twice the pixels.
    ASSERT_EQ(init(1600, 960), "");
    frames(60);
    // The centre of the start button at (400, 310) in an 800 by 480 view, doubled.
    m_Game.touch(0, 0, 800, 620);
    frame();
    m_Game.touch(1, 0, 800, 620);
    EXPECT_EQ(sceneAfterASecond(), "\"ModeChooseLayer\"");
}

TEST_F(NativeGameTest, TouchesWhilePausedAreDropped)
{
    ASSERT_EQ(init(), "");
    frames(60);
    m_Game.pause();
    // Down, a frame and up, all while paused, on the very button that would leave the main menu.
    tapStart();
    m_Game.resume();
    EXPECT_EQ(sceneAfterASecond(), "\"GameBeginLayer\"");
    // A finger that went down before the pause does not lift after it.
    m_Game.touch(0, 0, 400, 310);
    m_Game.pause();
    m_Game.resume();
    m_Game.touch(1, 0, 400, 310);
    EXPECT_EQ(sceneAfterASecond(), "\"GameBeginLayer\"");
}

TEST_F(NativeGameTest, FollowsTheFirstFingerOnly)
{
    ASSERT_EQ(init(), "");
    frames(60);
    // The actions are Android's: 0 down, 1 up, 2 move, 3 cancel, 5 and 6 a further finger down and
    // up. If finger 4 were followed, its move would leave the button and the tap would be lost.
    m_Game.touch(0, 3, 400, 310);
    m_Game.touch(5, 4, 20, 20); // a second finger, elsewhere
    m_Game.touch(2, 4, 30, 30);
    m_Game.touch(6, 4, 30, 30);
    m_Game.touch(1, 3, 400, 310);
    EXPECT_EQ(sceneAfterASecond(), "\"ModeChooseLayer\"");
}

TEST_F(NativeGameTest, NegativePointerIdsAreNotHeard)
{
    // Touches with a bad id on the music switch, then a pause and a real tap on Start,
    // which must reach the menu (a bad touch held would take the tap's lift as its own).
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> touches; // action, id
    };
    const Case cases[] = {
        {"down", {{0, -1}}},
        {"pointer down", {{5, -1}}},
        {"down and move", {{0, -7}, {2, -7}}},
        {"down, then cancel with a bad id", {{0, -1}, {3, -1}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(init(), "") << c.name;
        frames(60);
        // View y 440 is design y 40, on the music switch and well away from the start button.
        for (auto [action, id] : c.touches)
            m_Game.touch(action, id, 340, 440);
        m_Game.pause();
        m_Game.resume();
        // Sets the clock after the resume, so that the frame inside tapStart() really runs.
        frame();
        tapStart(2);
        EXPECT_EQ(sceneAfterASecond(), "\"ModeChooseLayer\"") << c.name;
        // A running game refuses a second init, so each row has to end its own.
        m_Game.destroy();
    }
}

TEST_F(NativeGameTest, TheBackKeyReachesTheGameAndOtherKeysDoNot)
{
    ASSERT_EQ(init(), "");
    frames(60);
    tapStart();
    ASSERT_EQ(sceneAfterASecond(), "\"ModeChooseLayer\"");
    // The scene is already at rest here, so a key wrongly passed on would have its effect seen.
    m_Game.key(24); // volume up
    EXPECT_EQ(sceneAfterASecond(), "\"ModeChooseLayer\"");
    m_Game.key(native::kKeyCodeBack);
    EXPECT_EQ(sceneAfterASecond(), "\"GameBeginLayer\"");
}

TEST_F(NativeGameTest, PausedFramesRunNothingAndTheTimeAwayIsNotPaid)
{
    ASSERT_EQ(init(), "");
    frames(11);
    m_Game.pause();
    // One hour in nanoseconds. Paid back at 60 frames a second it would be 216,000 frames.
    m_Now += 3'600'000'000'000;
    EXPECT_EQ(frame(), 0);
    m_Game.resume();
    EXPECT_EQ(frame(), 0); // sets the clock
    EXPECT_EQ(frame(), 1);
    // Ten frames from the eleven calls before the pause, and one after it.
    EXPECT_EQ(zen::Director::instance().getTotalFrames(), 11u);
}

TEST_F(NativeGameTest, DrawsEveryFrameOnOneRendererThatHearsOfSizesAndLostContexts)
{
    ASSERT_EQ(init(1280, 720), "");
    frames(30);
    auto* drawn = dynamic_cast<CountingViewRenderer*>(m_Game.renderer());
    ASSERT_NE(drawn, nullptr);
    EXPECT_GT(drawn->frameQuads(), 0u);
    EXPECT_EQ(m_Drawn.width, 1280);
    EXPECT_EQ(m_Drawn.height, 720);
    m_Game.surfaceChanged(1920, 1080);
    EXPECT_EQ(m_Drawn.width, 1920);
    m_Game.surfaceLost();
    // A frame is asked for with the context lost and no new size reported, which the game must
    // survive with the same renderer.
    frame();
    // The same renderer makes its GL objects again on the next context.
    EXPECT_EQ(m_Drawn.contextsLost, 1);
    EXPECT_EQ(m_Drawn.made, 1);
    EXPECT_EQ(m_Game.renderer(), drawn);
    // From here on drawn points to a deleted renderer, so only the counts kept in the fixture may
    // be read.
    m_Game.destroy();
    EXPECT_EQ(m_Game.renderer(), nullptr);
    EXPECT_GT(m_Drawn.lastFrameQuads, 0u);
}

} // namespace
