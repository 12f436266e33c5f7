#include "desktop/SdlAudio.h"

#include "engine/io/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// The number of effects that can sound at once; one more takes the channel of the oldest.
constexpr int kChannels = 32;

std::string FullPath(const std::string& file)
{
    return zen::FileUtils::instance().fullPathForFilename(file);
}

// ALSA's own error handler's shape (alsa/error.h), which says nothing here.
extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a machine without a sound card on standard error, a dozen lines of its
// own, while SDL probes it. The game says it in one line of its own instead: ALSA is
// loaded here first (SDL loads the same library later and finds it loaded) and given a
// handler that keeps quiet. Nothing happens where ALSA is not installed.
void SilenceAlsa()
{
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa)
            return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(SilentAlsaError);
        return true; // kept loaded: the handler lives in it
    }();
    (void)done;
}

} // namespace

Result<std::unique_ptr<SdlAudio>> SdlAudio::open()
{
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Failure{SDL_GetError()};
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Failure failure{Mix_GetError()};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failure;
    }
    // Real art may bring compressed sounds; the decoders load lazily, so a missing one
    // only matters when such a file is played.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio()
{
    end();
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop)
{
    if (m_Ended)
        return;
    // Asking for the same track again restarts it without reading the file. A track that failed to
    // load leaves m_Music null, so unlike an effect it is tried again on the next request.
    if (!m_Music || m_MusicFile != file) {
        Mix_HaltMusic();
        if (m_Music)
            Mix_FreeMusic(m_Music);
        m_Music = nullptr;
        m_MusicFile = file;
        const std::string path = FullPath(file);
        // The last argument, 1, makes the mixer close rw even when loading fails; MUS_NONE lets it
        // detect the format from the content.
        if (SDL_RWops* rw = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb"))
            m_Music = Mix_LoadMUSType_RW(rw, MUS_NONE, 1);
    }
    if (m_Music)
        Mix_PlayMusic(m_Music, loop ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic(bool releaseData)
{
    if (m_Ended)
        return;
    Mix_HaltMusic();
    // Without releaseData the track stays loaded, so playing the same file again needs no disk
    // access.
    if (releaseData) {
        if (m_Music)
            Mix_FreeMusic(m_Music);
        m_Music = nullptr;
        m_MusicFile.clear();
    }
}

void SdlAudio::pauseBackgroundMusic()
{
    if (!m_Ended)
        Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic()
{
    if (!m_Ended)
        Mix_ResumeMusic();
}

bool SdlAudio::isBackgroundMusicPlaying() const
{
    // The mixer counts paused music as playing, so the pause has to be asked about separately.
    return !m_Ended && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    (void)pitch;
    if (m_Ended)
        return 0;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk)
        return 0;
    // Effects count extra repeats, so 0 plays once, whereas music takes 1 for a single play; -1
    // loops both.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: the newest sound matters more than the oldest one.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
        }
    }
    if (channel < 0)
        return 0;
    // NaN or infinity falls back to full volume, since clamp would let NaN through to the
    // rounding. A gain of 0.5 becomes 64 of the mixer's 128.
    const float volume = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    // Pan -1 is all left, 1 all right; the near side stays at full level. A centred
    // effect sets 255/255, which removes the panning a channel's last effect left.
    const float side = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const auto level = [](float scale) { return static_cast<Uint8>(std::lround(255.0f * scale)); };
    // A pan of 0.5 gives left 128 and right 255; -1 gives left 255 and right 0.
    Mix_SetPanning(channel, level(side > 0.0f ? 1.0f - side : 1.0f), level(side < 0.0f ? 1.0f + side : 1.0f));
    // 0 tells the caller that nothing was played, so the counter skips it when it wraps around.
    const unsigned id = m_NextEffectId++;
    if (m_NextEffectId == 0)
        m_NextEffectId = 1;
    return id;
}

void SdlAudio::stopAllEffects()
{
    if (!m_Ended)
        Mix_HaltChannel(-1);
}

void SdlAudio::preloadEffect(const std::string& file)
{
    if (!m_Ended)
        chunkFor(file);
}

// The cache keeps ownership of the chunk, so callers must not free it. Null means the file is
// missing or could not be decoded.
Mix_Chunk* SdlAudio::chunkFor(const std::string& file)
{
    if (const auto found = m_Chunks.find(file); found != m_Chunks.end())
        return found->second;
    Mix_Chunk* chunk = nullptr;
    const std::string path = FullPath(file);
    if (SDL_RWops* rw = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb"))
        chunk = Mix_LoadWAV_RW(rw, 1);
    // A file that failed is remembered too, so it is not read again on every play.
    m_Chunks[file] = chunk;
    return chunk;
}

void SdlAudio::end()
{
    if (m_Ended)
        return;
    // Set first, so a second call, such as the destructor's after an explicit end(), returns at
    // once and frees nothing twice.
    m_Ended = true;
    // Playback stops before the sound data is freed, and the data is freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_Music)
        Mix_FreeMusic(m_Music);
    m_Music = nullptr;
    for (auto& [file, chunk] : m_Chunks) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    m_Chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace desktop
