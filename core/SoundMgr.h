// The sound manager: the player's music and effect switches (GameGlobalMgr) in front
// of the engine's audio player, so that no caller has to test them.
//
// Depends on zen::AudioPlayer::instance(), whatever back end is installed. Main
// thread only. Stopping, preloading and asking ignore the switches. A run's sound log
// sees what reaches the audio player there; what a switch keeps from it, it learns
// through the silenced hook.
#pragma once

#include <functional>

class CSoundMgr {
public:
    static CSoundMgr* instance();

    CSoundMgr(const CSoundMgr&) = delete;
    CSoundMgr& operator=(const CSoundMgr&) = delete;

    void PlayBgMusic(const char* file, bool loop);
    void PlayEffect(const char* file);
    void StopAllEffect();
    void StopCurrentBgMusic(bool release);
    void preLoadEffect(const char* file);
    bool IsPlayBackMusic();

    // Told of every play request a switch keeps silent (music true for the music
    // track, false for an effect), with its file. Empty: nobody is told.
    using SilencedHook = std::function<void(bool music, const char* file)>;
    void SetSilencedHook(SilencedHook hook) { m_Silenced = std::move(hook); }

private:
    CSoundMgr() = default;

    SilencedHook m_Silenced;
};

// The two switches as the player turns them (the main menu, the pause board): each
// flips its setting and answers whether it is now on. Music switched off also stops
// the track that plays; switched on, it stays silent until the caller starts one.
bool SwitchBgMusic();
bool SwitchEffects();
