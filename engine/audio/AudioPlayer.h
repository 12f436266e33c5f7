// The simple audio player: one background music track and fire-and-forget effects.
//
// The game talks to AudioPlayer::instance(); a back end is installed with
// setInstance(). Until one is, and in headless or silent runs, SilentAudio answers:
// it plays and remembers nothing, so an hour of play costs no memory. Tests install
// RecordingAudio, which keeps the requests in order so they can assert what sounded;
// the desktop installs its SDL2_mixer back end.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zen {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    static AudioPlayer& instance();
    // Installs a back end (null restores a fresh SilentAudio). Returns the old one.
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

// Plays nothing, but keeps the state a real player would report (the music playing
// or paused, effect ids, nothing after end()) so that game code asking it behaves
// the same as with sound.
class SilentAudio : public AudioPlayer {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override { }
    void preloadEffect(const std::string& file) override { (void)file; }
    void end() override;

    const std::string& currentMusic() const { return m_Music; }

protected:
    bool hasEnded() const { return m_Ended; }

private:
    std::string m_Music;
    bool m_MusicPlaying = false;
    bool m_MusicPaused = false;
    bool m_Ended = false;
    unsigned m_NextEffectId = 1;
};

// The tests' back end: a silent player that also remembers every request, in order.
// The log is capped: when it reaches its cap the oldest half is dropped (and counted
// by droppedCount()), so the newest requests, the ones a test has just caused, are
// always there and a long run cannot grow it without bound.
class RecordingAudio final : public SilentAudio {
public:
    static constexpr std::size_t kDefaultCap = 4096;
    explicit RecordingAudio(std::size_t cap = kDefaultCap)
        : m_Cap(cap < 2 ? 2 : cap)
    {
    }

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
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void end() override;

    const std::vector<Request>& requests() const { return m_Requests; }
    // Files of the effects played, in order.
    std::vector<std::string> effectsPlayed() const;
    // Requests dropped at the cap since the start (or the last clear()).
    std::size_t droppedCount() const { return m_Dropped; }
    void clear()
    {
        m_Requests.clear();
        m_Dropped = 0;
    }

private:
    void record(Request request);

    std::vector<Request> m_Requests;
    std::size_t m_Cap;
    std::size_t m_Dropped = 0;
};

} // namespace zen
