#include "desktop/GameRun.h"

#include "app/GameApp.h"
#include "core/host/HostBridge.h"
#include "desktop/DataPaths.h"
#include "shell/Printable.h"
#include "desktop/ReplayProgress.h"
#include "desktop/ScratchFolder.h"
#include "desktop/Screenshot.h"
#include "desktop/WindowModule.h"
#include "desktop/Summary.h"
#include "desktop/host/DesktopHost.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/resources/TextureCache.h"
#include "engine/stage/SceneDump.h"
#include "engine/storage/SettingsStore.h"
#include "play/PlayStart.h"
#include "shell/GameBoot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>

namespace desktop {

using shell::Printable;

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;

#ifdef ZESTORA_VERSION
constexpr const char* kVersion = ZESTORA_VERSION;
#else
constexpr const char* kVersion = "unknown";
#endif

std::uint64_t FramesIn(double seconds, float frameSeconds)
{
    return static_cast<std::uint64_t>(std::llround(seconds / frameSeconds));
}

} // namespace

GameRun::GameRun(Options options, RunHooks hooks, std::ostream& out, std::ostream& err)
    : m_Options(std::move(options))
    , m_Hooks(std::move(hooks))
    , m_Out(out)
    , m_Err(err)
    , m_Start(std::chrono::steady_clock::now())
{
}

GameRun::~GameRun()
{
    // A run that failed before it could finish puts the world back all the same.
    if (!m_Finished)
        tearDown();
}

namespace {

// Every image in the content folders, by full path.
std::vector<std::string> ContentImages()
{
    std::vector<std::string> images;
    std::error_code error;
    for (const std::string& folder : zen::FileUtils::instance().getSearchPaths()) {
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().extension() == ".png" && it->is_regular_file(error))
                images.push_back(it->path().string());
        }
    }
    std::sort(images.begin(), images.end());
    return images;
}

} // namespace

Result<> GameRun::prepare(bool windowed)
{
    Result<> prepared = prepareSteps(windowed);
    if (!prepared)
        m_Err << "zestora: " << Printable(prepared.failure().message, 4096) << "\n";
    return prepared;
}

Result<> GameRun::prepareSteps(bool windowed)
{
    for (Result<> (GameRun::*part)() :
         {&GameRun::prepareSession, &GameRun::prepareFolders, &GameRun::prepareOutputs, &GameRun::openRecording}) {
        if (Result<> done = (this->*part)(); !done)
            return done;
    }

    installHost();
    if (Result<> launched = launchGame(windowed); !launched)
        return launched;
    if (Result<> fits = refuseOverlongSession(frameSeconds()); !fits)
        return fits;
    planFrames();
    return {};
}

Result<> GameRun::openRecording()
{
    if (m_Options.recordFile.empty())
        return {};
    m_Header.version = kVersion;
    m_Header.options = m_Options.shaping;
    return m_Recorder.open(m_Options.recordFile, m_Header);
}

std::unique_ptr<zen::AudioPlayer> GameRun::makeAudio(bool windowed)
{
    std::unique_ptr<zen::AudioPlayer> audio;
    if (windowed) {
        const Result<const WindowBackEnds*> backEnds = LoadWindowBackEnds();
        auto opened = backEnds ? (*backEnds)->openAudio() : Result<std::unique_ptr<zen::AudioPlayer>>(backEnds.failure());
        if (opened) {
            audio = std::move(*opened);
        } else {
            // One line of ours, whatever the audio library thought of the machine.
            m_Err << "zestora: no sound device: playing without sound";
            if (m_Options.verbose)
                m_Err << " (" << opened.failure().message << ")";
            m_Err << "\n";
        }
    }
    if (m_SoundLogFile.isOpen()) {
        auto log = std::make_unique<SoundLog>(std::move(audio), m_SoundLogFile);
        m_SoundLog = log.get();
        m_SoundLog->install();
        audio = std::move(log);
    }
    return audio; // null: the silent player, which keeps nothing
}

void GameRun::installHost()
{
    DesktopHost::LogHook log;
    if (m_Options.verbose)
        log = [this](const std::string& line) { m_Err << "zestora: host: " << Printable(line, 4096) << "\n"; };
    auto host = std::make_unique<DesktopHost>(
        m_Options.host, [] { return zen::Director::instance().getTotalTime(); }, [this] { m_QuitRequested = true; },
        std::move(log));
    m_Host = host.get();
    // The host's lines may quote its leaderboards file; the store's, a damaged file's name.
    host->setWarningHook([this](const std::string& line) { m_Err << "zestora: " << Printable(line, 4096) << "\n"; });
    if (m_HostLogFile.isOpen()) {
        m_HostLog = std::make_unique<HostLog>(m_HostLogFile);
        HostBridge::setObserver(m_HostLog.get());
    }
    HostBridge::setBackend(std::move(host));
}

// Starts the game, straight into a level when the command line asks for one, and
// the bot when it plays (a replayed session brings its own touches instead).
Result<> GameRun::launchGame(bool windowed)
{
    shell::BootOptions boot;
    // A fresh process starts from seed 1; so does every run here, so that runs made
    // one after another in one process (the tests) draw the same numbers. Only the
    // balance tool asks for another.
    boot.seed = m_Options.gameSeed;
    // Headless runs load only image sizes, unless they must draw a screenshot.
    boot.keepPixels = windowed || !m_Options.screenshotFile.empty();
    boot.audio = makeAudio(windowed);
    m_App = shell::BootGame(std::move(boot));
    if (!m_App)
        return Failure{"the game did not start"};
    if (m_Options.play) {
        PlayStartState start;
        start.lives = m_Options.playLives.value_or(start.lives);
        start.totalScore = m_Options.playTotalScore.value_or(start.totalScore);
        start.score = m_Options.playScore.value_or(start.score);
        zen::Director::instance().replaceScene(CreatePlayStartScene(m_Options.playMode, m_Options.playLevel, start));
    }
    if (m_Hooks.afterLaunch)
        m_Hooks.afterLaunch();
    if (m_Options.bot && !m_Session)
        m_Bot = std::make_unique<bot::BotPlayer>(
            bot::BotOptions{static_cast<std::uint64_t>(m_Options.botSeed), m_Options.playMode == 1 ? 1 : 2});
    return {};
}

// A session that runs past the longest run this binary makes is not one it made;
// replaying it would run for ages.
Result<> GameRun::refuseOverlongSession(float frame)
{
    if (!m_Session)
        return {};
    const std::uint64_t longest = FramesIn(kMaxRunSeconds, frame);
    const std::uint64_t last = m_Session->events.empty() ? 0 : m_Session->events.back().frame;
    if (m_Session->endFrame > longest || last > longest) {
        return Failure{"the session '" + m_Options.replayFile + "' runs to frame " +
                       std::to_string(std::max(m_Session->endFrame, last)) + ", beyond the longest run (--seconds " +
                       std::to_string(std::llround(kMaxRunSeconds)) + ")"};
    }
    return {};
}

// The frame the run ends at, and the one a screenshot or scene dump is taken at.
void GameRun::planFrames()
{
    const float frame = frameSeconds();
    const bool hasMoment = !m_Options.screenshotFile.empty() || !m_Options.dumpSceneFile.empty();
    if (m_Session)
        m_EndFrame = m_Session->endFrame;
    else if (m_Options.seconds)
        m_EndFrame = FramesIn(*m_Options.seconds, frame);
    else if (m_Options.headless)
        m_EndFrame = FramesIn(hasMoment ? m_Options.screenshotAt.value_or(0.0) : kDefaultHeadlessSeconds, frame);
    if (hasMoment)
        m_ScreenshotFrame = FramesIn(m_Options.screenshotAt.value_or(0.0), frame);
}

Result<> GameRun::prepareOutputs()
{
    if (!m_Options.dumpSceneFile.empty()) {
        m_SceneDump.open(m_Options.dumpSceneFile, std::ios::binary | std::ios::trunc);
        if (!m_SceneDump)
            return Failure{"cannot write '" + m_Options.dumpSceneFile + "': " + std::strerror(errno)};
    }
    if (!m_Options.hostLogFile.empty()) {
        if (Result<> opened = m_HostLogFile.open(m_Options.hostLogFile); !opened)
            return opened;
    }
    if (!m_Options.soundLogFile.empty())
        return m_SoundLogFile.open(m_Options.soundLogFile);
    return {};
}

Result<> GameRun::prepareSession()
{
    if (m_Options.replayFile.empty())
        return {};
    Result<Session> loaded = LoadSession(m_Options.replayFile);
    if (!loaded)
        return loaded.failure();
    m_Session = std::move(*loaded);
    if (Result<> applied = ApplyRecordedOptions(m_Options, m_Session->header.options); !applied)
        return applied;
    if (m_Session->header.version != kVersion)
        m_Err << "zestora: the session was recorded by version '" << Printable(m_Session->header.version, 80)
              << "', this is " << kVersion << ": the replay may take another course\n";
    if (!m_Session->complete)
        m_Err << "zestora: the session has no end line (its run stopped early): it replays up to its last event\n";
    return {};
}

void GameRun::decodeArtAhead()
{
    zen::TextureCache::instance().decodeAhead(ContentImages());
}

Result<> GameRun::prepareFolders()
{
    std::string warning;
    std::vector<std::string> content = ContentSearchPaths(m_Options.contentDir, warning);
    if (!warning.empty())
        m_Err << "zestora: " << warning << "\n";

    std::filesystem::path data;
    if (m_Session) {
        // A replay must neither read nor change the player's own settings and records:
        // it gets a folder of its own holding the settings the recording started from.
        if (Result<> made = makeScratchDataFolder("zestora-replay"); !made)
            return made;
        data = m_TempDataDir;
    } else if (!m_Options.dataDir.empty()) {
        data = m_Options.dataDir;
    } else if (std::string folder = DefaultDataDir(); !folder.empty()) {
        if (std::string clash = CheckOutputsApart(m_Options, folder); !clash.empty())
            return Failure{clash, kExitBadCommandLine};
        data = folder;
    } else {
        m_Err << "zestora: the system gives no data folder; settings and records last only for this run\n";
        if (Result<> made = makeScratchDataFolder("zestora-data"); !made)
            return made;
        data = m_TempDataDir;
    }
    std::error_code error;
    if (!data.empty())
        std::filesystem::create_directories(data, error);
    if (data.empty() || error) {
        // A folder the user named that cannot be made is a fault of the command line.
        return Failure{"cannot make the data folder '" + data.string() + "'",
                       m_Options.dataDir.empty() || m_Session ? kExitFailed : kExitBadCommandLine};
    }

    const std::string settings = zen::SettingsStore::fileIn(data.string());
    if (m_Session && m_Session->header.settings) {
        std::ofstream file(settings, std::ios::binary);
        file << *m_Session->header.settings;
        if (!file.flush())
            return Failure{"cannot write the replay's settings to '" + settings + "'"};
    }
    // Taken before the store opens it: a damaged file is moved aside on opening, and a
    // replay must meet the same damage.
    if (!m_Options.recordFile.empty())
        m_Header.settings = shell::SettingsAsFound(data.string());

    zen::FileUtils& files = zen::FileUtils::instance();
    // One line for each content file that cannot be had, the first time it is asked for.
    files.setContentProblemHandler(
        [this, told = std::make_shared<std::set<std::string>>()](const std::string& name, const std::string& problem) {
            if (told->insert(name).second)
                m_Err << "zestora: the content file '" << Printable(name) << "' " << Printable(problem)
                      << "; the game plays on without it\n";
        });
    // One line each: a run's first unsaved change, a damaged file moved aside, and
    // changes still unsaved when the store closes at the end.
    zen::SettingsStore::instance().setProblemHandler([this](zen::SettingsStore::Problem, const std::string& message) {
        m_Err << "zestora: " << Printable(message, 4096) << "\n";
    });
    shell::OpenGameFolders(std::move(content), data.string());
    return {};
}

// A data folder of the run's own, removed on every way out: a signal that asks the
// process to end first ends the run (done()), and the folder goes with its teardown.
Result<> GameRun::makeScratchDataFolder(const char* prefix)
{
    m_Catcher = std::make_unique<InterruptCatcher>();
    Result<std::filesystem::path> folder = MakeScratchFolder(prefix);
    if (!folder)
        return Failure{"no folder for the run's data: " + folder.failure().message};
    m_TempDataDir = *folder;
    return {};
}

std::uint64_t GameRun::frames() const
{
    return zen::Director::instance().getTotalFrames();
}

float GameRun::frameSeconds() const
{
    return zen::Director::instance().getAnimationInterval();
}

void GameRun::deliverLive(InputEvent event)
{
    if (m_Session)
        return;
    event.frame = frames();
    if (!m_Recorder.write(event))
        recordingFailed();
    apply(event);
}

void GameRun::deliverDue()
{
    if (!m_Session)
        return;
    while (hasDueEvents())
        apply(m_Session->events[m_NextEvent++]);
}

bool GameRun::hasDueEvents() const
{
    return m_Session && m_NextEvent < m_Session->events.size() && m_Session->events[m_NextEvent].frame <= frames();
}

void GameRun::apply(const InputEvent& event)
{
    shell::ApplyInput(event, m_App.get());
}

bool GameRun::canStep() const
{
    return !zen::Director::instance().isAnimationStopped();
}

// The bot's touches are live input like a person's: stamped, recorded, then given to
// the game, so that its session replays without it.
void GameRun::letBotPlay()
{
    if (!m_Bot)
        return;
    const zen::GLView* view = zen::Director::instance().getOpenGLView();
    const float height = zen::Director::instance().getWinSize().height;
    for (const bot::BotTouch& touch : m_Bot->decide()) {
        const zen::Vec2 at = view ? view->designToView(touch.at) : zen::Vec2{touch.at.x, height - touch.at.y};
        const InputType type = touch.kind == bot::TouchKind::Down ? InputType::TouchDown
            : touch.kind == bot::TouchKind::Move                  ? InputType::TouchMove
                                                                  : InputType::TouchUp;
        deliverLive({0, type, at.x, at.y});
    }
}

void GameRun::step()
{
    letBotPlay();
    zen::Director::instance().stepFrame();
    m_Watcher.observe();
    if (m_Hooks.afterStep)
        m_Hooks.afterStep();
    if (m_Host)
        m_Host->update();
    takeScreenshotIfDue();
    checkLog(m_HostLogFile, m_HostLogFile.flush());
    checkLog(m_SoundLogFile, m_SoundLogFile.flush());
}

// A log that lost lines would mislead whoever reads it: the run stops and says so.
void GameRun::checkLog(JsonLinesFile& file, bool written)
{
    if (written)
        return;
    if (const std::string error = file.untoldError(); !error.empty())
        m_Err << "zestora: " << error << "\n";
    m_Failure = 1;
}

bool GameRun::done() const
{
    if (m_QuitRequested || m_Failure || (m_Catcher && Interrupted()))
        return true;
    if (hasDueEvents())
        return false;
    if (m_EndFrame && frames() >= *m_EndFrame)
        return true;
    if (m_Options.endAfterLevels > 0 && m_Watcher.counts().levelsPlayed >= m_Options.endAfterLevels)
        return true;
    // A replay held in the background with no input left to bring it back.
    return m_Session && !canStep();
}

void GameRun::takeScreenshotIfDue()
{
    if (!m_ScreenshotFrame || m_ScreenshotTaken || frames() != *m_ScreenshotFrame)
        return;
    m_ScreenshotTaken = true;
    if (m_SceneDump.is_open())
        writeSceneDump();
    if (m_Options.screenshotFile.empty())
        return;
    const zen::Size size = zen::Director::instance().getWinSize();
    const std::vector<HostNotice> overlay = m_Host ? m_Host->overlay() : std::vector<HostNotice>{};
    const std::vector<HostNotice>* shown = m_Options.screenshotHostOverlay ? &overlay : nullptr;
    const Result<const WindowBackEnds*> backEnds = LoadWindowBackEnds();
    Result<> written = backEnds ? Result<>() : Result<>(backEnds.failure());
    if (backEnds) {
        const WindowBackEnds& draw = **backEnds;
        const Result<Picture> picture =
            draw.renderScenePicture(m_Options.renderer, int(size.width), int(size.height), shown);
        written = picture ? draw.writePng(m_Options.screenshotFile, *picture) : Result<>(picture.failure());
    }
    if (!written) {
        m_Err << "zestora: " << written.failure().message << "\n";
        m_Failure = written.failure().exitStatus;
    }
}

void GameRun::writeSceneDump()
{
    m_SceneDump << zen::dumpSceneJson();
    m_SceneDump.close();
    if (!m_SceneDump) {
        m_Err << "zestora: cannot write the scene dump to '" << m_Options.dumpSceneFile << "'\n";
        m_Failure = 1;
    }
}

void GameRun::runHeadless()
{
    if (!m_Session) {
        const zen::Size design = zen::Director::instance().getWinSize();
        deliverLive({0, InputType::View, design.width, design.height});
    }
    zen::NullRenderer renderer;
    // A long replay says how far it has come; the clock is read now and then only.
    std::optional<ReplayProgress> progress;
    if (m_Session)
        progress.emplace(m_Options.stderrIsTerminal ? ReplayProgress::Style::Terminal : ReplayProgress::Style::Lines,
                         m_Session->endFrame, m_Err);
    const auto began = std::chrono::steady_clock::now();
    const auto elapsed = [began] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    for (;;) {
        deliverDue();
        takeScreenshotIfDue();
        if (done() || !canStep())
            break;
        step();
        // Nobody looks at a headless frame (a screenshot draws its own), and drawing
        // changes nothing; a soak run may still ask to walk the draw path.
        if (m_Options.drawEveryFrame)
            zen::Director::instance().drawScene(renderer);
        if (progress && frames() % 256 == 0)
            progress->update(frames(), elapsed());
    }
    if (progress)
        progress->finish(frames(), elapsed());
}

int GameRun::finish()
{
    if (m_Finished)
        return m_Failure;
    m_Finished = true;
    if (m_ScreenshotFrame && !m_ScreenshotTaken && !m_Failure && !(m_Catcher && Interrupted())) {
        m_Err << "zestora: the run ended before the time of the "
              << (m_Options.screenshotFile.empty() ? "scene dump" : "screenshot") << " (--at)\n";
        m_Failure = 1;
    }
    if (!m_Recorder.finish(frames()))
        recordingFailed();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    // A run stopped by a signal gives no answer: it ends by that signal once it has
    // put its folder away.
    if (!(m_Catcher && Interrupted()))
        m_Out << FormatSummary(ReadSummary(m_Watcher.counts(), wall)) << std::endl;

    tearDown();
    return m_Failure;
}

void GameRun::recordingFailed()
{
    // Said once: the session stops at the first line that could not be written.
    if (m_RecordingFailed)
        return;
    m_RecordingFailed = true;
    m_Err << "zestora: cannot write the session '" << m_Options.recordFile << "' (" << std::strerror(errno)
          << "): it stops before the run does\n";
    m_Failure = 1;
}

void GameRun::tearDown()
{
    // The scene ends first (its exit hooks may still call the audio and the host).
    zen::Director::instance().reset();
    zen::TextureCache::instance().removeAllTextures();
    m_App.reset(); // ends the audio
    if (m_SoundLog)
        SoundLog::uninstall();
    zen::AudioPlayer::setInstance(nullptr);
    m_SoundLog = nullptr;
    HostBridge::setBackend(nullptr);
    m_Host = nullptr;
    if (m_HostLog)
        HostBridge::setObserver(nullptr);
    m_HostLog.reset();
    checkLog(m_HostLogFile, m_HostLogFile.close());
    checkLog(m_SoundLogFile, m_SoundLogFile.close());
    zen::SettingsStore::instance().close();
    zen::SettingsStore::instance().setProblemHandler(nullptr);
    zen::FileUtils::instance().setContentProblemHandler(nullptr);
    if (!m_TempDataDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_TempDataDir, ignored);
        m_TempDataDir.clear();
    }
    if (m_Catcher) {
        m_Catcher.reset();
        EndByCaughtSignal();
    }
}

} // namespace desktop
