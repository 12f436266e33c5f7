/*
 * Reshapes the progress of an interval action: the wrapper takes over the inner action's duration,
 * and its update passes t through a curve before handing it on. The inner action does the work on
 * the node, so start and stop go to both. Reversing wraps the reversed inner action and gives null
 * when that one cannot be reversed.
 */
#include "engine/action/EaseActions.h"

#include "engine/base/Geometry.h"
#include "engine/math/SameMath.h"

#include <cmath>

namespace zen {

bool ActionEase::init(ActionInterval* inner)
{
    if (!inner) {
        return false;
    }
    m_Inner = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_Inner->startWithTarget(target);
}

void ActionEase::stop()
{
    m_Inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    if (m_Target) {
        // The end is passed as exactly 1, bypassing the curve, whose rounding could otherwise
        // leave the inner action just off its end value.
        m_Inner->update(t >= 1.0f ? 1.0f : ease(t));
    }
}

namespace {
template <class Ease>
Ease* reversedEase(const ActionInterval* inner)
{
    ActionInterval* reversed = inner->reverse();
    return reversed ? Ease::create(reversed) : nullptr;
}
} // namespace

bool EaseIn::init(ActionInterval* inner, float rate)
{
    m_Rate = rate;
    return ActionEase::init(inner);
}

float EaseIn::ease(float t) const
{
    return math::pow(t, m_Rate);
}

EaseIn* EaseIn::reverse() const
{
    ActionInterval* reversed = m_Inner->reverse();
    // The curve is inverted, not mirrored: t^2 becomes t^0.5.
    return reversed ? EaseIn::create(reversed, 1.0f / m_Rate) : nullptr;
}

float EaseOut::ease(float t) const
{
    return math::pow(t, 1.0f / m_Rate);
}

EaseOut* EaseOut::reverse() const
{
    ActionInterval* reversed = m_Inner->reverse();
    return reversed ? EaseOut::create(reversed, 1.0f / m_Rate) : nullptr;
}

float EaseSineOut::ease(float t) const
{
    return math::sin(t * kPi * 0.5f);
}
ActionEase* EaseSineOut::reverse() const
{
    // Sine-in is the time mirror of sine-out: 1 - sin((1 - t) * pi / 2) equals 1 - cos(t * pi /
    // 2).
    return reversedEase<EaseSineIn>(m_Inner.get());
}

float EaseSineIn::ease(float t) const
{
    return 1.0f - math::cos(t * kPi * 0.5f);
}
ActionEase* EaseSineIn::reverse() const
{
    return reversedEase<EaseSineOut>(m_Inner.get());
}

float EaseSineInOut::ease(float t) const
{
    return -0.5f * (math::cos(kPi * t) - 1.0f);
}
EaseSineInOut* EaseSineInOut::reverse() const
{
    return reversedEase<EaseSineInOut>(m_Inner.get());
}

} // namespace zen
