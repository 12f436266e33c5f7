// The simple audio player: one background music track and fire-and-forget effects.
//
// The game talks to AudioPlayer::instance(); a back end is installed with
// setInstance(). Headless, RecordingAudio keeps every request in order so tests can
// assert what sounded; the desktop installs its SDL2_mixer back end.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zen {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    static AudioPlayer& instance();
    // Installs a back end (null restores a fresh RecordingAudio). Returns the old one.
    static std::unique_ptr<AudioPlayer> setInstance(std::unique_ptr<AudioPlayer> player);

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    // Returns an id for the playing effect (0 when nothing plays).
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;

    // Shuts the player down; later calls do nothing.
    virtual void end() = 0;
};

// Headless back end: plays nothing, remembers everything.
class RecordingAudio final : public AudioPlayer {
public:
    enum class Op { PlayMusic, StopMusic, PauseMusic, ResumeMusic, PlayEffect, StopAllEffects, Preload, End };
    struct Request {
        Op op;
        std::string file;
        bool flag = false; // loop for PlayMusic/PlayEffect, release for StopMusic
        float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
    };

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void end() override;

    const std::vector<Request>& requests() const { return m_Requests; }
    // Files of the effects played, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::string& currentMusic() const { return m_Music; }
    void clear() { m_Requests.clear(); }

private:
    std::vector<Request> m_Requests;
    std::string m_Music;
    bool m_MusicPlaying = false;
    bool m_MusicPaused = false;
    bool m_Ended = false;
    unsigned m_NextEffectId = 1;
};

} // namespace zen
