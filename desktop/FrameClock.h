// The desktop's frame clock: wall time in, whole fixed game frames out.
//
// Elapsed wall time piles up in an accumulator and is paid out in frames of a fixed
// length, so the game runs the same frames whatever the display's rate. After a stall
// (a dragged window, a debugger, a slow disk) at most `maxCatchUp` frames run at once
// and the rest of the debt is forgiven, so the loop never spirals into ever longer
// catch-ups; the game just runs a little late. Pure arithmetic, no clock of its own.
#pragma once

namespace desktop {

class FrameClock {
public:
    FrameClock(double frameSeconds, int maxCatchUp);

    // Adds the wall time since the last call; returns the frames to run now.
    int advance(double elapsedSeconds);
    // Wall time until the next frame falls due.
    double untilNextFrame() const;
    // Forgets the time piled up (after the game was in the background).
    void reset() { m_Accumulated = 0.0; }

    double frameSeconds() const { return m_Frame; }

private:
    double m_Frame;
    int m_MaxCatchUp;
    double m_Accumulated = 0.0;
};

} // namespace desktop
