// ShakeAction: uniform random offsets scaled by the elapsed fraction.
#include "play/ShakeAction.h"

#include "core/GameRandom.h"

#include "engine/node/Node.h"

#include <cstdlib>

namespace {

// GameRand() in [0, 2^31) scaled to [0, 1).
constexpr float kRandScale = 4.656613e-10f;

} // namespace

ShakeAction* ShakeAction::create(float duration, float strength)
{
    return zen::create<ShakeAction>(duration, strength);
}

bool ShakeAction::init(float duration, float strength)
{
    return initWithDuration(duration, strength, strength);
}

bool ShakeAction::initWithDuration(float duration, float strengthX, float strengthY)
{
    // A refused duration returns before the strengths are written, leaving them as they were.
    if (!ActionInterval::initWithDuration(duration))
        return false;
    m_StrengthX = strengthX;
    m_StrengthY = strengthY;
    return true;
}

void ShakeAction::startWithTarget(zen::Node* target)
{
    ActionInterval::startWithTarget(target);
    // Taken at start rather than in init, so a node moved in between shakes around its current
    // place.
    m_StartPosition = target->getPosition();
}

void ShakeAction::update(float t)
{
    // Both draws happen whatever the target: the sequence is behaviour.
    const float u1 = static_cast<float>(GameRand()) * kRandScale;
    const float u2 = static_cast<float>(GameRand()) * kRandScale;
    // Maps u from 0..1 to -strength..strength, then scales by t: strength 10, u1 0.75 and t 0.5
    // give (-10 + 15) * 0.5 = 2.5. Offsets add to the saved start, so steps never accumulate.
    const float dx = (-m_StrengthX + 2.0f * m_StrengthX * u1) * t;
    const float dy = (-m_StrengthY + 2.0f * m_StrengthY * u2) * t;
    if (m_Target)
        m_Target->setPosition(m_StartPosition + zen::Vec2(dx, dy));
}

void ShakeAction::stop()
{
    // Restored before the base call, while m_Target is still as update() used it.
    if (m_Target)
        m_Target->setPosition(m_StartPosition);
    ActionInterval::stop();
}
