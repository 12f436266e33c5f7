// Counting a particle's steps without taking them one by one.
//
// Between two powers of two, floats lie on a grid of one spacing. While both a life and
// the exact difference `life - dt` lie in the same such stretch, the rounded
// difference is the life less dt rounded to that grid (unless dt falls half-way
// between two grid points, where the rounding depends on the life): every step in the
// stretch takes the same amount away, and their number follows by division. The last
// steps of a stretch, and any stretch in doubt, are taken one by one.
#include "engine/node/ParticleLife.h"

#include <cstring>

namespace zen {

namespace {

// Lives shorter than this many steps are counted one step at a time: quicker than the
// arithmetic of a stretch.
constexpr float kStepsCountedOneByOne = 32.0f;

// The power of two at or below a positive normal float.
double powerOfTwoBelow(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits &= 0x7F800000u;
    float low = 0.0f;
    std::memcpy(&low, &bits, sizeof low);
    return low;
}

// Steps of `dt` that can be taken from `left` at once, each exactly `taken`; sets
// `taken`, or returns 0 when none can be vouched for.
std::uint64_t evenSteps(float left, float dt, double& taken)
{
    if (!(left >= 0x1p-100f) || !(left < 1e30f))
        return 0;
    const double low = powerOfTwoBelow(left);
    const double spacing = low * 0x1p-23;
    const double units = double(dt) / spacing; // exact: a float over a power of two
    // Whole parts by conversion: std::floor is a call where the build targets the
    // oldest x86-64. Both quotients here are positive and far below 2^53.
    const double whole = double(static_cast<std::int64_t>(units)); // units < left / dt < 2^25
    const double fraction = units - whole;
    if (fraction == 0.5)
        return 0; // a tie: rounded to even, which depends on the life
    taken = (fraction < 0.5 ? whole : whole + 1.0) * spacing;
    if (taken == 0.0)
        return 0; // left to the caller: such a step takes nothing away
    // Step i is exact while left - (i - 1) * taken - dt >= low. Every term is exact in
    // a double (the values span fewer than 53 bits); the quotient may round up across
    // a whole number, hence the one step less.
    const double room = double(left) - low - double(dt);
    if (room < 0.0)
        return 0;
    return static_cast<std::uint64_t>(room / taken); // the steps vouched for, less one
}

} // namespace

std::uint64_t particleStepsToLive(float life, float dt)
{
    if (!(dt > 0.0f)) {
        // Nothing is taken away (or not a number is): it dies at once or never.
        return !(life - dt > 0.0f) ? 1 : 0;
    }
    std::uint64_t steps = 1; // the number of the next subtraction
    float left = life;
    // Long lives: a stretch at a time, then the step into the next stretch.
    while (left > dt * kStepsCountedOneByOne) {
        double taken = 0.0;
        if (const std::uint64_t even = evenSteps(left, dt, taken)) {
            left = static_cast<float>(double(left) - double(even) * taken);
            steps += even;
        }
        const float next = left - dt;
        if (!(next < left))
            return 0; // dt too small to change what is left: it never ends
        left = next;
        ++steps;
    }
    // The last few steps, where dt is far above the spacing of the floats: each step
    // takes something away.
    while ((left -= dt) > 0.0f)
        ++steps;
    return steps;
}

} // namespace zen
