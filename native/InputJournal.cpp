/*
 * Keeps one run's inputs in memory and, while a recording is open, copies each to its file. A late
 * start first replays the kept events into the file, so both paths share one failure flag, which
 * limits the warning to one per recording and decides what stop() returns.
 */
#include "native/InputJournal.h"

#include "engine/base/Log.h"

namespace native {

namespace {

#ifdef ZESTORA_VERSION
constexpr const char* kVersion = ZESTORA_VERSION;
#else
constexpr const char* kVersion = "unknown";
#endif

} // namespace

void InputJournal::begin(std::optional<std::string> settings)
{
    // Must come before the clear: the end frame is the last event's, so events at frames 10 and
    // 250 end it at 250.
    if (isRecording())
        stop(m_Events.empty() ? 0 : m_Events.back().frame);
    m_Settings = std::move(settings);
    m_Events.clear();
}

void InputJournal::add(shell::InputEvent event)
{
    m_Events.push_back(event);
    // The write comes before the flag test, so later events are still tried after a failure.
    if (isRecording() && !m_Writer.write(event) && !m_WriteFailed) {
        m_WriteFailed = true;
        zen::logWarning("the session '" + m_Path + "' cannot be written; it ends before the run does");
    }
}

std::string InputJournal::start(const std::string& path)
{
    if (isRecording())
        return "a session is being recorded already, to '" + m_Path + "'";
    // The phone's host is not the desktop's: its answers are replayed as those of a
    // host with no video and no gift ready, which is what a phone offline gives.
    shell::SessionHeader header{
        .version = kVersion,
        .options = {{"video-ready", "no"}, {"gift-ready", "no"}},
        .settings = m_Settings,
    };
    if (shell::Result<> opened = m_Writer.open(path, header); !opened)
        return opened.failure().message;
    m_Path = path;
    m_WriteFailed = false;
    for (const shell::InputEvent& event : m_Events)
        m_WriteFailed = !m_Writer.write(event) || m_WriteFailed;
    if (m_WriteFailed)
        zen::logWarning("the session '" + m_Path + "' cannot be written; it ends before the run does");
    // Failed event writes still return "" here; only stop() reports them, as false.
    return {};
}

bool InputJournal::stop(std::uint64_t endFrame)
{
    if (!isRecording())
        return false;
    const bool finished = m_Writer.finish(endFrame);
    if (!finished && !m_WriteFailed)
        zen::logWarning("the session '" + m_Path + "' cannot be written; it ends before the run does");
    // A good end line does not make up for an event lost earlier.
    const bool whole = finished && !m_WriteFailed;
    m_Path.clear();
    return whole;
}

} // namespace native
