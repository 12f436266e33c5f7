#include "shell/FrameTimer.h"

#include <algorithm>

namespace shell {

namespace {
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
} // namespace

FrameTimer::FrameTimer(int framesPerSecond, int maxCatchUp)
    : m_FramesPerSecond(std::max(framesPerSecond, 1))
    , m_MaxCatchUp(std::max(maxCatchUp, 1))
{
}

int FrameTimer::advance(std::int64_t nanoTime)
{
    if (!m_Last || nanoTime < *m_Last) {
        m_Last = nanoTime;
        m_Owed = 0;
        return 0;
    }
    // A whole second at most per call: more is a stall, paid as one and forgiven. The
    // host's stamps may lie anywhere in 64 bits: their distance is taken unsigned, where
    // it cannot overflow (nanoTime >= *m_Last here, so it fits in 64 unsigned bits).
    const std::uint64_t distance = static_cast<std::uint64_t>(nanoTime) - static_cast<std::uint64_t>(*m_Last);
    const std::int64_t elapsed = static_cast<std::int64_t>(std::min<std::uint64_t>(distance, kNanosPerSecond));
    m_Last = nanoTime;
    // One frame is kNanosPerSecond units; rounding to the nearest frame.
    m_Owed += elapsed * m_FramesPerSecond;
    const std::int64_t due = (m_Owed + kNanosPerSecond / 2) / kNanosPerSecond;
    m_Owed -= due * kNanosPerSecond;
    if (due > m_MaxCatchUp) {
        m_Owed = 0;
        return m_MaxCatchUp;
    }
    return static_cast<int>(std::max<std::int64_t>(due, 0));
}

} // namespace shell
