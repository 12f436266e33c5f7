#include "desktop/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace desktop {

FrameClock::FrameClock(double frameSeconds, int maxCatchUp)
    : m_Frame(frameSeconds > 0.0 ? frameSeconds : 1.0 / 60.0)
    , m_MaxCatchUp(std::max(maxCatchUp, 1))
{
}

int FrameClock::advance(double elapsedSeconds)
{
    // A clock that steps back or a NaN from a broken counter adds nothing.
    if (elapsedSeconds > 0.0)
        m_Accumulated += elapsedSeconds;
    const double due = std::floor(m_Accumulated / m_Frame);
    if (due > m_MaxCatchUp) {
        // Keep the phase, drop the debt.
        m_Accumulated = std::fmod(m_Accumulated, m_Frame);
        return m_MaxCatchUp;
    }
    m_Accumulated -= due * m_Frame;
    return static_cast<int>(due);
}

double FrameClock::untilNextFrame() const
{
    return std::max(0.0, m_Frame - m_Accumulated);
}

} // namespace desktop
