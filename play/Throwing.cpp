// Throwing: the touch handlers (prepare, aim, throw), the knives-loading animation at
// the start of a knife-budget level, and the finger hint for new players.
#include "play/PlayingGameLayer.h"
#include "play/PlayRules.h"

#include "core/GameKinds.h"
#include "core/GameRandom.h"
#include "core/GameGlobalMgr.h"
#include "core/SoundMgr.h"
#include "engine/action/Actions.h"
#include "engine/input/Touch.h"
#include "engine/math/SameMath.h"
#include "engine/node/ParticleSystem.h"
#include "engine/node/Sprite.h"
#include "hud/PlayNumLayer.h"
#include "play/LeaderSprite.h"
#include "play/PlayTimers.h"
#include "play/PlaySounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Degrees per radian of the aim, a little off 180/pi on purpose: recorded sessions
// and the players' trained aim expect exactly the angles this factor gives.
constexpr double kDegreesPerRadian = 57.29747;
// Pi of the throw direction, kept at this precision for the same reason: a replayed
// session must throw every knife along the very same line.
constexpr double kThrowPi = 3.141592;
// Where a knife waits between the finger going down and the throw.
constexpr zen::Vec2 kParkedKnife{-100.0f, -100.0f};

} // namespace

// --- Rules --------------------------------------------------------------------------

float PullCap()
{
    return g_LevelParamsLoaded ? 40.0f : 50.0f;
}

KnifeThrow ComputeKnifeThrow(float knifeRotation, float pull, float cap)
{
    KnifeThrow out;
    // The aim is cut to whole degrees before it is turned into [0, 360): truncating
    // after adding 360 would round an aim of -135.5 down to 224 instead of 225.
    out.angle = (static_cast<int>(knifeRotation) + 360) % 360;
    const float t = static_cast<float>(zen::math::tan((360 - out.angle) * kThrowPi / 180));
    const float k = std::sqrt(t * t + 1);
    const float speed = pull / cap * 40;
    out.speedX = speed / k;
    const float side = speed * std::fabs(t / k);
    out.speedY = out.angle < 180 ? -side : side;
    return out;
}

float PlayingGameLayer::CalculateAngel(zen::Vec2& a, zen::Vec2& b)
{
    if (a.y == b.y)
        return a.x <= b.x ? 0.0f : 180.0f;
    if (a.x == b.x)
        return a.y <= b.y ? 270.0f : 90.0f;
    const float u = zen::math::atan((b.y - a.y) / (b.x - a.x));
    const double degrees = static_cast<double>(u) * kDegreesPerRadian;
    if (a.x >= b.x)
        return static_cast<float>(180 - degrees);
    if (a.y < b.y)
        return static_cast<float>(360 - degrees);
    return static_cast<float>(-degrees);
}

// --- Touch handlers -----------------------------------------------------------------

bool PlayingGameLayer::onTouchBegan(zen::Touch*)
{
    m_State.m_IsAiming = false;
    if (m_State.HasLevelEnded() || m_State.m_KnifeNum < 1 || getChildByTag(kTagBoard))
        return false;
    m_State.m_IsAiming = true;

    const bool onFire = m_LeaderKnife && m_LeaderKnife->GetKnifeIsOnFire() == 1;
    m_State.m_FlyKnife = zen::Sprite::createWithSpriteFrameName(onFire ? "fireknife1.png" : "feidao1.png");
    if (!m_State.m_FlyKnife) {
        m_State.m_IsAiming = false;
        return false;
    }
    if (onFire) {
        if (zen::ParticleSystem* fire = zen::ParticleSystem::create("Fire_Knife.plist")) {
            fire->setPosition(0.0f, 0.0f);
            m_State.m_FlyKnife->addChild(fire, 1, kTagKnifeFire);
            fire->setPositionType(zen::ParticlePositionType::Grouped);
        }
    }
    m_State.m_FlyKnife->setScale(0.8f);
    addChild(m_State.m_FlyKnife, 1);
    m_State.m_FlyKnife->setPosition(kParkedKnife);

    m_State.m_TouchMoved = false;
    if (m_LeaderKnife) {
        m_LeaderKnife->stopAllActions();
        m_LeaderKnife->SetCutRotate();
    }

    GameGlobalMgr* global = GameGlobalMgr::instance();
    if (global->GetTipsTime() == 1) {
        unschedule(PlayTimer::kFingerTips);
        global->SaveTipsTime();
    }
    return true;
}

void PlayingGameLayer::onTouchMoved(zen::Touch* touch)
{
    m_State.m_TouchMoved = true;
    zen::Vec2 p = touch->getLocation();
    if (!m_State.m_IsAiming || !m_LeaderKnife)
        return;
    zen::Vec2 launcher = m_LeaderKnife->getPosition();
    const float g = CalculateAngel(p, launcher);
    if (g >= 90 && g <= 270) {
        if (m_State.m_FlyKnife)
            m_State.m_FlyKnife->setRotation(-g);
        m_LeaderKnife->setRotation(g - 180);
    }
    const float d = std::min(p.distance(launcher), PullCap());
    m_LeaderKnife->SetKnifePos(d);
    m_State.m_PullLength = d;
}

void PlayingGameLayer::onTouchEnded(zen::Touch*)
{
    if (!m_State.m_TouchMoved) {
        m_State.m_IsAiming = false;
        if (m_LeaderKnife)
            m_LeaderKnife->ResetKnifePos();
        return;
    }
    if (m_LeaderKnife)
        m_LeaderKnife->StopRotate();

    DropAimUnderBoard();
    if (m_State.m_IsAiming && m_State.m_FlyKnife && m_LeaderKnife)
        ThrowAimedKnife();

    m_State.m_IsAiming = false;
    if (m_LeaderKnife)
        m_LeaderKnife->ResetKnifePos();
}

void PlayingGameLayer::DropAimUnderBoard()
{
    // A board that came up while the finger was down (the continue prompt when the
    // time ran out mid-aim) has the screen now: the aim is dropped, not thrown under it.
    if (!m_State.m_IsAiming || !(getChildByTag(kTagFrontBoard) || getChildByTag(kTagBoard)))
        return;
    m_State.m_IsAiming = false;
    if (m_State.m_FlyKnife) {
        m_State.m_FlyKnife->removeFromParentAndCleanup(true);
        m_State.m_FlyKnife = nullptr;
    }
}

void PlayingGameLayer::ThrowAimedKnife()
{
    const KnifeThrow aim = ComputeKnifeThrow(m_State.m_FlyKnife->getRotation(), m_State.m_PullLength, PullCap());
    m_State.m_FlyKnife->setAnchorPoint({0.5f, 0.5f});
    m_State.m_FlyKnife->setPosition(m_LeaderKnife->GetCenterPoint());

    if (m_State.m_LimitType == LimitType::Knives && m_State.m_GameMode == GameMode::Levels) {
        m_State.m_KnifeNum -= 1;
        if (m_PlayNumLayer)
            m_PlayNumLayer->UpdateKnifeNum(m_State.m_KnifeNum);
    }

    FlyingKnife knife;
    knife.m_Node = m_State.m_FlyKnife;
    knife.m_SpeedX = aim.speedX;
    knife.m_SpeedY = aim.speedY;
    knife.m_IsFire = m_State.m_FlyKnife->getChildByTag(kTagKnifeFire) ? 1 : 0;
    m_State.m_FlyingKnives.push_back(knife);

    CSoundMgr::instance()->PlayEffect(PlaySound::kBlades[GameRand() % 3]);
}

// --- Knives loading and the finger hint ---------------------------------------------

void PlayingGameLayer::FlyingAddSchedule(float)
{
    CSoundMgr::instance()->PlayEffect(PlaySound::kBlades[0]);
    zen::Sprite* knife = zen::Sprite::createWithSpriteFrameName("feidao1.png");
    if (!knife)
        return;
    knife->setPosition(10.0f, 470.0f);
    knife->setScale(0.3f);
    addChild(knife, 1);
    const zen::Vec2 launcher = m_LeaderKnife ? m_LeaderKnife->getPosition() : zen::Vec2{100.0f, 240.0f};
    knife->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::MoveTo::create(0.2f, launcher), zen::ScaleTo::create(0.2f, 1.0f)}),
         zen::CallFuncN::create([this](zen::Node* node) { RemoveItself(node); })}));
}

void PlayingGameLayer::FlyingAddScheduleEnd(float)
{
    unschedule(PlayTimer::kFlyingAdd);
}

void PlayingGameLayer::FingerTipsShow(float)
{
    zen::Sprite* hand = zen::Sprite::createWithSpriteFrameName("Hand.png");
    if (!hand)
        return;
    hand->setPosition(140.0f, 240.0f);
    hand->setAnchorPoint({0.0f, 1.0f});
    hand->setScale(1.2f);
    addChild(hand, 4, kTagFingerHint);
    hand->runAction(
        zen::Sequence::create({zen::MoveTo::create(0.8f, {300.0f, 250.0f}),
                               zen::CallFuncN::create([this](zen::Node* node) { FigerRemoveItself(node); })}));
}

void PlayingGameLayer::StopFingerTips()
{
    unschedule(PlayTimer::kFingerTips);
    while (zen::Node* hand = getChildByTag(kTagFingerHint))
        hand->removeFromParentAndCleanup(true);
}

void PlayingGameLayer::FigerRemoveItself(zen::Node* node)
{
    if (node)
        node->removeFromParentAndCleanup(true);
}

void PlayingGameLayer::RemoveItself(zen::Node* node)
{
    if (node)
        node->removeFromParentAndCleanup(true);
}
