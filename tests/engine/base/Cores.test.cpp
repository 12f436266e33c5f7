// The cores workers are sized by: those the process may run on, not the machine's.
#include "engine/base/Cores.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>

#include <vector>

namespace {

TEST(Cores, AreTheOnesTheProcessMayRunOn)
{
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &before))
            allowed.push_back(cpu);
    }
    ASSERT_FALSE(allowed.empty());
    EXPECT_EQ(zen::usableCores(), allowed.size());

    // As under `taskset -c`: one core, then two of them.
    for (std::size_t count : {std::size_t(1), std::size_t(2)}) {
        if (count > allowed.size())
            break;
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (std::size_t i = 0; i < count; ++i)
            CPU_SET(allowed[i], &fewer);
        ASSERT_EQ(::sched_setaffinity(0, sizeof fewer, &fewer), 0);
        EXPECT_EQ(zen::usableCores(), count);
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof before, &before), 0);
}

} // namespace
#endif
