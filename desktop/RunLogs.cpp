#include "desktop/RunLogs.h"

#include "core/SoundMgr.h"
#include "engine/director/Director.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

using Json = nlohmann::ordered_json;

std::uint64_t CurrentFrame() { return zen::Director::instance().getTotalFrames(); }

Json Ints(std::span<const int> values) { return Json(std::vector<int>(values.begin(), values.end())); }

} // namespace

bool JsonLinesFile::open(const std::string& path, std::string& error)
{
    m_Out.open(path, std::ios::binary | std::ios::trunc);
    if (!m_Out) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

void JsonLinesFile::writeLine(const std::string& line)
{
    if (m_Out.is_open())
        m_Out << line << '\n' << std::flush;
}

// --- Host calls ------------------------------------------------------------------------

void HostLog::onHostCall(std::string_view method, std::string_view signature, std::span<const int> args,
                         std::optional<int> answer)
{
    Json line = Json::object();
    line["frame"] = CurrentFrame();
    line["op"] = std::string(method);
    line["signature"] = std::string(signature);
    line["args"] = Ints(args);
    if (!answer)
        line["answer"] = "skipped";
    else if (signature.ends_with('V'))
        line["answer"] = nullptr;
    else
        line["answer"] = *answer;
    m_File.writeLine(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void HostLog::onHostCallback(int type, int value)
{
    Json line = Json::object();
    line["frame"] = CurrentFrame();
    line["callback"] = "onGameCall";
    line["args"] = {type, value};
    m_File.writeLine(line.dump());
}

// --- Sounds ----------------------------------------------------------------------------

SoundLog::SoundLog(std::unique_ptr<zen::AudioPlayer> player, JsonLinesFile& file)
    : m_Player(player ? std::move(player) : std::make_unique<zen::RecordingAudio>())
    , m_File(file)
{
}

void SoundLog::install()
{
    CSoundMgr::instance()->SetSilencedHook([this](bool music, const char* file) {
        write(music ? "music" : "effect", file, "play", false);
    });
}

void SoundLog::uninstall() { CSoundMgr::instance()->SetSilencedHook({}); }

void SoundLog::write(const char* kind, const char* name, const char* action, bool audible)
{
    Json line = Json::object();
    line["frame"] = CurrentFrame();
    line["kind"] = kind;
    line["name"] = name ? Json(name) : Json(nullptr);
    line["action"] = action;
    line["audible"] = audible;
    m_File.writeLine(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void SoundLog::playBackgroundMusic(const std::string& file, bool loop)
{
    write("music", file.c_str(), "play", true);
    m_Player->playBackgroundMusic(file, loop);
}

void SoundLog::stopBackgroundMusic(bool releaseData)
{
    write("music", nullptr, "stop", true);
    m_Player->stopBackgroundMusic(releaseData);
}

void SoundLog::pauseBackgroundMusic()
{
    write("music", nullptr, "pause", true);
    m_Player->pauseBackgroundMusic();
}

void SoundLog::resumeBackgroundMusic()
{
    write("music", nullptr, "resume", true);
    m_Player->resumeBackgroundMusic();
}

bool SoundLog::isBackgroundMusicPlaying() const { return m_Player->isBackgroundMusicPlaying(); }

unsigned SoundLog::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    write("effect", file.c_str(), "play", true);
    return m_Player->playEffect(file, loop, pitch, pan, gain);
}

void SoundLog::stopAllEffects()
{
    write("effect", nullptr, "stop_all", true);
    m_Player->stopAllEffects();
}

void SoundLog::preloadEffect(const std::string& file)
{
    write("effect", file.c_str(), "preload", true);
    m_Player->preloadEffect(file);
}

void SoundLog::end() { m_Player->end(); }

} // namespace desktop
