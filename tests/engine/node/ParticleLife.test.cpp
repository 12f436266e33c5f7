#include "engine/node/ParticleLife.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace zen {
namespace {

// The count an emitter stepping every frame would reach; 0 for a life that stops
// changing while still above zero (it would live for ever).
std::uint64_t stepByStep(float life, float dt)
{
    std::uint64_t steps = 1;
    for (float left = life;; ++steps) {
        const float next = left - dt;
        if (!(next > 0.0f))
            return steps;
        if (next == left || next > left)
            return 0;
        left = next;
    }
}

TEST(ParticleStepsToLive, CountsTheSameStepsAsTakingThemOneByOne)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float life, dt;
    };
    const Case cases[] = {
        {0.5f, 1.0f / 60.0f},     {1.0f, 1.0f / 60.0f},    {2.0f, 1.0f / 60.0f},  {60.0f, 1.0f / 60.0f},
        {0.0f, 1.0f / 60.0f},     {-1.0f, 1.0f / 60.0f},   {1.0f / 60.0f, 1.0f / 60.0f},
        {3.0f, 0.5f},             {4.0f, 0.25f},           {1.0f, 0x1p-24f},      // dt half a spacing: a tie
        {1.0f, 0x1.8p-24f},       {1.5f, 0x1p-23f},        {1e6f, 1.0f / 60.0f},  // steps past a binade's end
        {1e8f, 1.0f / 60.0f},     {inf, 1.0f / 60.0f},     {nan, 1.0f / 60.0f},   // never, never, at once
        {1.0f, 0.0f},             {0.0f, 0.0f},            {1.0f, -0.5f},         {1.0f, nan},
        {1.0f, inf},              {0x1p-120f, 0x1p-140f},  {5.0f, 1.0f / 30.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(particleStepsToLive(c.life, c.dt), stepByStep(c.life, c.dt)) << c.life << " by " << c.dt;
}

TEST(ParticleStepsToLive, AgreesOverManyLivesAndFrameLengths)
{
    // Lives as the effects have them, and frame lengths about a frame's, where the
    // rounding of each stretch is most varied.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> lives(0.0f, 8.0f);
    std::uniform_real_distribution<float> lengths(0.001f, 0.1f);
    for (int i = 0; i < 20000; ++i) {
        const float life = lives(random);
        const float dt = i % 2 ? lengths(random) : 1.0f / 60.0f;
        ASSERT_EQ(particleStepsToLive(life, dt), stepByStep(life, dt)) << std::hexfloat << life << " by " << dt;
    }
}

} // namespace
} // namespace zen
