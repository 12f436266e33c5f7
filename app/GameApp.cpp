/*
 * Brings the game up in one pass, then halts and restarts it as the app leaves and returns to the
 * screen. Launching works from the bottom up: board factories, view, game data and sound effects
 * are all in place before the first scene is built. The background and foreground hooks act on the
 * same shared director and audio player.
 */
#include "app/GameApp.h"

#include "app/PlayBoards.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "core/SoundNames.h"
#include "engine/storage/SettingsStore.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "menus/GameBeginLayer.h"
#include "play/PlaySounds.h"

namespace {

// Effects heard in play, loaded before the first level needs them.
const char* const kPreloadedEffects[] = {
    PlaySound::kBlades[0],      PlaySound::kBlades[1],      PlaySound::kBlades[2],      PlaySound::kFireShoot,
    PlaySound::kHitIron,        PlaySound::kHitCombo,       PlaySound::kThrowFruit,     PlaySound::kBombThrown,
    PlaySound::kCutSounds[0],   PlaySound::kCutSounds[1],   PlaySound::kCutSounds[2],   PlaySound::kCutSounds[3],
    PlaySound::kJuiceSounds[0], PlaySound::kJuiceSounds[1], PlaySound::kJuiceSounds[2], PlaySound::kBarricade,
};

const char* const kRequiredContent[] = {
    "FruitsData.xml",
    "LOGO.plist",
    "LOGO.png",
    "FruitSource.plist",
    "FruitSource.png",
    "Num.fnt",
    "Num.png",
    "EXP/GiftAnimation.ExportJson",
    "ui_jy1.png",
    kSoundMenuMusic,
    "DeleteAccount/DeleteAccount_Boad.png",
};

} // namespace

std::span<const char* const> GameApp::RequiredContent()
{
    // The array has static storage, so the span stays valid after the call, and its length follows
    // the list.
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
    // A view set before launch is kept; either way the design size below is applied to it.
    if (!director.getOpenGLView()) {
        director.setOpenGLView(zen::GLView::create("Zestora"));
    }
    director.getOpenGLView()->setDesignResolutionSize(800, 480, zen::ResolutionPolicy::ExactFit);

    GameGlobalMgr::instance()->LoadGameData();

    for (const char* effect : kPreloadedEffects) {
        CSoundMgr::instance()->preLoadEffect(effect);
    }

    // Seconds per frame: 1 / 60 = 0.016666668, so 60 frames a second.
    director.setAnimationInterval(0.016666668f);
    director.runWithScene(GameBeginLayer::scene());
    return true;
}

void GameApp::applicationDidEnterBackground()
{
    // Effects are stopped, not paused: the return to the foreground resumes the music but not
    // them.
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
