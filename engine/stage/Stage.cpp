// The headless stage.
#include "engine/stage/Stage.h"

#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/io/FileUtils.h"
#include "engine/resources/ArmatureDataManager.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"
#include "engine/resources/BitmapFont.h"
#include "engine/resources/ParticleDescription.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/stage/SceneDump.h"
#include "engine/storage/SettingsStore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace zen {

namespace {

namespace fs = std::filesystem;

// Also the flip height sendTouch uses when the director has no view.
constexpr float kDesignWidth = 800.0f;
constexpr float kDesignHeight = 480.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// An empty path stays empty, since adding a slash would turn it into the root folder. "saves"
// becomes "saves/", and "saves/" is left as it is.
std::string asFolder(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

bool isFolder(const fs::path& path)
{
    // The error_code overload answers false for a missing or unreadable path instead of throwing.
    std::error_code error;
    return fs::is_directory(path, error);
}

std::vector<std::string> defaultContentFolders()
{
    // A variable that is set but empty counts as unset. A non-empty one wins outright, with no
    // check that the folder exists.
    if (const char* fromEnvironment = std::getenv("ZESTORA_CONTENT_DIR"); fromEnvironment && *fromEnvironment) {
        return {fromEnvironment};
    }
    std::string exe = FileUtils::executableDirectory();
    if (exe.empty()) {
        return {};
    }
    // The build puts executables one level below the build folder, content in it.
    for (const fs::path& candidate : {fs::path(exe) / "content", fs::path(exe) / ".." / "content"}) {
        if (isFolder(candidate)) {
            // Normalising works on the text alone: "/b/bin/../content" becomes "/b/content".
            return {candidate.lexically_normal().string()};
        }
    }
    return {};
}

// A fresh folder of its own under the system's temporary folder. Its name is not
// plain ASCII, as players' folders often are not.
std::string makeTemporaryFolder()
{
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    // mkdtemp needs the six X's at the very end and writes the chosen characters over them in
    // place, so the pattern must be a writable string and afterwards holds the real folder name.
    std::string pattern = (base / "zestora-stage-données-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("the stage cannot create its data folder under " + base.string());
    }
    return pattern;
}

// %g keeps six significant digits and drops trailing zeros, so 1.0 prints as "1" and 0.5 as "0.5",
// which keeps the dumps short.
std::string formatNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// Writes the node before its children, two spaces of indent per depth, and appends to one shared
// string through the whole recursion.
void dumpNode(const Node& node, int depth, std::string& out)
{
    out.append(std::size_t(depth) * 2, ' ');
    out += node.typeName();
    out += " tag=" + std::to_string(node.getTag());
    out += " pos=(" + formatNumber(node.getPositionX()) + "," + formatNumber(node.getPositionY()) + ")";
    out += " scale=(" + formatNumber(node.getScaleX()) + "," + formatNumber(node.getScaleY()) + ")";
    out += " rot=" + formatNumber(node.getRotation());
    out += " opacity=" + std::to_string(node.getOpacity());
    out += node.isVisible() ? " visible=1" : " visible=0";
    out += " z=" + std::to_string(node.getLocalZOrder());
    if (auto* label = dynamic_cast<const Label*>(&node)) {
        out += " text=\"" + label->getString() + "\"";
    }
    out += '\n';
    for (const Node* child : node.getChildren()) {
        dumpNode(*child, depth + 1, out);
    }
}

} // namespace

// The stage takes over process-wide singletons, so it first clears what earlier code left in them,
// then saves the search paths, writable path and audio player for the destructor to put back.
Stage::Stage(StageOptions options)
    : m_Options(std::move(options))
{
    Director& director = Director::instance();
    director.reset();
    purgeResourceCaches();

    if (m_Options.dataFolder.empty()) {
        m_DataFolder = asFolder(makeTemporaryFolder());
        // Only a folder made here can be owned. A caller's folder leaves the flag false, so the
        // destructor never deletes it.
        m_OwnsFolder = !m_Options.keepDataFolder;
    } else {
        std::error_code ignored;
        fs::create_directories(m_Options.dataFolder, ignored);
        m_DataFolder = asFolder(m_Options.dataFolder);
    }

    auto& files = FileUtils::instance();
    m_OldSearchPaths = files.getSearchPaths();
    m_OldWritablePath = files.getWritablePath();
    std::vector<std::string> search = m_Options.searchPaths.empty() ? defaultContentFolders() : m_Options.searchPaths;
    search.insert(search.end(), m_Options.extraSearchPaths.begin(), m_Options.extraSearchPaths.end());
    files.setSearchPaths(search);
    files.setWritablePath(m_DataFolder);

    auto audio = std::make_unique<RecordingAudio>();
    // The raw pointer is taken before the move, because the AudioPlayer then owns the object. It
    // stays valid only while that player is installed.
    m_Audio = audio.get();
    m_OldAudio = AudioPlayer::setInstance(std::move(audio));

    GLView* view = GLView::create("zestora-stage");
    view->setFrameSize(m_Options.frameSize.width, m_Options.frameSize.height);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);
    director.setOpenGLView(view);
    director.setAnimationInterval(kFrameSeconds);
    // Must come after m_DataFolder is set, since settingsPath() is built from it.
    SettingsStore::instance().open(settingsPath());
}

Stage::~Stage()
{
    // The scene ends first: its exit hooks may still play sounds or write settings.
    Director::instance().reset();
    for (auto hook = m_TearDownHooks.rbegin(); hook != m_TearDownHooks.rend(); ++hook) {
        (*hook)();
    }
    purgeResourceCaches();
    // Closed before the data folder is removed below, as the store's file lies in it.
    SettingsStore::instance().close();
    // Cleared first because the next line replaces the recording player, which would leave this
    // pointer dangling.
    m_Audio = nullptr;
    AudioPlayer::setInstance(std::move(m_OldAudio));
    auto& files = FileUtils::instance();
    files.setSearchPaths(m_OldSearchPaths);
    files.setWritablePath(m_OldWritablePath);
    if (m_OwnsFolder) {
        std::error_code ignored;
        fs::remove_all(m_DataFolder, ignored);
    }
}

void Stage::startBoot()
{
    if (m_Booted) {
        throw std::logic_error("a stage boots once");
    }
    // Set before the hooks run, so a hook that throws still uses up the stage's one boot.
    m_Booted = true;
    // Hooks run before the settings are reopened, so a set-up hook can also put a settings file in
    // place. A hook added after this point never runs.
    for (auto& hook : m_SetUpHooks) {
        hook();
    }
    // Opened again: a test may have put a settings file of its own in the folder
    // since the stage was made.
    SettingsStore::instance().close();
    SettingsStore::instance().open(settingsPath());
}

void Stage::boot(Scene* scene)
{
    startBoot();
    Director::instance().runWithScene(scene);
}

void Stage::boot(const std::function<void()>& launch)
{
    startBoot();
    // An empty launch still boots the stage: the hooks have run and the settings are open, but no
    // scene is started from here.
    if (launch) {
        launch();
    }
}

// --- Time ------------------------------------------------------------------------------

void Stage::stepOne()
{
    Director& director = Director::instance();
    director.stepFrame();
    // Read on every step, so setDrawFrames takes effect from the next frame.
    if (m_Options.drawFrames) {
        director.drawScene(m_Renderer);
    }
}

void Stage::stepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        stepOne();
    }
}

// At the stage's 1/60 s interval, 0.5 s gives 30 frames, while 0.001 s gives 0.06, rounds to 0 and
// is raised to 1. The interval is asked of the director each time, so a changed frame rate changes
// the count.
void Stage::stepSeconds(double seconds)
{
    if (seconds <= 0.0) {
        return;
    }
    // Rounded as the director rounds, so that a stage and a run step alike: the
    // nearest whole number of frames, at least one.
    auto frames = std::llround(seconds / Director::instance().getAnimationInterval());
    stepFrames(static_cast<int>(frames < 1 ? 1 : frames));
}

// --- Input -----------------------------------------------------------------------------

void Stage::sendTouch(int phase, float x, float y)
{
    Director& director = Director::instance();
    GLView* view = director.getOpenGLView();
    // Design points count y upwards and view points downwards. Without a view only that flip is
    // applied, so a design y of 100 becomes 380.
    Vec2 inView = view ? view->designToView({x, y}) : Vec2{x, kDesignHeight - y};
    EventDispatcher& events = director.getEventDispatcher();
    if (phase == 0) {
        events.touchBegan(inView);
    } else if (phase == 1) {
        events.touchMoved(inView);
    } else {
        events.touchEnded(inView);
    }
}

void Stage::touchDown(float x, float y)
{
    sendTouch(0, x, y);
}
void Stage::touchMove(float x, float y)
{
    sendTouch(1, x, y);
}
void Stage::touchUp(float x, float y)
{
    sendTouch(2, x, y);
}

void Stage::tap(float x, float y)
{
    touchDown(x, y);
    touchUp(x, y);
}

void Stage::pressBack()
{
    EventDispatcher& events = Director::instance().getEventDispatcher();
    events.keyPressed(KeyCode::Back);
    events.keyReleased(KeyCode::Back);
}

void Stage::sendToBackground()
{
    // Does nothing when no Application exists, so a stage without one can still make the call.
    if (Application::exists()) {
        Application::instance().applicationDidEnterBackground();
    }
}

void Stage::bringToForeground()
{
    if (Application::exists()) {
        Application::instance().applicationWillEnterForeground();
    }
}

// --- Looking ---------------------------------------------------------------------------

Scene* Stage::scene() const
{
    return shownScene();
}

std::string Stage::dumpSceneJson() const
{
    // The zen:: is needed: the bare name would find this member function and recurse without end.
    return zen::dumpSceneJson();
}

Node* Stage::findByTagPath(std::initializer_list<int> tags) const
{
    // Building a vector selects the other overload; passing the list on would call this one again.
    return findByTagPath(std::vector<int>(tags));
}

// The path {3, 7} takes the scene's child tagged 3, then that node's child tagged 7. An empty path
// gives the scene itself, or null when there is none.
Node* Stage::findByTagPath(const std::vector<int>& tags) const
{
    Node* node = scene();
    for (int tag : tags) {
        if (!node) {
            return nullptr;
        }
        node = node->getChildByTag(tag);
    }
    return node;
}

std::string Stage::dumpTree(const Node& root)
{
    std::string out;
    dumpNode(root, 0, out);
    return out;
}

// Gives an empty string when no scene is running. During a transition the first line names the
// transition's type, and only the incoming scene follows, indented one level below it.
std::string Stage::dumpTree() const
{
    std::string out;
    Scene* running = Director::instance().getRunningScene();
    if (!running) {
        return out;
    }
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
        out += std::string(transition->typeName()) + " to:\n";
        dumpNode(*transition->getInScene(), 1, out);
        return out;
    }
    dumpNode(*running, 0, out);
    return out;
}

} // namespace zen
