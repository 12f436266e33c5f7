// The clock's text rule: values 0 to 9 get a leading zero ("07"), everything else is
// written as it is. Texts go into the same 64-character buffer as every number shown.
#pragma once

#include "core/NumberText.h"

#include <cstdio>

inline constexpr int kHudTextSize = kNumberTextSize;

inline void FormatClockValue(char (&buffer)[kHudTextSize], int value)
{
    if (value >= 0 && value <= 9) {
        std::snprintf(buffer, sizeof buffer, "%d%d", 0, value);
    } else {
        WriteNumber(buffer, value);
    }
}
