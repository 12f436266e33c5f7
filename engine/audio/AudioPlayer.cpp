// The installed audio back end, the silent one and the tests' recording one.
//
// Depends on nothing but the standard library.
#include "engine/audio/AudioPlayer.h"

#include <cstddef>
#include <utility>

namespace zen {

namespace {

// The slot is a function-local static, so it is built on first use and works even when called
// during another file's static initialisation. It starts null; instance() fills it on demand.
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
        player = std::make_unique<SilentAudio>();
    return *player;
}

// Ownership of the old player passes to the caller, and end() is not called on it. A reference
// obtained earlier from instance() still points at that old player, so it dangles as soon as the
// returned pointer is dropped.
std::unique_ptr<AudioPlayer> AudioPlayer::setInstance(std::unique_ptr<AudioPlayer> player)
{
    auto old = std::move(installed());
    installed() = player ? std::move(player) : std::make_unique<SilentAudio>();
    return old;
}

// --- SilentAudio -----------------------------------------------------------------

void SilentAudio::playBackgroundMusic(const std::string& file, bool loop)
{
    (void)loop;
    if (m_Ended)
        return;
    m_Music = file;
    m_MusicPlaying = true;
    m_MusicPaused = false;
}

void SilentAudio::stopBackgroundMusic(bool releaseData)
{
    (void)releaseData;
    if (m_Ended)
        return;
    m_Music.clear();
    m_MusicPlaying = false;
    m_MusicPaused = false;
}

void SilentAudio::pauseBackgroundMusic()
{
    if (m_Ended)
        return;
    // Pausing with no music leaves the flag false, so paused always implies playing. The track
    // still counts as playing underneath, which is why resuming only has to clear this flag.
    m_MusicPaused = m_MusicPlaying;
}

void SilentAudio::resumeBackgroundMusic()
{
    if (m_Ended)
        return;
    m_MusicPaused = false;
}

bool SilentAudio::isBackgroundMusicPlaying() const
{
    return m_MusicPlaying && !m_MusicPaused;
}

unsigned SilentAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    (void)file, (void)loop, (void)pitch, (void)pan, (void)gain;
    if (m_Ended)
        return 0;
    const unsigned id = m_NextEffectId++;
    if (m_NextEffectId == 0) // 0 means "nothing plays"; never hand it out
        m_NextEffectId = 1;
    return id;
}

void SilentAudio::end()
{
    // Nothing sets this back to false: after end() the object stays silent for good, and sound
    // needs a new player through setInstance().
    m_Ended = true;
    m_Music.clear();
    m_MusicPlaying = false;
    m_MusicPaused = false;
}

// --- RecordingAudio --------------------------------------------------------------

void RecordingAudio::record(Request request)
{
    // The cap is at least 2, so a full log always drops at least one entry. With a cap of 4096,
    // the next request finds 4096 entries, drops the oldest 2048 and is stored as entry 2049.
    if (m_Requests.size() >= m_Cap) {
        // Half at a time: dropping costs nothing per request on average.
        const std::size_t drop = m_Requests.size() / 2;
        m_Requests.erase(m_Requests.begin(), m_Requests.begin() + static_cast<std::ptrdiff_t>(drop));
        m_Dropped += drop;
    }
    m_Requests.push_back(std::move(request));
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop)
{
    // The base class makes the same check, but it has to come before record() too, or requests
    // made after end() would still be logged.
    if (hasEnded())
        return;
    record({Op::PlayMusic, file, loop});
    SilentAudio::playBackgroundMusic(file, loop);
}

void RecordingAudio::stopBackgroundMusic(bool releaseData)
{
    if (hasEnded())
        return;
    record({Op::StopMusic, {}, releaseData});
    SilentAudio::stopBackgroundMusic(releaseData);
}

void RecordingAudio::pauseBackgroundMusic()
{
    if (hasEnded())
        return;
    record({Op::PauseMusic, {}});
    SilentAudio::pauseBackgroundMusic();
}

void RecordingAudio::resumeBackgroundMusic()
{
    if (hasEnded())
        return;
    record({Op::ResumeMusic, {}});
    SilentAudio::resumeBackgroundMusic();
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    if (hasEnded())
        return 0;
    record({Op::PlayEffect, file, loop, pitch, pan, gain});
    // The id comes from the silent player, so numbering starts at 1 and is the same with or
    // without recording.
    return SilentAudio::playEffect(file, loop, pitch, pan, gain);
}

void RecordingAudio::stopAllEffects()
{
    if (hasEnded())
        return;
    record({Op::StopAllEffects, {}});
}

void RecordingAudio::preloadEffect(const std::string& file)
{
    if (hasEnded())
        return;
    record({Op::Preload, file});
}

void RecordingAudio::end()
{
    if (hasEnded())
        return;
    // Logged before the base class sets the ended flag. A second end() returns above, so End
    // appears at most once and is the last entry until clear().
    record({Op::End, {}});
    SilentAudio::end();
}

// Reads only what the log still holds: effects dropped at the cap or removed by clear() are
// missing, while a file played twice is listed twice.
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
