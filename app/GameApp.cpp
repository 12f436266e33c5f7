#include "app/GameApp.h"

#include "app/PlayBoards.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "engine/storage/SettingsStore.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "menus/GameBeginLayer.h"

namespace {

// Effects heard in play, loaded before the first level needs them.
const char* const kPreloadedEffects[] = {
    "ZS_blade_1.mp3",      "ZS_blade_2.mp3",      "ZS_blade_3.mp3",      "ZS_FireShoot.mp3",
    "ZS_hitIron.mp3",      "ZS_HitCombo.mp3",     "ZS_ThrowFruit.mp3",   "ZS_BombSomke.mp3",
    "ZS_cutSound_1.mp3",   "ZS_cutSound_2.mp3",   "ZS_cutSound_3.mp3",   "ZS_cutSound_4.mp3",
    "ZS_juiceSound_1.mp3", "ZS_juiceSound_2.mp3", "ZS_juiceSound_3.mp3", "ZS_Gangban.mp3",
};

const char* const kRequiredContent[] = {
    "FruitsData.xml",  "LOGO.plist",    "LOGO.png", "FruitSource.plist",
    "FruitSource.png", "Num.fnt",       "Num.png",  "EXP/GiftAnimation.ExportJson",
    "ui_jy1.png",      "ZS_bgm_1.mp3",  "DeleteAccount/DeleteAccount_Boad.png",
};

} // namespace

std::span<const char* const> GameApp::RequiredContent()
{
    return kRequiredContent;
}

GameApp::~GameApp()
{
    zen::AudioPlayer::instance().end();
}

bool GameApp::applicationDidFinishLaunching()
{
    InstallGamePlayBoards();
    zen::Director& director = zen::Director::instance();
    if (!director.getOpenGLView()) {
        director.setOpenGLView(zen::GLView::create("Zestora"));
    }
    director.getOpenGLView()->setDesignResolutionSize(800, 480, zen::ResolutionPolicy::ExactFit);

    GameGlobalMgr::instance()->LoadGameData();

    for (const char* effect : kPreloadedEffects) {
        CSoundMgr::instance()->preLoadEffect(effect);
    }

    director.setAnimationInterval(0.016666668f);
    director.runWithScene(GameBeginLayer::scene());
    return true;
}

void GameApp::applicationDidEnterBackground()
{
    CSoundMgr::instance()->StopAllEffect();
    zen::Director::instance().stopAnimation();
    zen::AudioPlayer::instance().pauseBackgroundMusic();
    // A phone may end an app in the background without a word: changes a failed
    // write left unsaved get their chance now.
    zen::SettingsStore::instance().flush();
}

void GameApp::applicationWillEnterForeground()
{
    zen::Director::instance().startAnimation();
    zen::AudioPlayer::instance().resumeBackgroundMusic();
}
