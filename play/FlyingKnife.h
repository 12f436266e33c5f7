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
