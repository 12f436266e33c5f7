// The clock's two-digit rule.
#include "hud/ClockText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ClockText, LeadingZeroOnlyForZeroToNine)
{
    struct Case {
        int value;
        const char* text;
    };
    // Both edges of the padded range: 9 gains a zero, 10 and -1 do not; 60 does not wrap and 123
    // keeps three digits.
    const Case cases[] = {
        {0, "00"}, {1, "01"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {60, "60"}, {123, "123"}, {-1, "-1"},
    };
    for (const Case& c : cases) {
        char text[kHudTextSize];
        FormatClockValue(text, c.value);
        // The std::string makes this compare characters, not pointers.
        EXPECT_EQ(std::string(text), c.text) << "value " << c.value;
    }
}
