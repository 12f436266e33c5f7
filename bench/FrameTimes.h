// Frame times of one benchmark run, for the counters a mean hides: the 99th
// percentile (one frame in a hundred is slower) and the single slowest frame.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace zestora_bench {

class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;

    FrameTimes() { m_Milliseconds.reserve(1 << 16); }
    void add(Clock::time_point start, Clock::time_point end)
    {
        m_Milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // The time that the given share of frames (0.99: 99 %) stay at or under.
    double percentile(double share)
    {
        if (m_Milliseconds.empty()) {
            return 0.0;
        }
        const auto rank = static_cast<std::size_t>(share * double(m_Milliseconds.size() - 1));
        std::nth_element(m_Milliseconds.begin(), m_Milliseconds.begin() + std::ptrdiff_t(rank), m_Milliseconds.end());
        return m_Milliseconds[rank];
    }
    double worst() const
    {
        return m_Milliseconds.empty() ? 0.0 : *std::max_element(m_Milliseconds.begin(), m_Milliseconds.end());
    }

private:
    std::vector<double> m_Milliseconds;
};

} // namespace zestora_bench
