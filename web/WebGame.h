// The game as the page hosts it: the life-cycle behind the functions the page's script
// calls (web/WebMain.cpp), free of the browser so that it is tested natively.
//
// The page owns the canvas, the WebGL context, the clock and the input. It calls
// frame() once per animation frame with its clock; touches, the Back key and the page
// being hidden or shown arrive between frames. Every input the game hears is stamped
// with the frame it reached the game in, as the desktop stamps its own, so that what
// is played here can be recorded as a desktop session; a recorded session replays here
// as it replays on the desktop (the same events at the same frames, the host advanced
// after every frame).
// Depends on the front ends' core (boot, summary line, sessions) and the phone's frame
// clock.
#pragma once

#include "bot/PlayWatcher.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/Renderer.h"
#include "shell/FrameTimer.h"
#include "shell/Session.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameApp;

namespace web {

struct WebHooks {
    // Makes the renderer on the first frame drawn (none: nothing is drawn).
    std::function<std::unique_ptr<zen::Renderer>()> makeRenderer;
    std::function<void(zen::Renderer&, int width, int height)> setViewport;
    std::function<void(zen::Renderer&)> contextLost;
    std::function<std::unique_ptr<zen::AudioPlayer>()> makeAudio;
    // After every frame the game runs: the host's videos advance on the game's clock.
    std::function<void()> afterFrame;
    // The options that shape a replayed run and belong to the host (video-ready, ...).
    std::function<void(const std::string& name, const std::string& value)> hostOption;
};

class WebGame {
public:
    explicit WebGame(WebHooks hooks = {});
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Starts a game on its main menu, content from `contentDir`, settings in `dataDir`.
    // "" when it runs, else why not.
    std::string start(const std::string& contentDir, const std::string& dataDir, int width, int height);
    // Plays the session in `sessionFile` to its end, as fast as it goes, with a data
    // folder of its own (`dataDir`, emptied first) holding the settings it was recorded
    // from. "" when it ran to its end, else why it could not. With a `dumpFrame`, the
    // scene is dumped on the way where a replay of the session cut at that frame ends
    // (the desktop's --dump-scene --at), kept for replayDump().
    std::string replay(const std::string& sessionFile, const std::string& contentDir, const std::string& dataDir,
                       int width, int height, std::optional<std::uint64_t> dumpFrame = std::nullopt);
    const std::string& replayDump() const { return m_ReplayDump; }
    void stop();
    // After a replay: the game goes on from its last frame, live (benchmarks play on
    // from a busy moment of a recorded session).
    void goLive();

    // Runs the frames due by the page's clock (milliseconds), then draws. Returns the
    // frames run. Nothing runs during a replay's end or while hidden.
    int frame(double milliseconds);
    // Draws the frame shown now (a restored context, a replay's last frame).
    void draw();
    void resize(int width, int height);
    // The page's single finger: 0 down, 1 up, 2 move, 3 cancel; view pixels, top left.
    void touch(int action, float x, float y);
    void backKey(bool down);
    void hidden();
    void shown();
    void contextLost();

    bool isRunning() const { return m_App != nullptr; }
    bool isHidden() const { return m_Hidden; }
    bool isReplay() const { return m_Replay; }
    // The final line of a run, wall time 0.
    std::string summaryLine() const;
    // Writes the session played so far as the desktop's session file; false when it
    // cannot be written or no game runs.
    bool writeSession(const std::string& path) const;

private:
    void deliver(const shell::InputEvent& event);
    void apply(const shell::InputEvent& event);
    void step();
    // Before the launch the host's options; after it the play scene a session starts in.
    std::string applyShaping(const std::map<std::string, std::string>& options, bool launched);

    WebHooks m_Hooks;
    std::unique_ptr<GameApp> m_App;
    std::unique_ptr<zen::Renderer> m_Renderer;
    std::unique_ptr<bot::PlayWatcher> m_Watcher; // fresh for every game
    shell::FrameTimer m_Timer;
    shell::SessionHeader m_Header;
    std::vector<shell::InputEvent> m_Events; // what the player did, for the recording
    bool m_Hidden = false;
    bool m_Replay = false;
    std::string m_ReplayDump;
    bool m_Down = false;
    int m_Width = 0;
    int m_Height = 0;
    bool m_ViewChanged = false;
};

} // namespace web
