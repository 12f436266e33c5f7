// The sound effects of play, each file named once: a renamed or replaced sound
// changes every moment that makes it together, and the application preloads the
// ones play needs at once by these names. (The menus', boards' and HUD's are in
// core/SoundNames.h.)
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
inline constexpr const char* kFireShoot = "ZS_FireShoot.mp3";
// A knife bounces off a barricade.
inline constexpr const char* kHitIron = "ZS_hitIron.mp3";
// A knife's second cut and on.
inline constexpr const char* kHitCombo = "ZS_HitCombo.mp3";
// An ordinary fruit cut: the blade's sound and the juice's, by kind.
inline constexpr const char* kCutSounds[] = {"ZS_cutSound_1.mp3", "ZS_cutSound_2.mp3", "ZS_cutSound_3.mp3",
                                             "ZS_cutSound_4.mp3"};
inline constexpr const char* kJuiceSounds[] = {"ZS_juiceSound_1.mp3", "ZS_juiceSound_2.mp3", "ZS_juiceSound_3.mp3"};
// A bomb is thrown in.
inline constexpr const char* kBombThrown = "ZS_BombSomke.mp3";
// The special fruits cut.
inline constexpr const char* kBomb = "ZS_Bomb.mp3";
inline constexpr const char* kSmoke = "ZS_Smoke.mp3";
inline constexpr const char* kNet = "ZS_Net.mp3";
inline constexpr const char* kFire = "ZS_Fire.mp3";
// A fire knife knocks a bomb away, and the bomb bursts at the edge.
inline constexpr const char* kBombDeflect = "ZS_Zhadan-deflect.mp3";
inline constexpr const char* kBombDeflectBurst = "ZS_Zhadan-deflect-explode.mp3";
// The giant fruit bursts out of the bonus stage.
inline constexpr const char* kGiantBowOut = "ZS_EndFruitBow.mp3";

} // namespace PlaySound
