// Numbers as the screens show them: written the C way into a 64-character buffer,
// which holds any int with room to spare, so no screen can write past its text.
#pragma once

#include <cstdio>

inline constexpr int kNumberTextSize = 64;

// "42", "-7".
inline void WriteNumber(char (&text)[kNumberTextSize], int value)
{
    std::snprintf(text, sizeof text, "%d", value);
}

// "42%", as the result board's ranks and completion are shown.
inline void WritePercent(char (&text)[kNumberTextSize], int value)
{
    std::snprintf(text, sizeof text, "%d%%", value);
}
