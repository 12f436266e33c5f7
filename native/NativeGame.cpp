#include "native/NativeGame.h"

#include "app/GameApp.h"
#include "core/GameGlobalMgr.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/resources/ResourceCaches.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/SettingsStore.h"
#include "shell/GameBoot.h"
#include "shell/Summary.h"

#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace native {

namespace {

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

// The first file the game cannot do without that the folder lacks (or holds empty), "".
std::string FirstMissingContent(const std::string& contentDir)
{
    for (const char* name : GameApp::RequiredContent()) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::path(contentDir) / name;
        if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0 || error)
            return name;
    }
    return {};
}

// Everything the game would tell a developer, and why a launch failed, goes to the
// log (the app's developer reads it there and from lastError()).
// Returns where the first problem with a required file is kept.
std::shared_ptr<std::string> InstallProblemReports()
{
    auto requiredProblem = std::make_shared<std::string>();
    zen::FileUtils::instance().setContentProblemHandler([requiredProblem](const std::string& name,
                                                                          const std::string& problem) {
        const std::string message = "the content file '" + name + "' " + problem;
        zen::logWarning(message + "; the game plays on without it");
        for (const char* required : GameApp::RequiredContent())
            if (name == required && requiredProblem->empty())
                *requiredProblem = message;
    });
    zen::SettingsStore::instance().setProblemHandler(
        [](zen::SettingsStore::Problem, const std::string& message) { zen::logWarning(message); });
    return requiredProblem;
}

void RemoveProblemReports()
{
    zen::FileUtils::instance().setContentProblemHandler(nullptr);
    zen::SettingsStore::instance().setProblemHandler(nullptr);
}

// A name in the data folder itself: no folder part, nothing that leads out of it.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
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
    std::string refused = start(contentDir, dataDir, width, height);
    if (!refused.empty())
        zen::logError("init: " + refused);
    return refused;
}

std::string NativeGame::start(const std::string& contentDir, const std::string& dataDir, int width, int height)
{
    if (!IsViewSize(width, height))
        return "the view size " + std::to_string(width) + " x " + std::to_string(height) + " is not a screen's";
    if (std::string bad = CheckFolders(contentDir, dataDir); !bad.empty())
        return bad;
    if (std::string missing = FirstMissingContent(contentDir); !missing.empty())
        return "the content folder '" + contentDir + "' has no '" + missing + "' (unpacked with its subfolders?)";
    if (::access(dataDir.c_str(), W_OK) != 0)
        zen::logWarning("the data folder '" + dataDir + "' cannot be written; the settings will not be saved");

    // A relaunch in the same process is a fresh game: nothing of the last one's state,
    // and the settings read again from the disk.
    zen::Director::instance().reset();
    zen::purgeResourceCaches();
    GameGlobalMgr::instance()->ResetToUnloadedState();

    const std::shared_ptr<std::string> launchProblem = InstallProblemReports();
    // Taken before the store opens it (a damaged file is moved aside on opening): a
    // recording replays from the settings this run found.
    m_Journal.begin(shell::SettingsAsFound(dataDir));
    shell::OpenGameFolders({contentDir}, dataDir);

    shell::BootOptions boot;
    // Pixels are decoded only for a renderer that draws them.
    boot.keepPixels = static_cast<bool>(m_Options.makeRenderer);
    boot.audio = m_Options.makeAudio ? m_Options.makeAudio() : nullptr;
    boot.viewSize = zen::Size{float(width), float(height)};
    m_Width = width;
    m_Height = height;
    m_DataDir = dataDir;
    heard(shell::InputType::View, float(width), float(height));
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
        RemoveProblemReports();
        return launchProblem->empty() ? "the game did not start" : *launchProblem;
    }
    if (!launchProblem->empty()) {
        const std::string problem = *launchProblem;
        destroy();
        return problem;
    }
    return {};
}

void NativeGame::surfaceChanged(int width, int height)
{
    zen::GLView* view = zen::Director::instance().getOpenGLView();
    if (!m_App || !view || !IsViewSize(width, height))
        return;
    view->setFrameSize(float(width), float(height));
    heard(shell::InputType::View, float(width), float(height));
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
    // -1 stands for "no finger" here, and Android's pointer ids are never negative.
    if (!m_App || m_Paused || id < 0)
        return;
    zen::EventDispatcher& events = zen::Director::instance().getEventDispatcher();
    switch (static_cast<TouchAction>(action)) {
    case TouchAction::Down:
    case TouchAction::PointerDown:
        if (m_TouchId >= 0)
            return;
        m_TouchId = id;
        heard(shell::InputType::TouchDown, x, y);
        events.touchBegan({x, y});
        return;
    case TouchAction::Move:
        if (id != m_TouchId)
            return;
        heard(shell::InputType::TouchMove, x, y);
        events.touchMoved({x, y});
        return;
    case TouchAction::Up:
    case TouchAction::PointerUp:
        if (id != m_TouchId)
            return;
        m_TouchId = -1;
        heard(shell::InputType::TouchUp, x, y);
        events.touchEnded({x, y});
        return;
    case TouchAction::Cancel:
        if (m_TouchId < 0)
            return;
        m_TouchId = -1;
        heard(shell::InputType::TouchCancel);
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
    heard(shell::InputType::KeyDown, 0.0f, 0.0f, key);
    events.keyPressed(key);
    heard(shell::InputType::KeyUp, 0.0f, 0.0f, key);
    events.keyReleased(key);
}

void NativeGame::pause()
{
    if (!m_App || m_Paused)
        return;
    // A finger down when the app leaves will never lift.
    if (m_TouchId >= 0) {
        m_TouchId = -1;
        heard(shell::InputType::TouchCancel);
        zen::Director::instance().getEventDispatcher().touchCancelled();
    }
    m_Paused = true;
    heard(shell::InputType::Background);
    m_App->applicationDidEnterBackground();
}

void NativeGame::resume()
{
    if (!m_App || !m_Paused)
        return;
    m_Paused = false;
    // The time spent away is not the game's.
    m_Timer.restart();
    heard(shell::InputType::Foreground);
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
    stopRecording();
    // The scene ends first: its exit hooks may still call the audio and the host.
    zen::Director::instance().reset();
    zen::purgeResourceCaches();
    m_App.reset(); // ends the audio
    zen::AudioPlayer::setInstance(nullptr);
    // Destroyed on the GL thread, its context still current, or already lost.
    m_Renderer.reset();
    m_Watcher.reset();
    zen::SettingsStore::instance().close();
    RemoveProblemReports();
    m_Paused = false;
    m_TouchId = -1;
}

void NativeGame::heard(shell::InputType type, float x, float y, zen::KeyCode key)
{
    m_Journal.add({zen::Director::instance().getTotalFrames(), type, x, y, key});
}

std::string NativeGame::startRecording(const std::string& fileName)
{
    std::string refused;
    if (!m_App)
        refused = "no game runs";
    else if (!IsPlainFileName(fileName))
        refused = "'" + fileName + "' is not a plain file name";
    else if (fileName.rfind(zen::SettingsStore::fileIn(""), 0) == 0) // the file, its temporaries, its damaged copies
        refused = "'" + fileName + "' is the settings' own";
    else
        refused = m_Journal.start((std::filesystem::path(m_DataDir) / fileName).string());
    if (!refused.empty())
        zen::logError("startRecording: " + refused);
    return refused;
}

bool NativeGame::stopRecording()
{
    if (!m_App)
        return false;
    return m_Journal.stop(zen::Director::instance().getTotalFrames());
}

std::string NativeGame::summaryLine() const
{
    if (!m_App)
        return {};
    return shell::FormatSummary(shell::ReadSummary(m_Watcher->counts(), 0.0));
}

} // namespace native
