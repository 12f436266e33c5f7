// A game-level stage: the engine's headless stage with what the game adds to it.
//
// It installs a RecordingHost as the host bridge's back end, resets the global game
// state before and after, and boots the app's state: GameGlobalMgr::LoadGameData with
// the catalogue of the built content folder (ZESTORA_CONTENT_DIR, which holds
// FruitsData.xml and the art) and the hand-written assets. Then it can start a play
// scene of a mode and level, and reach the play layer and its HUD.
#pragma once

#include "core/host/RecordingHost.h"
#include "engine/node/Scene.h"
#include "engine/stage/Stage.h"
#include "play/PlayStart.h"
#include "play/PlayingGameLayer.h"

#include <functional>
#include <memory>
#include <string>

class GameApp;
class PlayNumLayer;

class GameStage {
public:
    struct Options {
        // Runs after the global state is loaded and before the first scene, e.g. to
        // change records or the catalogue.
        std::function<void()> afterLoad;
        // Extra folders searched after the content and assets (fixtures).
        std::vector<std::string> extraSearchPaths;
        // Boot through the application object's launch (view, state, sounds, first
        // scene) instead of loading the state alone.
        bool launchApp = false;
        // Keep settings in this folder instead of a new temporary one; a second stage
        // over the same folder is the app's next launch.
        std::string dataFolder;
        // Runs before the launch with the host installed, e.g. to script its answers.
        std::function<void(RecordingHost&)> scriptHost;
    };

    GameStage()
        : GameStage(Options{})
    {
    }
    explicit GameStage(Options options);
    ~GameStage();
    GameStage(const GameStage&) = delete;
    GameStage& operator=(const GameStage&) = delete;

    // Sets mode, level, lives and total (three and zero unless the state says
    // otherwise), then runs a new play scene at once (no transition). The layer, or
    // null when its creation failed.
    PlayingGameLayer* startPlay(int mode, int level = 1, const PlayStartState& state = {});
    // The same with a layer class of the test's own (a PlayingGameLayer that opens
    // its fields to the test), in a scene made as the game makes it.
    template <class L>
    L* startPlayAs(int mode, int level = 1)
    {
        prepareGlobals(mode, level);
        zen::Scene* scene = zen::Scene::create();
        L* layer = L::create();
        if (layer)
            scene->addChild(layer, 2, kTagPlayLayer);
        runNow(scene);
        return layer;
    }

    zen::Stage& stage() { return m_Stage; }
    RecordingHost& host() { return *m_Host; }
    PlayingGameLayer* playLayer() const;
    PlayNumLayer* hud() const;

    void stepSeconds(double seconds) { m_Stage.stepSeconds(seconds); }
    void stepFrames(int frames) { m_Stage.stepFrames(frames); }
    // Finger down at `from`, one move to `to`, up there: one aimed throw.
    void drag(zen::Vec2 from, zen::Vec2 to);
    std::vector<std::string> sounds() const { return m_Stage.sounds(); }
    // The scene dump of this moment, as `zestora --dump-scene` writes it (read it with
    // support/SceneDumpLookup.h).
    std::string dumpScene() const { return m_Stage.dumpSceneJson(); }

private:
    void prepareGlobals(int mode, int level);
    void runNow(zen::Scene* scene);

    zen::Stage m_Stage;
    RecordingHost* m_Host = nullptr;
    std::unique_ptr<GameApp> m_App; // destroyed first: its end of audio meets the stage's player
};
