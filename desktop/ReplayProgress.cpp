/*
 * Words a replay's progress line and limits how often it appears. update() can be called every
 * frame: it returns early until a replay has run long enough, and then until the gap for its style
 * has passed since the last line. finish() closes what update() began, and writes nothing if no
 * line was shown.
 */
#include "desktop/ReplayProgress.h"

#include "desktop/BalanceProgress.h"

#include <cstdio>

namespace desktop {

namespace {

// A replay shorter than this says nothing: most replays are over before anyone waits.
constexpr double kQuietSeconds = 3.0;
// How often the line changes: in a terminal, and as plain lines into a log.
constexpr double kTerminalGapSeconds = 0.5;
constexpr double kLineGapSeconds = 10.0;

} // namespace

ReplayProgress::ReplayProgress(Style style, std::uint64_t endFrame, std::ostream& err)
    : m_Style(style)
    , m_EndFrame(endFrame)
    , m_Err(err)
{
}

std::string ReplayProgress::describe(std::uint64_t frame, double elapsed) const
{
    // The average since the start, not the current speed; no elapsed time gives 0 instead of a
    // division by zero.
    const double rate = elapsed > 0.0 ? static_cast<double>(frame) / elapsed : 0.0;
    const double share = m_EndFrame > 0 ? 100.0 * static_cast<double>(frame) / static_cast<double>(m_EndFrame) : 100.0;
    char text[200];
    std::snprintf(text, sizeof text, "replay: frame %llu of %llu (%.1f %%), %.0f frames/s, ",
                  static_cast<unsigned long long>(frame), static_cast<unsigned long long>(m_EndFrame), share, rate);
    std::string line = text;
    if (frame >= m_EndFrame)
        return line + "done in " + ProgressDuration(elapsed);
    if (rate <= 0.0)
        return line + "time left not known yet";
    // frame is below m_EndFrame here, so the unsigned subtraction cannot wrap. 600 of 1000 frames
    // after 6 s is 100 frames/s: 4 s left.
    return line + ProgressDuration(static_cast<double>(m_EndFrame - frame) / rate) + " left";
}

void ReplayProgress::update(std::uint64_t frame, double elapsed)
{
    if (elapsed < kQuietSeconds || frame >= m_EndFrame)
        return;
    const double gap = m_Style == Style::Terminal ? kTerminalGapSeconds : kLineGapSeconds;
    if (m_Shown && elapsed - m_ShownAt < gap)
        return;
    // The escape clears the rest of the row, where a longer earlier line would otherwise show
    // through.
    if (m_Style == Style::Terminal)
        m_Err << '\r' << describe(frame, elapsed) << "\033[K" << std::flush;
    else
        m_Err << describe(frame, elapsed) << '\n' << std::flush;
    m_Shown = true;
    m_ShownAt = elapsed;
}

void ReplayProgress::finish(std::uint64_t frame, double elapsed)
{
    if (!m_Shown)
        return;
    if (m_Style == Style::Terminal)
        m_Err << '\r' << describe(frame, elapsed) << "\033[K\n" << std::flush;
    else
        m_Err << describe(frame, elapsed) << '\n' << std::flush;
    m_Shown = false;
}

} // namespace desktop
