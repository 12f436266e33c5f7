// The clock's text rule: values 0 to 9 get a leading zero ("07"), everything else is
// written as it is. Texts go through sprintf into a 64-byte buffer like every HUD text.
#pragma once

#include <cstdio>

inline constexpr int kHudTextSize = 64;

inline void FormatClockValue(char (&buffer)[kHudTextSize], int value)
{
    if (value >= 0 && value <= 9) {
        std::sprintf(buffer, "%d%d", 0, value);
    } else {
        std::sprintf(buffer, "%d", value);
    }
}
