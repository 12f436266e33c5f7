// The real window, under a private Xvfb (run-with-xvfb.sh): the tests' own scene, its
// button clicked with synthetic mouse events (SDL's queue, and X's own through
// xdotool when it is installed), at the start size, a larger one and after a resize;
// the Back key and the background; F11; a windowed recording replayed headless and in
// the window to the same line; a screenshot taken while the window runs.
#include "core/GameGlobalMgr.h"
#include "desktop/DesktopTestSupport.h"
#include "desktop/Launcher.h"
#include "desktop/WindowGeometry.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <spawn.h>
#include <sys/wait.h>

#include <functional>
#include <map>
#include <sstream>
#include <string_view>

// Last: it brings the X11 headers, whose macros (None, Bool, Status) clash with others.
#include <SDL_syswm.h>

// Drives whole runs of the game in an SDL window from inside the run: a hook called on each loop
// reads the frame number, pushes synthetic input and finally a quit, and the test then checks what
// the run left behind. That is the status, the button's fire count, the summary line and files in
// temporary folders. The hooks are small state machines, because an event pushed in one loop shows
// its effect only later. Global game state is reset around every run, so runs in one process start
// alike.
extern char** environ;

namespace {

using namespace desktop;
using namespace desktop::test;

// Ends a broken test instead of hanging it: simulated seconds before the window closes.
constexpr double kGuardSeconds = 20.0;

// The window point over a design point, for the window's current size (exact fit).
SDL_Point WindowPoint(SDL_Window* window, float designX, float designY)
{
    // The size is read on each call, so a point asked for after a resize fits the new window.
    // Design y points up and window y down: in a 1000 x 420 window, design (400, 240) gives (500,
    // 210).
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {int(designX * float(width) / 800.0f), int((480.0f - designY) * float(height) / 480.0f)};
}

// SDL copies the event into its queue, and nothing happens until the run next reads that queue.
// The press or release state follows from the type, so the two cannot disagree.
void PushButton(SDL_Window* window, Uint32 type, SDL_Point at)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = at.x;
    event.button.y = at.y;
    SDL_PushEvent(&event);
}

// Fills in both the key code and the scancode that the current layout gives for it, so the event
// is complete whichever of the two its reader looks at.
void PushKey(SDL_Window* window, Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

// Only the message is made up: the window itself does not gain or lose focus on the display, so a
// test must push both the loss and the gain.
void PushWindowEvent(SDL_Window* window, Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = what;
    SDL_PushEvent(&event);
}

// Asks for the end the way a closing window does, so RunGame still returns its status and writes
// the summary line that the tests read afterwards.
void PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool HaveXdotool()
{
    // The shell's exit status is 0 only when it finds the command; the output is thrown away to
    // keep the test log readable.
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// Clicks through the X server, as a person would: xdotool moves the pointer over the
// window and presses the button. Returns the helper's process, reaped by the caller.
pid_t XdotoolClick(SDL_Window* window, SDL_Point at)
{
    // SDL compares the version in this struct with its own before filling it, so it must be set
    // before the query. On a display other than X11 there is no window id for xdotool, and -1
    // means no helper was started.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return -1;
    std::vector<std::string> args{"xdotool",
                                  "mousemove",
                                  "--window",
                                  std::to_string(info.info.x11.window),
                                  std::to_string(at.x),
                                  std::to_string(at.y),
                                  "click",
                                  "1"};
    // The argument array holds bare pointers into the strings of args, ended by a null as the
    // spawn call requires. args must therefore stay alive and unchanged until the spawn has
    // returned.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Not the sanitizer runtime a sanitizer build preloads: xdotool is not ours to check.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (!std::string_view(*e).starts_with("LD_PRELOAD="))
            env.emplace_back(*e);
    }
    // Pointers are taken only once env is complete. Growing the vector moves its strings, and a
    // short string keeps its characters inside itself, so a pointer taken earlier could dangle.
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns an error number instead of setting errno, so anything but 0 is a
    // failure. It does not wait for the helper, which lets the window's loop go on and receive the
    // click.
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Shared base for the window tests. The reset on both sides keeps a test from inheriting global
// state from the one before it, or leaving some to the next, even when an assertion ends it early.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { GameGlobalMgr::instance()->ResetForTests(); }
    void TearDown() override { GameGlobalMgr::instance()->ResetForTests(); }

    Options windowed() const
    {
        // Each test gets a data folder of its own, so settings saved by one cannot change another.
        // The time limit only matters when a hook never gets as far as its quit.
        Options options;
        options.dataDir = m_Data.path().string();
        options.seconds = kGuardSeconds;
        return options;
    }

    // Runs the options with the test scene and the per-loop step; returns the status.
    int run(const Options& options, std::function<void(std::uint64_t, SDL_Window*)> eachLoop)
    {
        RunHooks hooks;
        hooks.afterLaunch = RunTestScene;
        hooks.eachLoop = std::move(eachLoop);
        // Emptying both streams first lets a test call this several times, with summary() and the
        // error text always belonging to the latest run.
        m_Out.str("");
        m_Err.str("");
        const int status = RunGame(options, hooks, m_Out, m_Err);
        GameGlobalMgr::instance()->ResetForTests();
        return status;
    }

    std::string summary() const { return LastLine(m_Out.str()); }

    // The run's own data goes to m_Data, while recordings, pictures and logs that a test asks for
    // go to m_Work.
    TempFolder m_Data;
    TempFolder m_Work;
    std::ostringstream m_Out;
    std::ostringstream m_Err;
};

// --- Clicking the button ---------------------------------------------------------------

enum class Clicker { SdlQueue, XServer };

struct ClickCase {
    // Also becomes the end of the test's name, so it may hold only letters, digits and underscores
    // and must differ between rows.
    const char* name;
    Clicker clicker;
    int width, height; // the window at start
    int resizeTo[2]; // resized before the click (0: not)
    const char* renderer = "sdl"; // "gles2": an ES 2 context, drawn by the phone's renderer
};

// GoogleTest finds this by argument type and prints the row's name in messages; otherwise it would
// dump the struct's bytes.
void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

// WindowTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WindowClick : public WindowTest, public ::testing::WithParamInterface<ClickCase> { };

TEST_P(WindowClick, FiresTheButtonUnderTheMouse)
{
    const ClickCase& c = GetParam();
    if (c.clicker == Clicker::XServer && !HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    Options options = windowed();
    options.windowWidth = c.width;
    options.windowHeight = c.height;
    options.renderer = c.renderer;

    // Steps: 0 at the start, 1 resize asked for, 2 pressed, 3 released. A row without a resize
    // goes straight from 0 to 2.
    int step = 0;
    pid_t helper = -1;
    const int status = run(options, [&](std::uint64_t frame, SDL_Window* window) {
        // Checked first, so the run ends soon after the button fires. If it never fires, the guard
        // time ends the run and the count of 0 fails the test.
        if (g_ButtonFires > 0) {
            PushQuit();
            return;
        }
        if (step == 0 && frame >= 3 && c.resizeTo[0]) {
            SDL_SetWindowSize(window, c.resizeTo[0], c.resizeTo[1]);
            step = 1;
            return;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // A resize is carried out by the display some time after the request. Clicking before the
        // window reports the wanted size would aim with the old scale: for 1000 x 420, x is scaled
        // by 1.25 and y by 0.875, not both by 1.
        const bool sized = !c.resizeTo[0] || (width == c.resizeTo[0] && height == c.resizeTo[1]);
        if (step <= 1 && frame >= 6 && sized) {
            const SDL_Point at = WindowPoint(window, kButtonX + 30, kButtonY - 20);
            if (c.clicker == Clicker::XServer)
                helper = XdotoolClick(window, at);
            else
                PushButton(window, SDL_MOUSEBUTTONDOWN, at);
            // xdotool sends press and release together, so in the XServer rows the step stays at
            // 2. The queue rows send their release in a later loop.
            step = 2;
        } else if (step == 2 && c.clicker == Clicker::SdlQueue) {
            PushButton(window, SDL_MOUSEBUTTONUP, WindowPoint(window, kButtonX + 30, kButtonY - 20));
            step = 3;
        }
    });
    // Reaps the helper so that no zombie is left. The check matters because waitpid with -1 would
    // wait for any child at all.
    if (helper > 0)
        waitpid(helper, nullptr, 0);
    EXPECT_EQ(status, 0) << m_Err.str();
    EXPECT_EQ(g_ButtonFires, 1) << summary();
    // The test scene starts at level 1 and each fire adds one, so a single click ends at 2.
    EXPECT_NE(summary().find("\"level\":2,"), std::string::npos) << summary();
}

// The sizes cover one scale for both axes (1600 x 960 doubles them, 1200 x 720 makes them 1.5) and
// different scales per axis (1000 x 420), where mixing up width and height would miss the point.
INSTANTIATE_TEST_SUITE_P(Windows, WindowClick,
                         ::testing::Values(ClickCase{"SdlQueueAtStartSize", Clicker::SdlQueue, 800, 480, {0, 0}},
                                           ClickCase{"SdlQueueInALargerWindow", Clicker::SdlQueue, 1600, 960, {0, 0}},
                                           ClickCase{"SdlQueueAfterAResize", Clicker::SdlQueue, 800, 480, {1000, 420}},
                                           ClickCase{"XServerAtStartSize", Clicker::XServer, 800, 480, {0, 0}},
                                           ClickCase{"XServerAfterAResize", Clicker::XServer, 800, 480, {1200, 720}},
                                           ClickCase{
                                               "Gles2AfterAResize", Clicker::SdlQueue, 800, 480, {1000, 420}, "gles2"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WindowTest, AClickBesideTheButtonFiresNothing)
{
    int step = 0;
    const int status = run(windowed(), [&](std::uint64_t frame, SDL_Window* window) {
        // Ten design units left of the button's edge, at its middle height, so only the horizontal
        // bound decides the result.
        const SDL_Point beside = WindowPoint(window, kButtonX - kButtonWidth / 2 - 10, kButtonY);
        if (step == 0 && frame >= 3) {
            PushButton(window, SDL_MOUSEBUTTONDOWN, beside);
            step = 1;
        } else if (step == 1) {
            PushButton(window, SDL_MOUSEBUTTONUP, beside);
            // The quit waits for frame 20, which leaves time for a wrong fire to show up in the
            // count.
            step = 2;
        } else if (step == 2 && frame >= 20) {
            PushQuit();
        }
    });
    EXPECT_EQ(status, 0) << m_Err.str();
    EXPECT_EQ(g_ButtonFires, 0);
}

// --- Keys and the background -----------------------------------------------------------

TEST_F(WindowTest, EscapeIsBackAndLosingFocusHoldsTheGame)
{
    std::map<std::string, std::uint64_t> seen;
    // These three start at the value that fails the test, so a run that never reaches the step
    // that measures them cannot pass by accident.
    bool musicWhileAway = true;
    bool musicBack = false;
    bool stoppedWhileAway = false;
    int step = 0;
    int loopsAway = 0;
    const int status = run(windowed(), [&](std::uint64_t frame, SDL_Window* window) {
        zen::AudioPlayer& audio = zen::AudioPlayer::instance();
        if (step == 0 && frame >= 3) {
            audio.playBackgroundMusic("ZS_bgm_1.mp3", true);
            PushKey(window, SDL_KEYDOWN, SDLK_ESCAPE);
            PushKey(window, SDL_KEYUP, SDLK_ESCAPE);
            step = 1;
        } else if (step == 1 && frame >= 10) {
            PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
            seen["away"] = frame;
            // Counts loops, not frames: the frame number stands still while the game is held, so
            // waiting for a later frame here would never end. The sixth loop takes the
            // measurements.
            step = 2;
        } else if (step == 2 && ++loopsAway > 5) {
            stoppedWhileAway = zen::Director::instance().isAnimationStopped();
            musicWhileAway = audio.isBackgroundMusicPlaying();
            seen["still away"] = frame;
            PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
            step = 3;
        } else if (step == 3 && frame >= seen["away"] + 10) {
            musicBack = audio.isBackgroundMusicPlaying();
            PushQuit();
            step = 4;
        }
    });
    EXPECT_EQ(status, 0) << m_Err.str();
    EXPECT_NE(summary().find("\"lives\":2,"), std::string::npos) << summary();
    EXPECT_TRUE(stoppedWhileAway);
    // No game time passes in the background.
    EXPECT_EQ(seen["still away"], seen["away"]);
    // Without the music file nothing can play, so the two music checks apply only where the file
    // is found.
    const bool haveMusic = !zen::FileUtils::instance().fullPathForFilename("ZS_bgm_1.mp3").empty();
    if (haveMusic) {
        EXPECT_FALSE(musicWhileAway);
        EXPECT_TRUE(musicBack);
    }
}

// On the app's own main menu, Escape (the Back key) asks the host to close the app:
// the window closes long before the guard time, with the summary line and status 0.
TEST_F(WindowTest, EscapeOnTheMainMenuClosesTheWindow)
{
    std::uint64_t pressedAt = 0;
    std::uint64_t lastLoop = 0;
    // No afterLaunch hook is set, so the app's own first scene stays up. This is why the test
    // calls RunGame itself instead of run(), which puts the test scene in.
    RunHooks hooks;
    hooks.eachLoop = [&](std::uint64_t frame, SDL_Window* window) {
        lastLoop = frame;
        if (pressedAt == 0 && frame >= 30) {
            PushKey(window, SDL_KEYDOWN, SDLK_ESCAPE);
            PushKey(window, SDL_KEYUP, SDLK_ESCAPE);
            pressedAt = frame;
        }
    };
    const int status = RunGame(windowed(), hooks, m_Out, m_Err);
    GameGlobalMgr::instance()->ResetForTests();
    EXPECT_EQ(status, 0) << m_Err.str();
    // Comes before the comparison because a hook that never ran would leave both numbers at 0, and
    // they would count as equal.
    ASSERT_NE(pressedAt, 0u);
    EXPECT_EQ(lastLoop, pressedAt) << "the window kept running after the exit";
    EXPECT_NE(summary().find("\"frames\":" + std::to_string(pressedAt) + ","), std::string::npos) << summary();
}

// F11 under an X server without a window manager (as Xvfb runs here): nobody carries
// out SDL's full-screen request, yet SDL takes the window for full screen. The window
// must really cover the screen, come back on the second F11, and the view follow the
// size the server gave it, not the one SDL believes.
TEST_F(WindowTest, F11TogglesFullScreenAndTheViewFollows)
{
    struct Look {
        int realWidth;
        int drawableWidth;
        float viewWidth;
        SDL_Point position;
    };
    std::vector<Look> looks;
    int step = 0;
    int waited = 0;
    bool placed = false;
    const int status = run(windowed(), [&](std::uint64_t, SDL_Window* window) {
        if (!placed) { // away from the corner, where a lost position would go
            SDL_SetWindowPosition(window, 120, 70);
            placed = true;
            return;
        }
        const auto look = [&] {
            int width = 0;
            int height = 0;
            int realWidth = 0;
            int realHeight = 0;
            SDL_GetRendererOutputSize(SDL_GetRenderer(window), &width, &height);
            RealWindowSize(window, realWidth, realHeight);
            SDL_Point position{};
            SDL_GetWindowPosition(window, &position.x, &position.y);
            looks.push_back(
                {realWidth, width, zen::Director::instance().getOpenGLView()->getFrameSize().width, position});
        };
        // Give the display a few loops to carry out each change.
        if (step % 2 == 1 && ++waited < 90)
            return;
        waited = 0;
        switch (step++) {
        case 0:
            PushKey(window, SDL_KEYDOWN, SDLK_F11);
            PushKey(window, SDL_KEYUP, SDLK_F11);
            break;
        case 2:
            look();
            PushKey(window, SDL_KEYDOWN, SDLK_F11);
            PushKey(window, SDL_KEYUP, SDLK_F11);
            break;
        case 4:
            look();
            PushQuit();
            break;
        default: break;
        }
    });
    EXPECT_EQ(status, 0) << m_Err.str();
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].realWidth, 1920); // the whole virtual screen
    EXPECT_EQ(looks[1].realWidth, 800); // and back
    EXPECT_EQ(looks[1].position.x, 120) << "back where it was";
    EXPECT_EQ(looks[1].position.y, 70);
    // Touches are read against the view, which must follow the real size each time.
    for (const Look& l : looks) {
        EXPECT_EQ(l.drawableWidth, l.realWidth);
        EXPECT_EQ(l.viewWidth, float(l.realWidth));
    }
}

// A size change that no event reports (as when a window leaves full screen with no
// window manager to answer) must reach the view all the same.
TEST_F(WindowTest, TheViewFollowsASizeChangeThatNoEventReports)
{
    int step = 0;
    int waited = 0;
    int drawableWidth = 0;
    float viewWidth = 0.0f;
    const int status = run(windowed(), [&](std::uint64_t frame, SDL_Window* window) {
        if (step == 0 && frame >= 3) {
            // Ignored events never enter the queue, so this has to come before the resize. The
            // quit is of another type and still gets through.
            SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
            SDL_SetWindowSize(window, 1000, 600);
            step = 1;
        } else if (step == 1 && ++waited >= 30) {
            int height = 0;
            SDL_GetRendererOutputSize(SDL_GetRenderer(window), &drawableWidth, &height);
            viewWidth = zen::Director::instance().getOpenGLView()->getFrameSize().width;
            // The setting belongs to SDL as a whole and not to this window, so it is put back
            // before the run ends.
            SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);
            PushQuit();
            step = 2;
        }
    });
    EXPECT_EQ(status, 0) << m_Err.str();
    // Shows that the resize really took place; the view would also match the drawable if both had
    // kept the old size.
    EXPECT_EQ(drawableWidth, 1000);
    EXPECT_EQ(viewWidth, float(drawableWidth));
}

// --- Recorded sessions -----------------------------------------------------------------

TEST_F(WindowTest, AWindowedRecordingReplaysToTheSameLineHeadlessAndWindowed)
{
    Options record = windowed();
    record.recordFile = m_Work.file("session.jsonl");
    int step = 0;
    // Two clicks, one key and one trip to the background. The step counter makes each action
    // happen once, and the >= tests still work when a loop does not land on the exact frame.
    const auto script = [&](std::uint64_t frame, SDL_Window* window) {
        const SDL_Point button = WindowPoint(window, kButtonX, kButtonY);
        switch (step) {
        case 0:
            if (frame >= 8) {
                PushButton(window, SDL_MOUSEBUTTONDOWN, button);
                ++step;
            }
            break;
        case 1:
            PushButton(window, SDL_MOUSEBUTTONUP, button);
            ++step;
            break;
        case 2:
            if (frame >= 25) {
                PushKey(window, SDL_KEYDOWN, SDLK_BACKSPACE);
                PushKey(window, SDL_KEYUP, SDLK_BACKSPACE);
                ++step;
            }
            break;
        case 3:
            if (frame >= 40) {
                PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
                ++step;
            }
            break;
        case 4:
            // Has no frame condition, because frames do not advance while focus is lost. The focus
            // returns on the next loop.
            PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
            ++step;
            break;
        case 5:
            if (frame >= 70) {
                // Press and release are queued in one loop here, unlike the first click, so the
                // recording also holds a touch that begins and ends together.
                PushButton(window, SDL_MOUSEBUTTONDOWN, button);
                PushButton(window, SDL_MOUSEBUTTONUP, button);
                ++step;
            }
            break;
        case 6:
            if (frame >= 130) {
                PushQuit();
                ++step;
            }
            break;
        default: break;
        }
    };
    ASSERT_EQ(run(record, script), 0) << m_Err.str();
    const std::string recorded = summary();
    EXPECT_NE(recorded.find("\"level\":3,"), std::string::npos) << recorded;

    // Neither a data folder nor a length is given: the starting settings and the end both come
    // from the session.
    Options headless;
    headless.headless = true;
    headless.replayFile = record.recordFile;
    ASSERT_EQ(run(headless, {}), 0) << m_Err.str();
    EXPECT_EQ(WithoutWallTime(summary()), WithoutWallTime(recorded));

    // The window replays on its own: a click of the person watching changes nothing.
    Options watched;
    watched.replayFile = record.recordFile;
    int clicks = 0;
    ASSERT_EQ(run(watched,
                  [&](std::uint64_t frame, SDL_Window* window) {
                      // One press and one release, right on the button. If the replay took them as
                      // input, the level would end at 4 instead of 3 and the lines would differ.
                      if (frame >= 50 && clicks < 2) {
                          PushButton(window, clicks == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                                     WindowPoint(window, kButtonX, kButtonY));
                          ++clicks;
                      }
                  }),
              0)
        << m_Err.str();
    EXPECT_EQ(WithoutWallTime(summary()), WithoutWallTime(recorded));
}

// The dump and the logs of a windowed run are the bytes its headless replay writes:
// the window's loop, its audio device and its drawing change nothing in them.
TEST_F(WindowTest, AWindowedRunsDumpAndLogsAreThoseOfItsHeadlessReplay)
{
    // Both runs get the same dump time and kinds of output, since their files are compared byte
    // for byte; the tag keeps the names apart in the shared folder.
    const auto inspect = [this](Options o, const std::string& tag) {
        o.dumpSceneFile = m_Work.file(tag + "-scene.json");
        o.screenshotAt = 1.5;
        o.hostLogFile = m_Work.file(tag + "-host.jsonl");
        o.soundLogFile = m_Work.file(tag + "-sound.jsonl");
        return o;
    };
    const auto outputs = [](const Options& o) {
        return std::vector<std::string>{ReadText(o.dumpSceneFile), ReadText(o.hostLogFile), ReadText(o.soundLogFile)};
    };
    Options record = inspect(windowed(), "window");
    record.recordFile = m_Work.file("session.jsonl");
    record.play = true;
    record.playMode = 1;
    // The text form of the play options above, which goes into the session. It must agree with
    // play and playMode, because the replay is given neither and still has to reach the same
    // scene.
    record.shaping = {{"play", ""}, {"mode", "1"}};
    RunHooks hooks;
    hooks.eachLoop = [](std::uint64_t frame, SDL_Window* window) {
        if (frame == 40) {
            PushButton(window, SDL_MOUSEBUTTONDOWN, WindowPoint(window, 110, 240));
            PushButton(window, SDL_MOUSEBUTTONUP, WindowPoint(window, 110, 240));
        }
        // At 60 frames a second the 1.5 s mark is frame 90, so the run is well past it before it
        // quits.
        if (frame >= 150)
            PushQuit();
    };
    m_Out.str("");
    ASSERT_EQ(RunGame(record, hooks, m_Out, m_Err), 0) << m_Err.str();
    const std::string recorded = summary();
    GameGlobalMgr::instance()->ResetForTests();

    Options headless = inspect({}, "headless");
    headless.headless = true;
    headless.replayFile = record.recordFile;
    m_Out.str("");
    ASSERT_EQ(RunGame(headless, {}, m_Out, m_Err), 0) << m_Err.str();
    EXPECT_EQ(WithoutWallTime(summary()), WithoutWallTime(recorded));
    EXPECT_NE(recorded.find("\"scene\":\"PlayingGameLayer\""), std::string::npos) << recorded;
    const auto windowOutputs = outputs(record);
    // Two empty dumps would also compare equal, so the first output, the scene, must hold
    // something.
    EXPECT_FALSE(windowOutputs[0].empty());
    EXPECT_EQ(outputs(headless), windowOutputs);
}

// --- Screenshots -----------------------------------------------------------------------

TEST_F(WindowTest, AScreenshotIsTakenWhileTheWindowRuns)
{
    Options options = windowed();
    options.windowWidth = 1200; // the picture is the design size whatever the window's
    options.windowHeight = 600;
    options.screenshotFile = m_Work.file("shot.png");
    // A quarter of a second is frame 15, before the quit that the hook pushes from frame 20 on.
    options.screenshotAt = 0.25;
    const int status = run(options, [](std::uint64_t frame, SDL_Window*) {
        if (frame >= 20)
            PushQuit();
    });
    ASSERT_EQ(status, 0) << m_Err.str();
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(options.screenshotFile.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 480);
    // The picture's rows run from the top while design y runs up, with four bytes to a pixel.
    // Design (100, 100) would be row 380, so byte (380 * 800 + 100) * 4 = 1216400.
    const std::size_t i = (std::size_t(480 - kButtonY) * 800 + std::size_t(kButtonX)) * 4;
    // Packs the four bytes with red highest and alpha lowest, the layout of kButtonColour.
    EXPECT_EQ(std::uint32_t(pixels[i]) << 24 | std::uint32_t(pixels[i + 1]) << 16 | std::uint32_t(pixels[i + 2]) << 8 |
                  pixels[i + 3],
              kButtonColour);
    stbi_image_free(pixels);
}

} // namespace
