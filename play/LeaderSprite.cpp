// LeaderSprite and SpecialSprite: the launcher knife holders.
#include "play/LeaderSprite.h"

#include "engine/action/Actions.h"
#include "engine/node/ParticleSystem.h"

namespace {

constexpr const char* kPlainKnifeFrame = "feidao1.png";
constexpr const char* kFireKnifeFrame = "fireknife1.png";
constexpr const char* kFireKnifeParticle = "Fire_Knife.plist";
// Where the knife rests inside the holder when a level starts.
constexpr zen::Vec2 kKnifeRest{5.0f, 0.0f};
// One turn per 0.4 s while the finger is down.
constexpr float kSpinPeriod = 0.4f;

zen::Sprite* AddKnifeChild(zen::Node* holder, const char* frame)
{
    zen::Sprite* knife = zen::Sprite::createWithSpriteFrameName(frame);
    if (!knife)
        return nullptr;
    holder->addChild(knife, 1);
    knife->setAnchorPoint({0.5f, 0.5f});
    knife->setPosition(kKnifeRest);
    return knife;
}

// Tells the spin apart from any other action on the knife.
constexpr int kSpinActionTag = 0x5b1;

// A touch that never moves starts the spin and never stops it. Each spin sets the
// rotation outright, so a second one would not turn the knife any faster; it would
// only cost every later frame, and a long level of taps piles up thousands.
void Spin(zen::Node* node)
{
    if (!node || node->getActionByTag(kSpinActionTag))
        return;
    zen::Action* spin = zen::RepeatForever::create(zen::RotateBy::create(kSpinPeriod, 360.0f));
    spin->setTag(kSpinActionTag);
    node->runAction(spin);
}

void StopSpin(zen::Node* node)
{
    if (!node)
        return;
    node->stopAllActions();
    node->setRotation(0.0f);
}

// The front end of the knife: half its width ahead of its position, in the holder's
// frame, so the knife's own spin does not move it.
zen::Vec2 FrontEnd(const zen::Node* holder, const zen::Sprite* knife)
{
    if (!knife)
        return holder->convertToWorldSpace({});
    zen::Vec2 local{knife->getPositionX() + 0.5f * knife->getContentSize().width, knife->getPositionY()};
    return knife->getParent()->convertToWorldSpace(local);
}

} // namespace

// --- LeaderSprite --------------------------------------------------------------------

LeaderSprite::~LeaderSprite() = default;

bool LeaderSprite::init()
{
    if (!zen::Sprite::init())
        return false;
    m_IsOnFire = 0;
    m_FireParticle = nullptr;
    InitWithMainFly();
    return true;
}

LeaderSprite* LeaderSprite::InitWithMainFly()
{
    m_KnifeSprite = AddKnifeChild(this, kPlainKnifeFrame);
    return this;
}

void LeaderSprite::SetCutRotate()
{
    Spin(m_KnifeSprite);
    Spin(m_FireParticle);
}

void LeaderSprite::StopRotate()
{
    StopSpin(m_KnifeSprite);
    StopSpin(m_FireParticle);
}

void LeaderSprite::SetKnifePos(float pull)
{
    if (!m_KnifeSprite)
        return;
    m_KnifeSprite->setPositionX(pull + kKnifeRest.x);
    if (m_FireParticle)
        m_FireParticle->setPosition(m_KnifeSprite->getPosition());
}

void LeaderSprite::ResetKnifePos()
{
    if (!m_KnifeSprite)
        return;
    m_KnifeSprite->setPosition({0.0f, 0.0f});
    if (m_FireParticle)
        m_FireParticle->setPosition(m_KnifeSprite->getPosition());
}

zen::Vec2 LeaderSprite::GetKnifePos()
{
    return convertToWorldSpace(m_KnifeSprite ? m_KnifeSprite->getPosition() : zen::Vec2{});
}

zen::Vec2 LeaderSprite::GetCenterPoint()
{
    return FrontEnd(this, m_KnifeSprite);
}

void LeaderSprite::SetKinfeOnFire()
{
    if (m_IsOnFire == 1)
        return;
    m_IsOnFire = 1;
    if (m_KnifeSprite)
        m_KnifeSprite->removeFromParentAndCleanup(true);
    m_KnifeSprite = AddKnifeChild(this, kFireKnifeFrame);
    m_FireParticle = zen::ParticleSystem::create(kFireKnifeParticle);
    if (m_FireParticle) {
        m_FireParticle->setPosition(m_KnifeSprite ? m_KnifeSprite->getPosition() : kKnifeRest);
        addChild(m_FireParticle, 1);
    }
}

void LeaderSprite::SetKinfeOverFire()
{
    m_IsOnFire = 0;
    if (m_KnifeSprite)
        m_KnifeSprite->removeFromParentAndCleanup(true);
    m_KnifeSprite = AddKnifeChild(this, kPlainKnifeFrame);
    if (m_FireParticle) {
        m_FireParticle->removeFromParentAndCleanup(true);
        m_FireParticle = nullptr;
    }
}

// --- SpecialSprite -------------------------------------------------------------------

bool SpecialSprite::init()
{
    if (!zen::Sprite::init())
        return false;
    InitWithMainFly();
    return true;
}

SpecialSprite* SpecialSprite::InitWithMainFly()
{
    m_KnifeSprite = AddKnifeChild(this, kFireKnifeFrame);
    return this;
}

void SpecialSprite::SetCutRotate()
{
    Spin(m_KnifeSprite);
}
void SpecialSprite::StopRotate()
{
    StopSpin(m_KnifeSprite);
}

void SpecialSprite::SetKnifePos(float pull)
{
    if (m_KnifeSprite)
        m_KnifeSprite->setPositionX(pull + kKnifeRest.x);
}

void SpecialSprite::ResetKnifePos()
{
    if (m_KnifeSprite)
        m_KnifeSprite->setPosition({0.0f, 0.0f});
}

zen::Vec2 SpecialSprite::GetKnifePos()
{
    return convertToWorldSpace(m_KnifeSprite ? m_KnifeSprite->getPosition() : zen::Vec2{});
}

zen::Vec2 SpecialSprite::GetCenterPoint()
{
    return FrontEnd(this, m_KnifeSprite);
}
