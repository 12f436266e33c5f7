// FruitStageInfo: the flight time and total spin handed to every flight pattern of
// the fruit producers. Passed by value; each pattern sets the fields it uses itself.
#pragma once

#include <cstdint>

struct FruitStageInfo {
    // Whole seconds; producers set 5 before a pattern that reads it.
    std::int32_t m_FlyTime = 0;
    // Degrees; a pattern that spins by it first sets its own copy to 1440.
    std::int32_t m_RotateAngle = 0;
};
