// FlyingKnife: one thrown knife in flight, held by value in the play layer's list in
// throw order. Throwing appends it; the flight check moves it, counts its cuts and
// removes it.
#pragma once

namespace zen {
class Sprite;
}

struct FlyingKnife {
    // The knife sprite, a child of the play layer; valid while the record is listed.
    zen::Sprite* m_Node = nullptr;
    // Velocity; the knife moves by speed x 5 x 0.1 per flight tick.
    float m_SpeedX = 0.0f;
    float m_SpeedY = 0.0f;
    // Fruits this knife has cut so far (the second one is a combo).
    int m_HitCount = 0;
    // 1 when thrown with the fire look (it carries the fire particle, tag 51).
    int m_IsFire = 0;
    // Degrees shown by the sprite; +30 per tick, from 0.
    int m_Spin = 0;
};

// Where the knife flight's field ends, in screen points (the screen is 800 x 480). A
// knife leaves play once past the bottom or a side by a knife's length, so it goes
// out of sight before it goes; the top is open, a knife thrown high falls back. The
// barricades turn it back a little before they stand, where their art begins.
namespace KnifeField {

inline constexpr float kLeaveBelowY = -30.0f; // gone once its next step is below this
inline constexpr float kLeaveLeftX = -30.0f;
inline constexpr float kLeaveRightX = 830.0f;
inline constexpr float kPillarX = 740.0f; // the right pillar turns knives right of this
inline constexpr float kFloorY = 60.0f; // the floor turns knives below this
inline constexpr float kFireWallX = 30.0f; // the fire wall turns knives left of this
inline constexpr float kSparkOffset = 20.0f; // the spark shows at the barricade's face

} // namespace KnifeField
