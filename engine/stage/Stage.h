// The headless stage: the whole engine in a box, for tests and tools.
//
// A stage gives the game a world of its own: a fresh temporary data folder (the
// writable path, where the settings store opens its file), the content folder as
// the search path, a fresh RecordingAudio, an 800 x 480 exact-fit view and 1/60 s
// frames, and empty resource caches. Time moves only when the caller steps it;
// touches are given at design points and reach the game as a device would send
// them (through the view, then the event dispatcher). Everything is put back when
// the stage goes: the director reset, the store closed, the audio and the file
// paths restored, the folder removed (unless kept).
//
// The game's test support installs what the engine cannot know (its host bridge)
// through the set-up and tear-down hooks: set-up hooks run at boot, before the game
// launches; tear-down hooks run when the stage goes, after the scene has ended, in
// reverse order. Depends on the director, the scene dump, FileUtils, the settings
// store, the audio player and the resource caches; knows nothing of the game.
#pragma once

#include "engine/audio/AudioPlayer.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceCaches.h"
#include "engine/storage/SettingsStore.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace zen {

class Node;
class Scene;

struct StageOptions {
    // Content folders searched in order; empty: the build's content folder (the
    // ZESTORA_CONTENT_DIR environment variable when set, else "content" beside or
    // above the running executable).
    std::vector<std::string> searchPaths;
    // Extra folders searched after the content ones (hand-written data, fixtures).
    std::vector<std::string> extraSearchPaths;
    // Use this folder as the data folder instead of a new temporary one (it is
    // never removed); lets a test launch twice over the same saved settings.
    std::string dataFolder;
    // Leave the temporary data folder on the disk for a look afterwards.
    bool keepDataFolder = false;
    // The window's size in pixels; the design size stays 800 x 480.
    Size frameSize{800, 480};
    // Draw every stepped frame through a null renderer (so drawing runs too).
    bool drawFrames = true;
};

class Stage {
public:
    Stage()
        : Stage(StageOptions{})
    {
    }
    explicit Stage(StageOptions options);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // --- Seams for the game's test support -----------------------------------------
    void addSetUpHook(std::function<void()> hook) { m_SetUpHooks.push_back(std::move(hook)); }
    void addTearDownHook(std::function<void()> hook) { m_TearDownHooks.push_back(std::move(hook)); }

    // --- Starting --------------------------------------------------------------------
    // Runs the set-up hooks, reads the settings store again (a test may have written
    // a settings file into the data folder since the stage was made) and runs the
    // scene, or the launch (the game's start-up and its first scene). Once per stage.
    void boot(Scene* scene);
    void boot(const std::function<void()>& launch);
    bool isBooted() const { return m_Booted; }

    // --- Time ------------------------------------------------------------------------
    void stepFrames(int frames);
    // Whether the frames stepped from now on are drawn (StageOptions::drawFrames).
    void setDrawFrames(bool draw) { m_Options.drawFrames = draw; }
    // The whole frames nearest to the time (at least one for any time above 0).
    void stepSeconds(double seconds);

    // --- Input, at design points -----------------------------------------------------
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    // Down and up at the same point, with no time between.
    void tap(float x, float y);
    // The Back key, pressed and released.
    void pressBack();
    // The application going to the background and coming back (when there is one).
    void sendToBackground();
    void bringToForeground();

    // --- Looking at the world --------------------------------------------------------
    // The running scene; during a transition, the scene it leads to.
    Scene* scene() const;
    // Follows child tags from the scene; null when a tag is missing on the way.
    Node* findByTagPath(std::initializer_list<int> tags) const;
    Node* findByTagPath(const std::vector<int>& tags) const;
    // The scene tree as indented text, one node a line.
    std::string dumpTree() const;
    static std::string dumpTree(const Node& root);
    // The scene dump of the current moment as JSON, the document `--dump-scene`
    // writes (see SceneDump.h).
    std::string dumpSceneJson() const;

    RecordingAudio& audio() const { return *m_Audio; }
    // Files of the sound effects played so far, in order.
    std::vector<std::string> sounds() const { return m_Audio->effectsPlayed(); }
    NullRenderer& renderer() { return m_Renderer; }
    const std::string& dataFolder() const { return m_DataFolder; }
    std::string settingsPath() const { return SettingsStore::fileIn(m_DataFolder); }

private:
    void startBoot();
    void sendTouch(int phase, float x, float y);
    void stepOne();

    StageOptions m_Options;
    std::string m_DataFolder; // with a trailing '/'
    bool m_OwnsFolder = false;
    bool m_Booted = false;
    std::vector<std::string> m_OldSearchPaths;
    std::string m_OldWritablePath;
    std::unique_ptr<AudioPlayer> m_OldAudio;
    RecordingAudio* m_Audio = nullptr;
    NullRenderer m_Renderer;
    std::vector<std::function<void()>> m_SetUpHooks;
    std::vector<std::function<void()>> m_TearDownHooks;
};

} // namespace zen
