// The game-level stage.
#include "support/GameStage.h"

#include "app/GameApp.h"
#include "core/GameGlobalMgr.h"
#include "core/host/HostBridge.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "hud/PlayNumLayer.h"
#include "play/PlayStart.h"
#include "play/PlayingGameLayer.h"

#include <memory>

namespace {

zen::StageOptions StageOptionsFor(const GameStage::Options& options)
{
    zen::StageOptions stage;
    stage.searchPaths = {ZESTORA_CONTENT_DIR};
    stage.extraSearchPaths = {ZESTORA_ASSETS_DIR};
    // These go after the content and assets folders, so a fixture folder comes last in the search
    // list.
    stage.extraSearchPaths.insert(stage.extraSearchPaths.end(), options.extraSearchPaths.begin(),
                                  options.extraSearchPaths.end());
    stage.dataFolder = options.dataFolder;
    return stage;
}

} // namespace

GameStage::GameStage(Options options)
    : m_Stage(StageOptionsFor(options))
{
    m_Stage.addSetUpHook([this] {
        // The bridge takes ownership of the host, so its plain pointer is kept before the move.
        // This has to have run by the time the boot callback dereferences m_Host for scriptHost.
        auto host = std::make_unique<RecordingHost>();
        m_Host = host.get();
        HostBridge::setBackend(std::move(host));
        GameGlobalMgr::instance()->ResetToUnloadedState();
    });
    m_Stage.addTearDownHook([this] {
        GameGlobalMgr::instance()->ResetToUnloadedState();
        HostBridge::setBackend(nullptr);
        // The bridge held the only owner, so the pointer is dropped together with the back end.
        m_Host = nullptr;
    });
    // `options` is captured by reference and is the constructor's own parameter, so this callback
    // must not be kept beyond the constructor.
    m_Stage.boot([this, &options] {
        if (options.scriptHost)
            options.scriptHost(*m_Host);
        // The launch brings its own state and first scene, so this branch returns before the plain
        // load and the empty scene below. Here afterLoad runs once the launch has returned.
        if (options.launchApp) {
            m_App = std::make_unique<GameApp>();
            m_App->applicationDidFinishLaunching();
            if (options.afterLoad)
                options.afterLoad();
            return;
        }
        GameGlobalMgr::instance()->LoadGameData();
        if (options.afterLoad)
            options.afterLoad();
        zen::Director::instance().runWithScene(zen::Scene::create());
    });
}

GameStage::~GameStage()
{
    m_App.reset();
}

PlayingGameLayer* GameStage::startPlay(int mode, int level, const PlayStartState& state)
{
    zen::Scene* scene = CreatePlayStartScene(mode, level, state);
    if (!scene)
        return nullptr;
    runNow(scene);
    return playLayer();
}

void GameStage::prepareGlobals(int mode, int level)
{
    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetGameMode(GameModeOf(mode));
    global->SetModeLife(3);
    global->SetTotalScore(0);
    // Only mode 2 uses the level passed in: (2, 9) sets level 9, while (1, 9) sets level 1.
    global->SetCurrentLevel(mode == 2 ? level : 1);
}

void GameStage::runNow(zen::Scene* scene)
{
    zen::Director::instance().replaceScene(scene);
    // Applying the pending scene here, without waiting for a frame, lets startPlay look up the new
    // layer straight away.
    zen::Director::instance().applyPendingScene();
}

PlayingGameLayer* GameStage::playLayer() const
{
    return dynamic_cast<PlayingGameLayer*>(m_Stage.findByTagPath({kTagPlayLayer}));
}

PlayNumLayer* GameStage::hud() const
{
    return dynamic_cast<PlayNumLayer*>(m_Stage.findByTagPath({kTagPlayLayer, kTagHud}));
}

void GameStage::drag(zen::Vec2 from, zen::Vec2 to)
{
    m_Stage.touchDown(from.x, from.y);
    m_Stage.touchMove(to.x, to.y);
    m_Stage.touchUp(to.x, to.y);
}
