/*
 * Turns the host calls, host callbacks and sound requests of a run into JSON lines, each stamped
 * with the director's frame counter. HostLog and SoundLog build a line and hand it to a
 * JsonLinesFile they hold by reference, so that file has to outlive them. Lines wait in the
 * stream's buffer until flush() or close(), and the first write error is kept for the caller to
 * ask about. SoundLog owns the real player and passes the requests made to it on after logging
 * them.
 */
#include "desktop/RunLogs.h"

#include "core/SoundMgr.h"
#include "engine/director/Director.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

namespace desktop {

namespace {

// The lines have a fixed shape and a busy run writes thousands, so they are put
// together by hand; only strings go through the JSON library, for their escaping.
std::string JsonString(std::string_view text)
{
    // The replace handler turns invalid UTF-8 into U+FFFD; the default one would throw and end the
    // run over a badly encoded name.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Leaves the object open: the caller appends its other fields and the closing brace. In frame 12,
// the field "op":"x" gives {"frame":12,"op":"x" without the end.
std::string Line(std::string_view firstField)
{
    std::string line = "{\"frame\":" + std::to_string(zen::Director::instance().getTotalFrames()) + ",";
    line += firstField;
    return line;
}

std::string Ints(std::span<const int> values)
{
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            list += ',';
        list += std::to_string(values[i]);
    }
    return list + "]";
}

} // namespace

Result<> JsonLinesFile::open(const std::string& path)
{
    m_Path = path;
    m_Error.clear();
    m_Out.open(path, std::ios::binary | std::ios::trunc);
    if (!m_Out)
        return Failure{"cannot write '" + path + "': " + std::strerror(errno)};
    return {};
}

bool JsonLinesFile::check()
{
    // Only the first failure is recorded, because the stream stays failed and errno may belong to
    // something else by the next check. The stream need not set errno at all, so EIO stands in
    // when it is 0.
    if (m_Out.fail() && m_Error.empty())
        m_Error = "cannot write '" + m_Path + "': " + std::strerror(errno ? errno : EIO);
    return m_Error.empty();
}

void JsonLinesFile::writeLine(const std::string& line)
{
    if (!m_Out.is_open())
        return;
    m_Out << line << '\n';
    m_Unflushed = true;
}

bool JsonLinesFile::flush()
{
    // Frames that logged nothing skip the flush, but an earlier failure is still reported through
    // check().
    if (m_Unflushed)
        m_Out.flush();
    m_Unflushed = false;
    return check();
}

std::string JsonLinesFile::untoldError()
{
    if (m_Error.empty() || m_ErrorTold)
        return {};
    m_ErrorTold = true;
    return m_Error;
}

bool JsonLinesFile::close()
{
    // Closing twice, or without a successful open, just repeats the stored outcome.
    if (!m_Out.is_open())
        return m_Error.empty();
    m_Out.flush();
    // Checked before the close too, so that errno is still the one the flush left; the second
    // check catches an error of the close itself.
    check();
    m_Out.close();
    return check();
}

// --- Host calls ------------------------------------------------------------------------

void HostLog::onHostCall(std::string_view method, std::string_view signature, std::span<const int> args,
                         std::optional<int> answer)
{
    std::string line = Line("\"op\":" + JsonString(method));
    line += ",\"signature\":" + JsonString(signature);
    line += ",\"args\":" + Ints(args);
    line += ",\"answer\":";
    // A missing answer is tested first, so a call the host lacks is "skipped" even if it returns
    // nothing. A signature ending in V, such as "(I)V", gives null and whatever int came with it
    // is dropped.
    if (!answer)
        line += "\"skipped\"";
    else if (signature.ends_with('V'))
        line += "null";
    else
        line += std::to_string(*answer);
    m_File.writeLine(line + "}");
}

void HostLog::onHostCallback(int type, int value)
{
    const int args[] = {type, value};
    m_File.writeLine(Line("\"callback\":\"onGameCall\",\"args\":") + Ints(args) + "}");
}

// --- Sounds ----------------------------------------------------------------------------

SoundLog::SoundLog(std::unique_ptr<zen::AudioPlayer> player, JsonLinesFile& file)
    : m_Player(player ? std::move(player) : std::make_unique<zen::SilentAudio>())
    , m_File(file)
{
}

void SoundLog::install()
{
    // The hook captures this, so uninstall() must run before this object is destroyed. These
    // requests never reach the player, hence audible is false.
    CSoundMgr::instance()->SetSilencedHook(
        [this](bool music, const char* file) { write(music ? "music" : "effect", file, "play", false); });
}

void SoundLog::uninstall()
{
    CSoundMgr::instance()->SetSilencedHook({});
}

void SoundLog::write(const char* kind, const char* name, const char* action, bool audible)
{
    std::string line = Line("\"kind\":\"");
    line += kind;
    line += "\",\"name\":";
    // A request without a file gets a bare JSON null, which a reader can tell from a file named
    // "null".
    line += name ? JsonString(name) : "null";
    line += ",\"action\":\"";
    line += action;
    line += "\",\"audible\":";
    line += audible ? "true}" : "false}";
    m_File.writeLine(line);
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

bool SoundLog::isBackgroundMusicPlaying() const
{
    return m_Player->isBackgroundMusicPlaying();
}

unsigned SoundLog::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    // Audible means that the request got as far as the player; an effect the player then fails to
    // start is logged the same way.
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

void SoundLog::end()
{
    m_Player->end();
}

} // namespace desktop
