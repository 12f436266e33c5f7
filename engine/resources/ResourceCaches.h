// The resource caches as one: textures, sprite frames, bitmap fonts, particle
// descriptions and armatures, emptied together when a game starts afresh in the same
// process (a phone's app relaunched, a stage or a benchmark round).
// Depends on every cache of the engine.
#pragma once

namespace zen {

// Empties every resource cache; nodes still holding a resource keep it alive.
void purgeResourceCaches();

} // namespace zen
