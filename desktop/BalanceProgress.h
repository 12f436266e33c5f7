// The balance sweep's progress on standard error: levels done of all, runs per second
// and the time left. In a terminal it is one line rewritten in place; into a file or a
// pipe it is a plain line now and then (whenever more levels are done, at most one
// every few seconds), so a log of a long sweep stays short. The caller passes the time,
// so the lines can be tested without a clock.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace desktop {

// "42 s", "3 min 05 s", "2 h 07 min".
std::string ProgressDuration(double seconds);

class BalanceProgress {
public:
    enum class Style { Off, Lines, Terminal };

    BalanceProgress(Style style, int runsPerLevel, std::ostream& err);

    // runsDone[i]: runs of the i-th level finished so far; elapsed: wall seconds.
    void update(const std::vector<int>& runsDone, double elapsed);
    // The last line, whatever was shown before.
    void finish(const std::vector<int>& runsDone, double elapsed);

    // The text of one line (no line end).
    std::string describe(const std::vector<int>& runsDone, double elapsed) const;

private:
    Style m_Style;
    int m_RunsPerLevel;
    std::ostream& m_Err;
    int m_LevelsShown = -1;
    double m_ShownAt = 0.0;
    std::string m_LastText;
};

} // namespace desktop
