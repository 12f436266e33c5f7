// The sound manager: the player's music and effect switches (GameGlobalMgr) in front
// of the engine's audio player, so that no caller has to test them.
//
// Depends on zen::AudioPlayer::instance(), whatever back end is installed. Main
// thread only. Stopping, preloading and asking ignore the switches.
#pragma once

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

private:
    CSoundMgr() = default;
};
