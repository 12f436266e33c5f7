#include "native/NativeGame.h"

#include "app/GameApp.h"
#include "core/GameGlobalMgr.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/stage/Stage.h"
#include "engine/storage/SettingsStore.h"
#include "shell/GameBoot.h"
#include "shell/Summary.h"

#include <cstdlib>
#include <filesystem>

namespace native {

namespace {

constexpr const char* kSettingsFileName = "settings.txt";
// A view larger than this is a bad value, not a screen.
constexpr int kLargestSide = 16384;

std::string CheckFolders(const std::string& contentDir, const std::string& dataDir)
{
    std::error_code error;
    if (contentDir.empty() || !std::filesystem::is_directory(contentDir, error))
        return "the content folder '" + contentDir + "' is not a folder";
    if (dataDir.empty())
        return "no data folder given";
    std::filesystem::create_directories(dataDir, error);
    if (error || !std::filesystem::is_directory(dataDir, error))
        return "the data folder '" + dataDir + "' cannot be made";
    return {};
}

bool IsViewSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

zen::KeyCode KeyFor(int code)
{
    switch (code) {
    case kKeyCodeBack: return zen::KeyCode::Back;
    case kKeyCodeMenu: return zen::KeyCode::Menu;
    default: return zen::KeyCode::Unknown;
    }
}

} // namespace

NativeGame::NativeGame(NativeOptions options)
    : m_Options(std::move(options))
{
}

NativeGame::~NativeGame()
{
    destroy();
}

std::string NativeGame::init(const std::string& contentDir, const std::string& dataDir, int width, int height)
{
    if (m_App)
        return "the game is already running";
    if (!IsViewSize(width, height))
        return "the view size " + std::to_string(width) + " x " + std::to_string(height) + " is not a screen's";
    if (std::string bad = CheckFolders(contentDir, dataDir); !bad.empty())
        return bad;

    // A relaunch in the same process is a fresh game: nothing of the last one's state,
    // and the settings read again from the disk.
    zen::Director::instance().reset();
    zen::purgeResourceCaches();
    GameGlobalMgr::instance()->ResetForTests();

    zen::FileUtils& files = zen::FileUtils::instance();
    files.setSearchPaths({contentDir});
    files.setWritablePath(dataDir);
    zen::SettingsStore::instance().open((std::filesystem::path(dataDir) / kSettingsFileName).string());

    shell::BootOptions boot;
    // Pixels are decoded only for a renderer that draws them.
    boot.keepPixels = static_cast<bool>(m_Options.makeRenderer);
    boot.audio = m_Options.makeAudio ? m_Options.makeAudio() : nullptr;
    boot.viewSize = zen::Size{float(width), float(height)};
    m_Width = width;
    m_Height = height;
    m_Watcher = std::make_unique<bot::PlayWatcher>();
    m_Paused = false;
    m_TouchId = -1;
    m_Timer.restart();
    m_App = shell::BootGame(std::move(boot));
    if (!m_App) {
        // What was opened for this game is closed again, as destroy() would.
        zen::Director::instance().reset();
        zen::purgeResourceCaches();
        zen::AudioPlayer::setInstance(nullptr);
        m_Watcher.reset();
        zen::SettingsStore::instance().close();
        return "the game did not start";
    }
    return {};
}

void NativeGame::surfaceChanged(int width, int height)
{
    zen::GLView* view = zen::Director::instance().getOpenGLView();
    if (!m_App || !view || !IsViewSize(width, height))
        return;
    view->setFrameSize(float(width), float(height));
    m_Width = width;
    m_Height = height;
    if (m_Renderer)
        m_Renderer->setViewport(width, height);
}

int NativeGame::frame(std::int64_t nanoTime)
{
    if (!m_App || m_Paused)
        return 0;
    zen::Director& director = zen::Director::instance();
    const int due = m_Timer.advance(nanoTime);
    for (int i = 0; i < due; ++i) {
        director.stepFrame();
        m_Watcher->observe();
    }
    draw();
    return due;
}

void NativeGame::draw()
{
    if (!m_Options.makeRenderer)
        return;
    if (!m_Renderer) {
        m_Renderer = m_Options.makeRenderer();
        if (!m_Renderer)
            return;
        m_Renderer->setViewport(m_Width, m_Height);
    }
    zen::Director::instance().drawScene(m_Renderer->renderer());
}

void NativeGame::touch(int action, int id, float x, float y)
{
    if (!m_App || m_Paused)
        return;
    zen::EventDispatcher& events = zen::Director::instance().getEventDispatcher();
    switch (static_cast<TouchAction>(action)) {
    case TouchAction::Down:
    case TouchAction::PointerDown:
        if (m_TouchId >= 0)
            return;
        m_TouchId = id;
        events.touchBegan({x, y});
        return;
    case TouchAction::Move:
        if (id == m_TouchId)
            events.touchMoved({x, y});
        return;
    case TouchAction::Up:
    case TouchAction::PointerUp:
        if (id != m_TouchId)
            return;
        m_TouchId = -1;
        events.touchEnded({x, y});
        return;
    case TouchAction::Cancel:
        if (m_TouchId < 0)
            return;
        m_TouchId = -1;
        events.touchCancelled();
        return;
    }
}

void NativeGame::key(int code)
{
    const zen::KeyCode key = KeyFor(code);
    if (!m_App || m_Paused || key == zen::KeyCode::Unknown)
        return;
    // The view hears the key when it is let go: both halves reach the game at once.
    zen::EventDispatcher& events = zen::Director::instance().getEventDispatcher();
    events.keyPressed(key);
    events.keyReleased(key);
}

void NativeGame::pause()
{
    if (!m_App || m_Paused)
        return;
    // A finger down when the app leaves will never lift.
    if (m_TouchId >= 0) {
        m_TouchId = -1;
        zen::Director::instance().getEventDispatcher().touchCancelled();
    }
    m_Paused = true;
    m_App->applicationDidEnterBackground();
}

void NativeGame::resume()
{
    if (!m_App || !m_Paused)
        return;
    m_Paused = false;
    // The time spent away is not the game's.
    m_Timer.restart();
    m_App->applicationWillEnterForeground();
}

void NativeGame::surfaceLost()
{
    // The next frame, on the new context, makes the GL objects and textures again.
    if (m_Renderer)
        m_Renderer->contextLost();
}

void NativeGame::destroy()
{
    if (!m_App)
        return;
    // The scene ends first: its exit hooks may still call the audio and the host.
    zen::Director::instance().reset();
    zen::purgeResourceCaches();
    m_App.reset(); // ends the audio
    zen::AudioPlayer::setInstance(nullptr);
    // Destroyed on the GL thread, its context still current, or already lost.
    m_Renderer.reset();
    m_Watcher.reset();
    zen::SettingsStore::instance().close();
    m_Paused = false;
    m_TouchId = -1;
}

std::string NativeGame::summaryLine() const
{
    if (!m_App)
        return {};
    return shell::FormatSummary(shell::ReadSummary(m_Watcher->counts(), 0.0));
}

} // namespace native
