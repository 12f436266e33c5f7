// How long a particle lives, counted in steps of one frame length.
//
// An emitter takes each step's length off every live particle's life and drops it once
// what is left is no more than zero. The step it dies in is known when it is emitted,
// provided the frame length stays put: these count the same float subtractions once,
// so an emitter need not touch its particles on the frames between.
#pragma once

#include <cstdint>

namespace zen {

// The number of subtractions of `dt` from `life`, one per step, until what is left is
// no more than zero (or not a number): 1 when the first one does it. 0 when none ever
// does: a step that takes nothing away (dt too small to change the life, not more
// than zero) leaves the particle alive for ever. Exactly the count of the loop
//     while ((life -= dt) > 0) ++steps;
// but a whole stretch of steps at once where each takes away the same amount.
std::uint64_t particleStepsToLive(float life, float dt);

} // namespace zen
