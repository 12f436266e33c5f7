// The frame clock of a front end whose host gives the time (the phone's view, the page's
// animation frames): the host's nanosecond timestamps in, whole fixed frames out.
//
// The host calls once per vsync with its clock (System.nanoTime() on the phone). The time since the
// last call is added up in exact integer units and paid out as whole frames of
// 1/60 s, rounded to the nearest frame: a clock that steps by 1/60 s, give or take a
// few nanoseconds of jitter, runs exactly one frame per call and never a 0-then-2
// stutter, and no time is lost or gained over a long run. After a stall (a GC pause,
// the app coming back) at most `maxCatchUp` frames run and the rest is forgiven.
// Pure arithmetic; no clock of its own.
#pragma once

#include <cstdint>
#include <optional>

namespace shell {

class FrameTimer {
public:
    explicit FrameTimer(int framesPerSecond = 60, int maxCatchUp = 6);

    // Frames due at `nanoTime`. The first call after construction or restart() only
    // sets the clock and runs none; a clock that steps back runs none.
    int advance(std::int64_t nanoTime);
    // Forgets the last time seen (the app was in the background, the clock is not ours).
    void restart() { m_Last.reset(); }

private:
    std::int64_t m_FramesPerSecond;
    int m_MaxCatchUp;
    std::optional<std::int64_t> m_Last;
    // Time not yet paid out, in units of 1/framesPerSecond ns; may be slightly below
    // zero after rounding a frame up.
    std::int64_t m_Owed = 0;
};

} // namespace shell
