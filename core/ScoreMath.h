// Score arithmetic that holds at the edge of int: a total or record that would pass
// the largest int stays there, as the settings file and the leaderboards store ints.
#pragma once

#include <limits>

inline int SaturatingAdd(const int a, const int b)
{
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
