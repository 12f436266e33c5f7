// The simple audio player on SDL2_mixer: one music track, effects on mixer channels.
//
// Sounds are found through FileUtils by the names the game uses, and recognised by
// their content, not their names (the placeholder ".mp3" files hold WAV data). Pitch
// is accepted and ignored (SDL2_mixer 2.6 cannot change it); pan and gain are applied
// per channel; when every channel is busy the oldest effect gives way to the new one.
// A file that is missing or unreadable plays nothing, as the game expects.
// Depends on SDL2's audio subsystem and SDL2_mixer. Main thread only.
#pragma once

#include "desktop/Result.h"
#include "engine/audio/AudioPlayer.h"

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

class SdlAudio final : public zen::AudioPlayer {
public:
    // Opens the default audio device; fails with the reason when there is none.
    static Result<std::unique_ptr<SdlAudio>> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;

    void end() override;

    // Effect files looked up so far; one that failed to load is remembered too.
    std::size_t cachedEffectCount() const { return m_Chunks.size(); }

private:
    SdlAudio() = default;
    Mix_Chunk* chunkFor(const std::string& file);

    std::map<std::string, Mix_Chunk*> m_Chunks; // null: the file could not be loaded
    Mix_Music* m_Music = nullptr;
    std::string m_MusicFile;
    unsigned m_NextEffectId = 1;
    bool m_Ended = false;
};

} // namespace desktop
