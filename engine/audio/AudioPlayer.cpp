// The installed audio back end, and the headless RecordingAudio.
//
// Depends on nothing but the standard library. RecordingAudio keeps the music state a
// real player would report (playing, paused) so that game code asking
// isBackgroundMusicPlaying() behaves the same headless.
#include "engine/audio/AudioPlayer.h"

namespace zen {

namespace {

std::unique_ptr<AudioPlayer>& installed()
{
    static std::unique_ptr<AudioPlayer> player;
    return player;
}

} // namespace

AudioPlayer& AudioPlayer::instance()
{
    auto& player = installed();
    if (!player)
        player = std::make_unique<RecordingAudio>();
    return *player;
}

std::unique_ptr<AudioPlayer> AudioPlayer::setInstance(std::unique_ptr<AudioPlayer> player)
{
    auto old = std::move(installed());
    installed() = player ? std::move(player) : std::make_unique<RecordingAudio>();
    return old;
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop)
{
    if (m_Ended)
        return;
    m_Requests.push_back({Op::PlayMusic, file, loop});
    m_Music = file;
    m_MusicPlaying = true;
    m_MusicPaused = false;
}

void RecordingAudio::stopBackgroundMusic(bool releaseData)
{
    if (m_Ended)
        return;
    m_Requests.push_back({Op::StopMusic, {}, releaseData});
    m_Music.clear();
    m_MusicPlaying = false;
    m_MusicPaused = false;
}

void RecordingAudio::pauseBackgroundMusic()
{
    if (m_Ended)
        return;
    m_Requests.push_back({Op::PauseMusic, {}});
    m_MusicPaused = m_MusicPlaying;
}

void RecordingAudio::resumeBackgroundMusic()
{
    if (m_Ended)
        return;
    m_Requests.push_back({Op::ResumeMusic, {}});
    m_MusicPaused = false;
}

bool RecordingAudio::isBackgroundMusicPlaying() const
{
    return m_MusicPlaying && !m_MusicPaused;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    if (m_Ended)
        return 0;
    m_Requests.push_back({Op::PlayEffect, file, loop, pitch, pan, gain});
    const unsigned id = m_NextEffectId++;
    if (m_NextEffectId == 0) // 0 means "nothing plays"; never hand it out
        m_NextEffectId = 1;
    return id;
}

void RecordingAudio::stopAllEffects()
{
    if (m_Ended)
        return;
    m_Requests.push_back({Op::StopAllEffects, {}});
}

void RecordingAudio::preloadEffect(const std::string& file)
{
    if (m_Ended)
        return;
    m_Requests.push_back({Op::Preload, file});
}

void RecordingAudio::end()
{
    if (m_Ended)
        return;
    m_Requests.push_back({Op::End, {}});
    m_Ended = true;
    m_Music.clear();
    m_MusicPlaying = false;
    m_MusicPaused = false;
}

std::vector<std::string> RecordingAudio::effectsPlayed() const
{
    std::vector<std::string> files;
    for (const auto& request : m_Requests) {
        if (request.op == Op::PlayEffect)
            files.push_back(request.file);
    }
    return files;
}

} // namespace zen
