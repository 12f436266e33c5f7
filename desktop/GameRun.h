// One run of the game on the desktop, whichever way it is shown.
//
// Sets the run up (content and data folders, the settings store, the desktop host on
// game time, the audio back end, the application), feeds it input (live, and recorded
// as it arrives, or replayed from a session at the frames it was recorded at), steps
// it one fixed frame at a time, takes the screenshot and the scene dump when their
// frame comes, writes the host and sound logs as it goes, and ends it with the summary
// line. The headless loop lives here; the window's loop (GameWindow)
// drives the same operations, so both reach the same state from the same input.
//
// Order within a frame, the same in every mode: the input for frame N reaches the game
// before frame N+1 is stepped, then the host's simulation advances.
// Depends on the engine, the game's application and global state, the desktop host.
#pragma once

#include "bot/BotPlayer.h"
#include "bot/PlayWatcher.h"
#include "desktop/Options.h"
#include "desktop/Result.h"
#include "desktop/RunLogs.h"
#include "desktop/Session.h"
#include "engine/audio/AudioPlayer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

class DesktopHost;
class GameApp;
struct SDL_Window;

namespace desktop {

class InterruptCatcher;

struct RunHooks {
    // After the application has launched: a test or tool may run a scene of its own.
    std::function<void()> afterLaunch;
    // Windowed, once a loop before the window's events are read, with the frames run
    // (tests push synthetic events to the window here).
    std::function<void(std::uint64_t frame, SDL_Window* window)> eachLoop;
    // Windowed, once the first frame has been presented.
    std::function<void()> afterFirstPresent;
    // After every frame stepped, in every mode (a tool watches play here).
    std::function<void()> afterStep;
};

class GameRun {
public:
    GameRun(Options options, RunHooks hooks, std::ostream& out, std::ostream& err);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Everything up to the launched application. A failure has been told on `err`
    // already and carries the exit status the run ends with.
    // `windowed`: sound through SDL2_mixer when there is a device (else the silent
    // recording player), and textures with their pixels for drawing.
    Result<> prepare(bool windowed);
    // Runs without a window to the end, as fast as it goes.
    void runHeadless();
    // Ends the run: the session's end line, the summary line, the teardown. Returns
    // the exit status.
    int finish();

    const Options& options() const { return m_Options; }
    // The desktop host, for what it shows over the game; null before prepare().
    const DesktopHost* host() const { return m_Host; }
    bool isReplay() const { return m_Session.has_value(); }
    std::uint64_t frames() const;
    float frameSeconds() const;

    // Live input: stamped with the current frame, recorded, given to the game. Ignored
    // in a replay, which takes its input from the session only.
    void deliverLive(InputEvent event);
    // A replay's input that falls due at the current frame.
    void deliverDue();
    // Whether the game can step now (not in the background).
    bool canStep() const;
    // Steps one frame: the game, then the host's simulation; then the screenshot and
    // the scene dump when their frame has come.
    void step();
    // True once the run should end: its last frame reached with its input delivered,
    // the host asked to exit, or a replay that cannot go on.
    bool done() const;
    void requestQuit() { m_QuitRequested = true; }
    // Once a window shows its first frame: the rest of the art decodes on worker
    // threads, so that later scenes find their pixels ready.
    void decodeArtAhead();
    // Takes the screenshot and writes the scene dump if the current frame is their
    // frame (call before stepping too, for the moment at time 0).
    void takeScreenshotIfDue();

private:
    Result<> prepareSteps(bool windowed);
    Result<> prepareFolders();
    Result<> makeScratchDataFolder(const char* prefix);
    Result<> prepareSession();
    // Opens the files the run will write as it goes, before anything runs: one that
    // cannot be written ends the run before it starts.
    Result<> prepareOutputs();
    Result<> openRecording();
    std::unique_ptr<zen::AudioPlayer> makeAudio(bool windowed);
    void installHost();
    Result<> launchGame(bool windowed);
    Result<> refuseOverlongSession(float frame);
    void planFrames();
    void writeSceneDump();
    void apply(const InputEvent& event);
    void recordingFailed();
    void checkLog(JsonLinesFile& file, bool written);
    void letBotPlay();
    bool hasDueEvents() const;
    void tearDown();

    Options m_Options;
    RunHooks m_Hooks;
    std::ostream& m_Out;
    std::ostream& m_Err;
    std::chrono::steady_clock::time_point m_Start;

    std::optional<Session> m_Session;
    std::size_t m_NextEvent = 0;
    SessionWriter m_Recorder;
    SessionHeader m_Header;

    std::filesystem::path m_TempDataDir; // a replay's data folder, removed at the end
    std::unique_ptr<InterruptCatcher> m_Catcher; // while there is a folder to remove
    std::unique_ptr<GameApp> m_App;
    std::unique_ptr<bot::BotPlayer> m_Bot; // --bot, and never in a replay
    bot::PlayWatcher m_Watcher; // counts play for the summary in every run
    DesktopHost* m_Host = nullptr; // owned by the host bridge
    std::optional<std::uint64_t> m_EndFrame;
    // Declared before what writes to them, so they outlive it.
    std::ofstream m_SceneDump;
    JsonLinesFile m_HostLogFile;
    JsonLinesFile m_SoundLogFile;
    std::unique_ptr<HostLog> m_HostLog;
    SoundLog* m_SoundLog = nullptr; // owned by the audio player's slot

    std::optional<std::uint64_t> m_ScreenshotFrame; // the moment of --at
    bool m_ScreenshotTaken = false;
    bool m_QuitRequested = false;
    bool m_RecordingFailed = false;
    int m_Failure = 0;
    bool m_Finished = false;
};

} // namespace desktop
