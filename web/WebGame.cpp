/*
 * Runs one game at a time for a host that supplies the clock, the input and the hooks. start() and
 * replay() both open the folders and boot m_App, and stop() takes it all down in a fixed order.
 * Live input goes through deliver(), which stamps it with the director's frame count and keeps it
 * in m_Events for writeSession(); a replay passes its recorded events straight to apply(). Both
 * ways advance the game through step(). While m_Replay is set, frame(), touches and keys do
 * nothing until goLive() clears it.
 */
#include "web/WebGame.h"

#include "app/GameApp.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/stage/SceneDump.h"
#include "engine/stage/Stage.h"
#include "engine/storage/SettingsStore.h"
#include "play/PlayStart.h"
#include "shell/GameBoot.h"
#include "shell/Summary.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace web {

namespace {

namespace fs = std::filesystem;

// A view larger than this is a bad value, not a screen.
constexpr int kLargestSide = 16384;
// The longest replay the desktop makes: ten simulated hours.
constexpr std::uint64_t kLongestReplayFrames = 10ull * 3600 * 60;

#ifdef ZESTORA_VERSION
constexpr const char* kVersion = ZESTORA_VERSION;
#else
constexpr const char* kVersion = "unknown";
#endif

// Both sides must lie in 1..kLargestSide: 16384 passes, 0 and 16385 do not.
bool IsViewSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

// The whole text must be one number that fits an int: "12" and "-3" pass, while "", "12px", "+5",
// " 5" and 99999999999 give nullopt.
std::optional<int> WholeNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The content and data folders in place, the settings store open on the data folder.
std::string OpenFolders(const std::string& contentDir, const std::string& dataDir)
{
    std::error_code error;
    // The overloads taking an error code report trouble without throwing, so a bad path ends as a
    // message.
    if (contentDir.empty() || !fs::is_directory(contentDir, error))
        return "the content folder '" + contentDir + "' is not a folder";
    fs::create_directories(dataDir, error);
    // The folder is tested afterwards instead of trusting create_directories, which also returns
    // false when the folder already exists.
    if (dataDir.empty() || !fs::is_directory(dataDir, error))
        return "the data folder '" + dataDir + "' cannot be made";
    shell::OpenGameFolders({contentDir}, dataDir);
    return {};
}

} // namespace

WebGame::WebGame(WebHooks hooks)
    : m_Hooks(std::move(hooks))
{
}

WebGame::~WebGame()
{
    // The director, the audio player and the settings store are global instances, which destroying
    // the members alone would not reset.
    stop();
}

std::string WebGame::start(const std::string& contentDir, const std::string& dataDir, int width, int height)
{
    if (m_App)
        return "the game is already running";
    if (!IsViewSize(width, height))
        return "the view size " + std::to_string(width) + " x " + std::to_string(height) + " is not a screen's";
    // Taken before the store opens it: a damaged file is moved aside on opening, and a
    // replay of this session must meet the same damage.
    m_Header = {};
    m_Header.version = kVersion;
    m_Header.settings = shell::SettingsAsFound(dataDir);
    if (std::string bad = OpenFolders(contentDir, dataDir); !bad.empty())
        return bad;
    if (m_Hooks.hostOption)
        m_Hooks.hostOption("", "");

    shell::BootOptions boot;
    // Pixels are kept only if a renderer can be made; without that hook draw() returns at once.
    boot.keepPixels = static_cast<bool>(m_Hooks.makeRenderer);
    boot.audio = m_Hooks.makeAudio ? m_Hooks.makeAudio() : nullptr;
    boot.viewSize = zen::Size{float(width), float(height)};
    m_Width = width;
    m_Height = height;
    m_Watcher = std::make_unique<bot::PlayWatcher>();
    m_Events.clear();
    m_Hidden = false;
    m_Replay = false;
    m_Down = false;
    m_Timer.restart();
    m_App = shell::BootGame(std::move(boot));
    if (!m_App) {
        stop();
        return "the game did not start";
    }
    // The size is sent as an event although the boot already has it: m_Events was just emptied,
    // and a replay boots without a view size, so the recording must carry it.
    deliver({0, shell::InputType::View, float(width), float(height)});
    return {};
}

// Runs twice over the same options. The first pass, before the launch, checks them all and hands
// the host its own; the second only puts the play scene in place. Since the first pass has already
// refused anything bad, replay() can ignore the result of the second.
std::string WebGame::applyShaping(const std::map<std::string, std::string>& options, bool launched)
{
    bool play = false;
    int mode = 0;
    int level = 1;
    PlayStartState state;
    for (const auto& [name, value] : options) {
        // A known name with an unusable value fails its own condition and falls through to the
        // last branch: lives "3" is taken, lives "4" is refused like an unknown name.
        std::optional<int> number = WholeNumber(value);
        if (name == "play")
            play = true;
        else if (name == "mode" && number && (*number == 1 || *number == 2))
            mode = *number;
        else if (name == "level" && number && *number >= 1)
            level = *number;
        else if (name == "lives" && number && *number >= 1 && *number <= 3)
            state.lives = *number;
        else if (name == "total-score" && number && *number >= 0)
            state.totalScore = *number;
        else if (name == "score" && number && *number >= 0)
            state.score = *number;
        else if (name.ends_with("-ready") || name == "video-end" || name == "video-seconds") {
            // In the second pass these are skipped but still count as known, so the host hears
            // each one once per replay.
            if (!launched && m_Hooks.hostOption)
                m_Hooks.hostOption(name, value);
        } else
            return "the session sets '" + name + "' to '" + value + "', which the page does not know";
    }
    // The mode has no default, unlike the level, which starts at 1. A mode or level without "play"
    // is accepted and changes nothing.
    if (play && mode == 0)
        return "the session plays without a mode";
    if (play && launched)
        zen::Director::instance().replaceScene(CreatePlayStartScene(mode, level, state));
    return {};
}

std::string WebGame::replay(const std::string& sessionFile, const std::string& contentDir, const std::string& dataDir,
                            int width, int height, std::optional<std::uint64_t> dumpFrame)
{
    // Cleared before any check, so a replay that fails does not leave the dump of an earlier one.
    m_ReplayDump.clear();
    if (m_App)
        return "the game is already running";
    shell::Result<shell::Session> loaded = shell::LoadSession(sessionFile);
    if (!loaded)
        return loaded.failure().message;
    const shell::Session& session = *loaded;
    // Taking the last event as the latest needs events in frame order, and so does the loop below,
    // which stops at the first event not yet due.
    const std::uint64_t last = session.events.empty() ? 0 : session.events.back().frame;
    // The limit is 10 x 3600 x 60 = 2,160,000 frames; a session ending exactly there still runs.
    if (session.endFrame > kLongestReplayFrames || last > kLongestReplayFrames)
        return "the session runs beyond the longest run (ten hours)";

    // A folder of its own, holding the settings the recording started from.
    std::error_code error;
    fs::remove_all(dataDir, error);
    fs::create_directories(dataDir, error);
    // Written before OpenFolders() opens the store on this folder. A recording without settings
    // leaves the folder without a settings file.
    if (session.header.settings) {
        std::ofstream out(zen::SettingsStore::fileIn(dataDir), std::ios::binary | std::ios::trunc);
        out << *session.header.settings;
        if (!out)
            return "the session's settings cannot be written";
    }
    if (m_Hooks.hostOption)
        m_Hooks.hostOption("", "");
    // The host's options before the game starts: its first scene may ask the host.
    if (std::string bad = applyShaping(session.header.options, false); !bad.empty())
        return bad;
    if (std::string bad = OpenFolders(contentDir, dataDir); !bad.empty())
        return bad;

    shell::BootOptions boot;
    boot.keepPixels = static_cast<bool>(m_Hooks.makeRenderer);
    boot.audio = m_Hooks.makeAudio ? m_Hooks.makeAudio() : nullptr;
    // Unlike start(), a bad size is replaced, not refused: it only sets the viewport, while the
    // game's own view size comes from the session's events.
    m_Width = IsViewSize(width, height) ? width : 800;
    m_Height = IsViewSize(width, height) ? height : 480;
    m_Watcher = std::make_unique<bot::PlayWatcher>();
    m_Events.clear();
    // Stays set after the last frame, so the game holds still there until goLive().
    m_Replay = true;
    m_Hidden = false;
    m_App = shell::BootGame(std::move(boot));
    if (!m_App) {
        stop();
        return "the game did not start";
    }
    (void)applyShaping(session.header.options, true);

    // As the desktop replays: the events due, then a frame, until the end frame, or
    // until the game is held in the background with no event left to bring it back.
    // A session cut at a frame F keeps the events before F (those of frame 0 when F is
    // 0) and ends there: its last scene is the one before F's events, after frame 0's.
    zen::Director& director = zen::Director::instance();
    std::size_t next = 0;
    bool dumped = !dumpFrame;
    for (;;) {
        // With a dumpFrame of 120 the scene is taken once the count reaches 120, before the events
        // stamped 120 are applied.
        if (!dumped && *dumpFrame > 0 && director.getTotalFrames() >= *dumpFrame) {
            m_ReplayDump = zen::dumpSceneJson();
            dumped = true;
        }
        // apply() and not deliver(): the events keep their recorded frames and are not added to
        // m_Events.
        while (next < session.events.size() && session.events[next].frame <= director.getTotalFrames())
            apply(session.events[next++]);
        if (!dumped && *dumpFrame == 0) {
            m_ReplayDump = zen::dumpSceneJson();
            dumped = true;
        }
        // Tested after the events, so those stamped with the end frame are still heard, and a
        // Foreground event due now can wake the game before the loop gives up.
        if (director.getTotalFrames() >= session.endFrame || director.isAnimationStopped())
            break;
        step();
    }
    // A dumpFrame the run never reached gets the last scene.
    if (!dumped)
        m_ReplayDump = zen::dumpSceneJson();
    return {};
}

void WebGame::goLive()
{
    if (!m_App || !m_Replay)
        return;
    m_Replay = false;
    // The clock starts afresh, so the time the replay took is not owed as frames.
    m_Timer.restart();
}

void WebGame::stop()
{
    if (!m_App)
        return;
    // The scene ends first: its exit hooks may still call the audio and the host.
    zen::Director::instance().reset();
    // The order matters from here on: the caches go once no scene is running, the audio instance
    // is cleared right after the app that ends it, and the settings store stays open until the
    // rest is gone. The replay dump is kept and can still be read.
    zen::purgeResourceCaches();
    m_App.reset(); // ends the audio
    zen::AudioPlayer::setInstance(nullptr);
    m_Renderer.reset();
    zen::SettingsStore::instance().close();
    m_Hidden = false;
    m_Down = false;
}

// Shared by live play and replays, so the watcher and the host see every frame in both, also when
// several run before one draw.
void WebGame::step()
{
    zen::Director::instance().stepFrame();
    m_Watcher->observe();
    if (m_Hooks.afterFrame)
        m_Hooks.afterFrame();
}

int WebGame::frame(double milliseconds)
{
    if (!m_App || m_Hidden || m_Replay)
        return 0;
    // Milliseconds become nanoseconds: 16.5 gives 16,500,000.
    const int due = m_Timer.advance(static_cast<std::int64_t>(milliseconds * 1e6));
    int run = 0;
    // The game may stop its animation during one of these frames, and the remaining ones are then
    // dropped. The picture is drawn once, however many frames ran, even none.
    for (; run < due && !zen::Director::instance().isAnimationStopped(); ++run)
        step();
    draw();
    return run;
}

// Does not look at m_Hidden or m_Replay, so a replay's last frame can be shown.
void WebGame::draw()
{
    if (!m_App || !m_Hooks.makeRenderer)
        return;
    if (!m_Renderer) {
        m_Renderer = m_Hooks.makeRenderer();
        // A failed attempt leaves m_Renderer empty, and the next draw tries again.
        if (!m_Renderer)
            return;
        m_ViewChanged = true;
    }
    // The size is passed on here and not in resize(), which may be called before there is a
    // renderer.
    if (m_ViewChanged && m_Hooks.setViewport) {
        m_Hooks.setViewport(*m_Renderer, m_Width, m_Height);
        m_ViewChanged = false;
    }
    zen::Director::instance().drawScene(*m_Renderer);
}

void WebGame::resize(int width, int height)
{
    // An unchanged size is dropped, so repeated calls add no events to the recording.
    if (!m_App || !IsViewSize(width, height) || (width == m_Width && height == m_Height))
        return;
    m_Width = width;
    m_Height = height;
    m_ViewChanged = true;
    // During a replay only the viewport follows the page; the game keeps the view its session gave
    // it.
    if (!m_Replay)
        deliver({0, shell::InputType::View, float(width), float(height)});
}

// m_Down pairs the events: a second down is ignored, and an up, move or cancel without a down
// never reaches the game.
void WebGame::touch(int action, float x, float y)
{
    if (!m_App || m_Hidden || m_Replay)
        return;
    using shell::InputType;
    switch (action) {
    case 0:
        if (m_Down)
            return;
        m_Down = true;
        deliver({0, InputType::TouchDown, x, y});
        return;
    case 1:
        if (!m_Down)
            return;
        m_Down = false;
        deliver({0, InputType::TouchUp, x, y});
        return;
    case 2:
        if (m_Down)
            deliver({0, InputType::TouchMove, x, y});
        return;
    case 3:
        if (!m_Down)
            return;
        m_Down = false;
        deliver({0, InputType::TouchCancel});
        return;
    default: return;
    }
}

void WebGame::backKey(bool down)
{
    if (!m_App || m_Hidden || m_Replay)
        return;
    // Held keys are not tracked, so each call becomes an event.
    deliver({0, down ? shell::InputType::KeyDown : shell::InputType::KeyUp, 0.0f, 0.0f, zen::KeyCode::Back});
}

void WebGame::hidden()
{
    if (!m_App || m_Hidden || m_Replay)
        return;
    // A finger down when the page goes away will never lift.
    if (m_Down) {
        m_Down = false;
        deliver({0, shell::InputType::TouchCancel});
    }
    // Sent after the cancel, so the touch has ended before the game hears that it is in the
    // background.
    deliver({0, shell::InputType::Background});
    m_Hidden = true;
}

void WebGame::shown()
{
    // Needs no replay check: hidden() does nothing in a replay, and replay() clears m_Hidden.
    if (!m_App || !m_Hidden)
        return;
    m_Hidden = false;
    // The time spent away is not the game's.
    m_Timer.restart();
    deliver({0, shell::InputType::Foreground});
}

void WebGame::contextLost()
{
    // The next frame, on the new context, makes the GL objects and textures again.
    if (m_Renderer && m_Hooks.contextLost)
        m_Hooks.contextLost(*m_Renderer);
    // The size itself has not changed, but the new context has to be given it again.
    m_ViewChanged = true;
}

// Callers pass frame 0 as a filler, replaced here. An input arriving when the count is 120 is
// stamped 120, and a replay applies it at that same count, before the next frame runs.
void WebGame::deliver(const shell::InputEvent& event)
{
    shell::InputEvent stamped = event;
    stamped.frame = zen::Director::instance().getTotalFrames();
    m_Events.push_back(stamped);
    apply(stamped);
}

void WebGame::apply(const shell::InputEvent& event)
{
    shell::ApplyInput(event, m_App.get());
}

std::string WebGame::summaryLine() const
{
    // Also guards m_Watcher, which is first made when a game is started or replayed.
    if (!m_App)
        return {};
    return shell::FormatSummary(shell::ReadSummary(m_Watcher->counts(), 0.0));
}

bool WebGame::writeSession(const std::string& path) const
{
    if (!m_App || m_Replay)
        return false;
    shell::SessionWriter writer;
    if (!writer.open(path, m_Header))
        return false;
    bool written = true;
    // write() stands on the left so that one failure does not skip the events after it.
    for (const shell::InputEvent& event : m_Events)
        written = writer.write(event) && written;
    // finish() is called even after a failed write. The current frame count becomes the end frame,
    // so a replay also runs the quiet frames after the last input.
    return writer.finish(zen::Director::instance().getTotalFrames()) && written;
}

} // namespace web
