// The sound effects that more than one moment of play makes. Each is written once so
// that a renamed or replaced sound changes every moment that makes it together.
#pragma once

namespace PlaySound {

// Play begins or comes back: the start, the bonus stage, the end of a continue.
inline constexpr const char* kGameReady = "ZS_gameready.mp3";
// A barricade (floor or pillar) slams in or out.
inline constexpr const char* kBarricade = "ZS_Gangban.mp3";
// A fruit is tossed in, by the producer or a bonus formation.
inline constexpr const char* kThrowFruit = "ZS_ThrowFruit.mp3";
// A knife leaves the launcher (one of three at random) or is loaded onto it (the first).
inline constexpr const char* kBlades[] = {"ZS_blade_1.mp3", "ZS_blade_2.mp3", "ZS_blade_3.mp3"};

} // namespace PlaySound
