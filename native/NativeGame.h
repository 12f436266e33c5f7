// The game as a phone's app hosts it: the life-cycle behind the library's entry points,
// free of JNI so that it is tested in C++ under the sanitizers.
//
// One object per process (the engine's director, caches and settings store are the
// process's own). The app's view makes every call on its GL thread; each is safe in any
// order a life-cycle can produce: frames, input, pause and resume before init() or after
// destroy() do nothing; destroy() twice is one destroy; init() after destroy() starts a
// fresh game that reads the stored settings again. Errors are return values, never an
// exit or an exception. The host back end is not ours: the library installs it once
// when it is loaded (a test installs its own), and the game's callbacks may arrive on
// any thread at any time, whether a game runs or not.
// Depends on the engine, the game's application and global state, the bot's play watcher
// (for the summary line).
#pragma once

#include "bot/PlayWatcher.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/Renderer.h"
#include "shell/FrameTimer.h"
#include "native/InputJournal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GameApp;

namespace native {

// Android's MotionEvent actions; the pointer ones are the second finger's.
enum class TouchAction { Down = 0, Up = 1, Move = 2, Cancel = 3, PointerDown = 5, PointerUp = 6 };
// Android's key codes the game hears.
inline constexpr int kKeyCodeBack = 4;
inline constexpr int kKeyCodeMenu = 82;

// What the game draws with on the app's surface.
class ViewRenderer {
public:
    virtual ~ViewRenderer() = default;
    virtual zen::Renderer& renderer() = 0;
    // The surface's size in pixels, which the design area is stretched over.
    virtual void setViewport(int width, int height) = 0;
    // The GL context is gone with everything made on it; call no GL.
    virtual void contextLost() = 0;
};

struct NativeOptions {
    // Makes the renderer on the first frame a game draws (none: nothing is drawn).
    // Called on the GL thread with the context current.
    std::function<std::unique_ptr<ViewRenderer>()> makeRenderer;
    // Makes the audio back end for a new game (none: the silent player).
    std::function<std::unique_ptr<zen::AudioPlayer>()> makeAudio;
};

class NativeGame {
public:
    explicit NativeGame(NativeOptions options = {});
    ~NativeGame();
    NativeGame(const NativeGame&) = delete;
    NativeGame& operator=(const NativeGame&) = delete;

    // Starts a game reading its content from `contentDir` and keeping its settings in
    // `dataDir` (made when missing). "" when it runs, else why not (a bad folder or
    // size, the first file the content lacks or holds damaged); a game already running
    // is kept and init() says so. A refusal is logged too; a data folder that cannot
    // be written is only logged (the game runs, its settings are not kept).
    std::string init(const std::string& contentDir, const std::string& dataDir, int width, int height);
    void surfaceChanged(int width, int height);
    // Runs the frames due by the host's clock, then draws. Returns the frames run.
    int frame(std::int64_t nanoTime);
    // `x`, `y` in view pixels, origin top left. One finger at a time: the first one
    // down is the game's until it lifts; others are not heard.
    void touch(int action, int id, float x, float y);
    void key(int code);
    void pause();
    void resume();
    // The GL context is gone with everything made on it.
    void surfaceLost();
    void destroy();

    // Records the game's inputs since init into `fileName` in the data folder, as a
    // session the desktop replays; then every input until stopRecording() or destroy().
    // "" when it records, else why not (no game, a name that is no plain file name or
    // is the settings', a file that cannot be made, a recording already running).
    std::string startRecording(const std::string& fileName);
    // Ends the recording with the frame the game is at; false when none ran or some of
    // it could not be written.
    bool stopRecording();

    bool isRunning() const { return m_App != nullptr; }
    bool isPaused() const { return m_Paused; }
    // The same one-line JSON state the desktop ends a run with, wall time 0.
    std::string summaryLine() const;
    ViewRenderer* renderer() const { return m_Renderer.get(); }

private:
    void heard(shell::InputType type, float x = 0.0f, float y = 0.0f, zen::KeyCode key = zen::KeyCode::Unknown);
    std::string start(const std::string& contentDir, const std::string& dataDir, int width, int height);
    void draw();

    NativeOptions m_Options;
    std::unique_ptr<GameApp> m_App;
    std::unique_ptr<ViewRenderer> m_Renderer;
    std::unique_ptr<bot::PlayWatcher> m_Watcher; // fresh for every game
    shell::FrameTimer m_Timer;
    bool m_Paused = false;
    int m_Width = 0; // of the view, in pixels
    int m_Height = 0;
    int m_TouchId = -1; // the finger the game follows; -1: none down
    std::string m_DataDir;
    InputJournal m_Journal;
};

} // namespace native
