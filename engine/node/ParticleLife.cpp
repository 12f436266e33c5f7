// Counting a particle's steps without taking them one by one.
//
// Between two powers of two, floats lie on a grid of one spacing. While both a life and
// the exact difference `life - dt` lie in the same such stretch, the rounded
// difference is the life less dt rounded to that grid (unless dt falls half-way
// between two grid points, where the rounding depends on the life): every step in the
// stretch takes the same amount away, and their number follows by division. The last
// steps of a stretch, and any stretch in doubt, are taken one by one.
#include "engine/node/ParticleLife.h"

#include <cmath>
#include <cstring>

namespace zen {

namespace {

// Lives shorter than this many steps are counted one step at a time: quicker than the
// arithmetic of a stretch.
constexpr float kStepsCountedOneByOne = 64.0f;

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
    if (!(dt > 0.0f) || !(left > dt * kStepsCountedOneByOne) || !(left >= 0x1p-100f) || !(left < 1e30f))
        return 0;
    const double low = powerOfTwoBelow(left);
    const double spacing = low * 0x1p-23;
    const double units = double(dt) / spacing; // exact: a float over a power of two
    const double whole = std::floor(units);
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
    const double steps = std::floor(room / taken); // the steps vouched for, less one
    return steps > 0.0 ? static_cast<std::uint64_t>(steps) : 0;
}

} // namespace

std::uint64_t particleStepsToLive(float life, float dt)
{
    std::uint64_t steps = 1; // the number of the next subtraction
    float left = life;
    for (;;) {
        double taken = 0.0;
        if (const std::uint64_t even = evenSteps(left, dt, taken)) {
            left = static_cast<float>(double(left) - double(even) * taken);
            steps += even;
        }
        const float next = left - dt;
        if (!(next > 0.0f))
            return steps;
        if (!(next < left))
            return 0;
        left = next;
        ++steps;
    }
}

} // namespace zen
