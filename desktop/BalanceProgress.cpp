/*
 * Turns the number of finished runs per level into a one-line status and decides when to write it.
 * Both update() and finish() take their text from describe(), which derives speed and time left
 * from the counts and the elapsed seconds passed in. Between updates the object remembers the last
 * text, and for plain lines also the level count and time of the last one, to hold back repeats.
 */
#include "desktop/BalanceProgress.h"

#include <cmath>
#include <cstdio>

namespace desktop {

namespace {

// Plain lines come no closer together than this, so a log of a long sweep stays short.
constexpr double kLineGapSeconds = 5.0;

} // namespace

std::string ProgressDuration(double seconds)
{
    // Rounded once, before the units are split, so 59.6 becomes "1 min 00 s" and not "60 s".
    const long long s = std::llround(seconds);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s / 60 % 60);
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld s", s);
    return text;
}

BalanceProgress::BalanceProgress(Style style, int runsPerLevel, std::ostream& err)
    : m_Style(style)
    , m_RunsPerLevel(runsPerLevel)
    , m_Err(err)
{
}

std::string BalanceProgress::describe(const std::vector<int>& runsDone, double elapsed) const
{
    int levels = 0;
    long long runs = 0;
    for (int done : runsDone) {
        levels += done >= m_RunsPerLevel ? 1 : 0;
        runs += done;
    }
    // Widened before multiplying, so a long sweep's total does not overflow int.
    const long long total = static_cast<long long>(runsDone.size()) * m_RunsPerLevel;
    const double rate = elapsed > 0.0 ? static_cast<double>(runs) / elapsed : 0.0;
    char text[160];
    std::snprintf(text, sizeof text, "balance: %d of %zu levels, %.1f runs/s, ", levels, runsDone.size(), rate);
    std::string line = text;
    // Tested before the rate, so a finished sweep reads as done even when no time has passed.
    if (runs == total)
        return line + "done in " + ProgressDuration(elapsed);
    if (rate <= 0.0)
        return line + "time left not known yet";
    // With 100 of 400 runs done in 20 s the rate is 5 per second, and the remaining 300 give "1
    // min 00 s left".
    return line + ProgressDuration(static_cast<double>(total - runs) / rate) + " left";
}

void BalanceProgress::update(const std::vector<int>& runsDone, double elapsed)
{
    int levels = 0;
    for (int done : runsDone)
        levels += done >= m_RunsPerLevel ? 1 : 0;
    // The last line is finish()'s, once, whenever the last run ended.
    if (m_Style == Style::Off || levels == static_cast<int>(runsDone.size()))
        return;
    const std::string text = describe(runsDone, elapsed);
    if (m_Style == Style::Terminal) {
        // The escape sequence erases the rest of the row, which a longer earlier text would
        // otherwise leave behind.
        if (text != m_LastText)
            m_Err << '\r' << text << "\033[K" << std::flush;
        m_LastText = text;
        return;
    }
    // The count starts at -1, so the first line is written at once, even with no level done.
    if (levels == m_LevelsShown || (m_LevelsShown >= 0 && elapsed - m_ShownAt < kLineGapSeconds))
        return;
    m_Err << text << '\n' << std::flush;
    m_LastText = text;
    m_LevelsShown = levels;
    m_ShownAt = elapsed;
}

void BalanceProgress::finish(const std::vector<int>& runsDone, double elapsed)
{
    if (m_Style == Style::Off)
        return;
    if (m_Style == Style::Terminal)
        m_Err << '\r' << describe(runsDone, elapsed) << "\033[K\n" << std::flush;
    else
        m_Err << describe(runsDone, elapsed) << '\n' << std::flush;
}

} // namespace desktop
