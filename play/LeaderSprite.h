// LeaderSprite: the knife launcher at the left of the playfield. An empty sprite
// that is only a transform (the play layer turns it toward the finger) holding the
// knife image as a child, which spins while a touch is held, slides back along the
// aim axis by the pull, and switches between the plain and the fire look.
//
// SpecialSprite: the same holder with the fire-knife image and no fire state.
//
// Depends on the sprite-frame cache ("feidao1.png", "fireknife1.png") and the
// particle "Fire_Knife.plist". A missing picture leaves the knife child null; every
// operation then does what it can without it.
#pragma once

#include "engine/node/Sprite.h"

namespace zen {
class ParticleSystem;
}

class LeaderSprite : public zen::Sprite {
public:
    static LeaderSprite* create() { return zen::create<LeaderSprite>(); }
    ~LeaderSprite() override;
    bool init();
    const char* typeName() const override { return "LeaderSprite"; }

    LeaderSprite* InitWithMainFly();
    void SetCutRotate();
    void StopRotate();
    void SetKnifePos(float pull);
    void ResetKnifePos();
    zen::Vec2 GetKnifePos();
    // World point of the knife's front end along the aim axis, whatever its spin.
    zen::Vec2 GetCenterPoint();
    int GetKnifeIsOnFire() { return m_IsOnFire; }
    void SetKinfeOnFire();
    void SetKinfeOverFire();

    zen::Sprite* GetKnifeSprite() const { return m_KnifeSprite; }

protected:
    zen::Sprite* m_KnifeSprite = nullptr;
    int m_IsOnFire = 0;
    zen::ParticleSystem* m_FireParticle = nullptr;
};

class SpecialSprite : public zen::Sprite {
public:
    static SpecialSprite* create() { return zen::create<SpecialSprite>(); }
    bool init();
    const char* typeName() const override { return "SpecialSprite"; }

    SpecialSprite* InitWithMainFly();
    void SetCutRotate();
    void StopRotate();
    void SetKnifePos(float pull);
    void ResetKnifePos();
    zen::Vec2 GetKnifePos();
    zen::Vec2 GetCenterPoint();

protected:
    zen::Sprite* m_KnifeSprite = nullptr;
};
