// The sound manager on the engine's audio player.
#include "core/SoundMgr.h"

#include "core/GameGlobalMgr.h"
#include "engine/audio/AudioPlayer.h"

CSoundMgr* CSoundMgr::instance()
{
    static CSoundMgr manager;
    return &manager;
}

void CSoundMgr::PlayBgMusic(const char* file, const bool loop)
{
    // A null name is dropped before the switch is read, so the silenced hook is never handed one.
    if (!file)
        return;
    if (GameGlobalMgr::instance()->GetBgMusic())
        zen::AudioPlayer::instance().playBackgroundMusic(file, loop);
    else if (m_Silenced)
        m_Silenced(true, file);
}

void CSoundMgr::PlayEffect(const char* file)
{
    if (!file)
        return;
    // The switch is read on every request, so a change applies from the next effect on. The hook's
    // false marks an effect, not the music track.
    if (GameGlobalMgr::instance()->GetEffectMusic())
        zen::AudioPlayer::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
    else if (m_Silenced)
        m_Silenced(false, file);
}

void CSoundMgr::StopAllEffect()
{
    zen::AudioPlayer::instance().stopAllEffects();
}

void CSoundMgr::StopCurrentBgMusic(const bool release)
{
    zen::AudioPlayer::instance().stopBackgroundMusic(release);
}

void CSoundMgr::preLoadEffect(const char* file)
{
    if (file)
        zen::AudioPlayer::instance().preloadEffect(file);
}

bool CSoundMgr::IsPlayBackMusic()
{
    return zen::AudioPlayer::instance().isBackgroundMusicPlaying();
}

bool SwitchBgMusic()
{
    GameGlobalMgr* global = GameGlobalMgr::instance();
    const bool on = !global->GetBgMusic();
    // The setting is stored before the track is stopped, so a PlayBgMusic call from here on
    // already sees the new state.
    global->setBgMusic(on);
    if (!on)
        CSoundMgr::instance()->StopCurrentBgMusic(true);
    return on;
}

// Unlike SwitchBgMusic it stops nothing: only later PlayEffect calls are affected. StopAllEffect
// is the separate call for effects already sounding.
bool SwitchEffects()
{
    GameGlobalMgr* global = GameGlobalMgr::instance();
    const bool on = !global->GetEffectMusic();
    global->setEffectMusic(on);
    return on;
}
