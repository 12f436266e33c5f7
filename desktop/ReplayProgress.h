// A long headless replay's progress on standard error, as the balance sweep shows
// its own: frames replayed of all, frames per second and the time left. A replay that
// ends within a few seconds shows nothing; a longer one shows a line once it has run
// that long, in a terminal rewritten in place, into a file or a pipe a plain line now
// and then. The caller passes the time, so the lines can be tested without a clock.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace desktop {

class ReplayProgress {
public:
    enum class Style { Lines, Terminal };

    ReplayProgress(Style style, std::uint64_t endFrame, std::ostream& err);

    // frame: frames replayed so far; elapsed: wall seconds since the replay began.
    void update(std::uint64_t frame, double elapsed);
    // The last line, if any was shown.
    void finish(std::uint64_t frame, double elapsed);

    std::string describe(std::uint64_t frame, double elapsed) const;

private:
    Style m_Style;
    std::uint64_t m_EndFrame;
    std::ostream& m_Err;
    bool m_Shown = false;
    double m_ShownAt = 0.0;
};

} // namespace desktop
