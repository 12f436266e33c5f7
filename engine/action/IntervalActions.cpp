/*
 * Changes a node's position, scale, rotation or opacity over time, and combines such actions in
 * sequence, together or repeated. The simple actions record the node's state when started and
 * compute each new value from that record and t, so they must be started before they are updated.
 * The composites work in seconds since their own start: advance() brings the children up to that
 * time, finishing those that are over and passing the rest of the time on. Call-backs may stop a
 * composite in the middle of this, which is why the loops look at m_Target again after running a
 * child.
 */
#include "engine/action/IntervalActions.h"

#include "engine/node/Node.h"

#include <algorithm>
#include <cmath>

namespace zen {

// --- Movement ------------------------------------------------------------------

bool MoveBy::init(float duration, Vec2 delta)
{
    m_Delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_StartPosition = m_PreviousPosition = target->getPosition();
    m_Drift = {};
}

void MoveBy::update(float t)
{
    if (!m_Target) {
        return;
    }
    // Whatever separates the node from the position written last was added by others. If this
    // action wrote x = 10 and now finds 13, the drift grows by 3 and shifts all later positions
    // too.
    m_Drift += m_Target->getPosition() - m_PreviousPosition;
    // The stored end point avoids rounding errors, but is used only without drift: otherwise it
    // would wipe out the movement of the other actions.
    Vec2 position = (t >= 1.0f && m_HasEnd && m_Drift.isZero()) ? m_End : m_StartPosition + m_Drift + offsetAt(t);
    m_Target->setPosition(position);
    m_PreviousPosition = position;
}

MoveBy* MoveBy::reverse() const
{
    return MoveBy::create(m_Duration, -m_Delta);
}

bool MoveTo::init(float duration, Vec2 position)
{
    m_HasEnd = true;
    m_End = position;
    // The delta is unknown until the node's position is read at the start.
    return MoveBy::init(duration, {});
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Worked out at each start, so a repeated action heads for the same point from wherever the
    // node is by then.
    m_Delta = m_End - target->getPosition();
}

bool JumpBy::init(float duration, Vec2 delta, float height, int jumps)
{
    m_Height = height;
    // With no jumps the hop stays 0 and the path is a straight line.
    m_Jumps = std::max(jumps, 0);
    return MoveBy::init(duration, delta);
}

Vec2 JumpBy::offsetAt(float t) const
{
    // Progress within the current hop. The parabola 4f(1 - f) is 0 at both ends and 1 in the
    // middle: with two jumps, t = 0.25 gives f = 0.5 and the full height, while t = 1 gives f = 0,
    // back on the ground.
    float fraction = std::fmod(t * static_cast<float>(m_Jumps), 1.0f);
    float hop = m_Height * 4.0f * fraction * (1.0f - fraction);
    return {m_Delta.x * t, hop + m_Delta.y * t};
}

JumpBy* JumpBy::reverse() const
{
    return JumpBy::create(m_Duration, -m_Delta, m_Height, m_Jumps);
}

bool JumpTo::init(float duration, Vec2 position, float height, int jumps)
{
    m_HasEnd = true;
    m_End = position;
    return JumpBy::init(duration, {}, height, jumps);
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    m_Delta = m_End - target->getPosition();
}

bool BezierBy::init(float duration, const BezierConfig& config)
{
    m_Config = config;
    m_Delta = config.endPosition;
    return initWithDuration(duration);
}

Vec2 BezierBy::offsetAt(float t) const
{
    // The curve's first point is the start, which is zero in relative terms, so its u^3 term drops
    // out. At t = 0.5 the other weights are 0.375, 0.375 and 0.125.
    float u = 1.0f - t;
    float b1 = 3.0f * t * u * u;
    float b2 = 3.0f * t * t * u;
    float b3 = t * t * t;
    return m_Config.controlPoint1 * b1 + m_Config.controlPoint2 * b2 + m_Config.endPosition * b3;
}

BezierBy* BezierBy::reverse() const
{
    // The same curve seen from its end: the control points swap and all becomes relative to the
    // old end. Points (2,5), (8,5) and end (10,0) turn into (-2,5), (-8,5) and (-10,0).
    BezierConfig r{m_Config.controlPoint2 - m_Config.endPosition, m_Config.controlPoint1 - m_Config.endPosition,
                   -m_Config.endPosition};
    return BezierBy::create(m_Duration, r);
}

bool BezierTo::init(float duration, const BezierConfig& config)
{
    m_Absolute = config;
    m_HasEnd = true;
    m_End = config.endPosition;
    return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    Vec2 start = target->getPosition();
    // Derived from the untouched absolute points: converting m_Config in place would subtract a
    // start position again at every restart.
    m_Config = {m_Absolute.controlPoint1 - start, m_Absolute.controlPoint2 - start, m_Absolute.endPosition - start};
    m_Delta = m_Config.endPosition;
}

// --- Scale, rotation, fade ---------------------------------------------------------

bool ScaleTo::init(float duration, float sx, float sy)
{
    m_EndX = sx;
    m_EndY = sy;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_StartX = target->getScaleX();
    m_StartY = target->getScaleY();
    m_DeltaX = m_EndX - m_StartX;
    m_DeltaY = m_EndY - m_StartY;
}

void ScaleTo::update(float t)
{
    if (!m_Target) {
        return;
    }
    if (t >= 1.0f) {
        // Written directly, since start plus delta may miss the end by a rounding error.
        m_Target->setScale(m_EndX, m_EndY);
    } else {
        m_Target->setScale(m_StartX + m_DeltaX * t, m_StartY + m_DeltaY * t);
    }
}

void ScaleBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_StartX = target->getScaleX();
    m_StartY = target->getScaleY();
    // Here the end values are factors: from scale 2, a factor of 3 gives a delta of 4 and ends at
    // 6.
    m_DeltaX = m_StartX * m_EndX - m_StartX;
    m_DeltaY = m_StartY * m_EndY - m_StartY;
}

void ScaleBy::update(float t)
{
    if (m_Target) {
        m_Target->setScale(m_StartX + m_DeltaX * t, m_StartY + m_DeltaY * t);
    }
}

ScaleBy* ScaleBy::reverse() const
{
    // A factor of 0 has no inverse; the null makes a composite holding this action irreversible as
    // well.
    if (m_EndX == 0.0f || m_EndY == 0.0f) {
        return nullptr;
    }
    return ScaleBy::create(m_Duration, 1.0f / m_EndX, 1.0f / m_EndY);
}

bool RotateTo::init(float duration, float angle)
{
    m_DestinationAngle = angle;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    float start = target->getRotation();
    // Whole turns are dropped and the sign is kept. From 350 to 10 the difference is -340,
    // corrected to +20, so the node turns on to 370 rather than back. Only one turn is corrected:
    // from 0 to 720 still leaves a turn of 360.
    m_StartAngle = start > 0.0f ? std::fmod(start, 360.0f) : std::fmod(start, -360.0f);
    m_DiffAngle = m_DestinationAngle - m_StartAngle;
    if (m_DiffAngle > 180.0f) {
        m_DiffAngle -= 360.0f;
    }
    if (m_DiffAngle < -180.0f) {
        m_DiffAngle += 360.0f;
    }
}

void RotateTo::update(float t)
{
    if (m_Target) {
        m_Target->setRotation(m_StartAngle + m_DiffAngle * t);
    }
}

bool RotateBy::init(float duration, float angle)
{
    m_Angle = angle;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_StartAngle = target->getRotation();
}

void RotateBy::update(float t)
{
    if (m_Target) {
        m_Target->setRotation(m_StartAngle + m_Angle * t);
    }
}

RotateBy* RotateBy::reverse() const
{
    return RotateBy::create(m_Duration, -m_Angle);
}

bool FadeTo::init(float duration, std::uint8_t opacity)
{
    m_ToOpacity = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_FromOpacity = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!m_Target) {
        return;
    }
    float value = m_FromOpacity + (static_cast<float>(m_ToOpacity) - m_FromOpacity) * std::min(t, 1.0f);
    // The cast drops the fraction (0 to 255 at half time gives 127), so the end value is set
    // directly.
    m_Target->setOpacity(t >= 1.0f ? m_ToOpacity : static_cast<std::uint8_t>(value));
}

FadeTo* FadeIn::reverse() const
{
    // Fades to 0 from whatever opacity the node has when the new action starts.
    return FadeOut::create(m_Duration);
}
FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(m_Duration);
}

// --- Composites ----------------------------------------------------------------------

namespace {

// Keeps the actions given, skipping null ones, in one list of T.
template <class T>
std::vector<T> retainAll(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<T> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (action) {
            // The interval pointer is looked up once here, sparing each step the call. The last
            // member starts as zero or false and is filled in by the composite's init.
            kept.push_back({RefPtr<FiniteTimeAction>(action), action->asInterval(), {}});
        }
    }
    return kept;
}

// Reverses each action; null when one of them cannot be reversed.
template <class List>
bool reverseAll(const List& entries, std::vector<FiniteTimeAction*>& out)
{
    for (const auto& entry : entries) {
        FiniteTimeAction* reversed = entry.action->reverse();
        if (!reversed) {
            return false;
        }
        out.push_back(reversed);
    }
    return true;
}

// Shows a child `seconds` after its own start; instant children (no interval) just run.
void advanceChild(FiniteTimeAction* action, ActionInterval* interval, double seconds)
{
    if (interval) {
        interval->advance(seconds);
    } else {
        action->update(1.0f);
    }
}

} // namespace

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    m_Steps = retainAll<Step>(actions);
    double total = 0.0;
    // Ends are running sums: durations 1, 0 and 2 give 1, 1 and 3.
    for (Step& step : m_Steps) {
        total += step.action->getDuration();
        step.end = total;
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The first child is started by the first advance(), not here.
    m_Current = -1;
}

void Sequence::advance(double now)
{
    const int count = static_cast<int>(m_Steps.size());
    // The duration is a float and the ends are doubles, so the last end may lie slightly beyond
    // it. Reaching the duration therefore finishes every remaining step, whatever its end.
    const bool finishing = now >= m_Duration;
    while (m_Target && m_Current < count) {
        if (m_Current < 0) {
            if (count == 0) {
                return;
            }
            m_Current = 0;
            m_Steps[0].action->startWithTarget(m_Target);
        }
        const Step& step = m_Steps[m_Current];
        double start = m_Current > 0 ? m_Steps[m_Current - 1].end : 0.0;
        // With durations 1 and 2, now = 1.5 finishes the first step and shows the second at 0.5.
        // An instant step ends where it starts, so it never waits here and runs in the same call.
        if (!finishing && now < step.end) {
            advanceChild(step.action.get(), step.interval, now - start);
            return;
        }
        // This step is over: finish it and carry the remaining time to the next one.
        advanceChild(step.action.get(), step.interval, step.action->getDuration());
        if (!m_Target) {
            return; // a call-back stopped the sequence (or removed its node)
        }
        step.action->stop();
        ++m_Current;
        if (m_Current < count) {
            m_Steps[m_Current].action->startWithTarget(m_Target);
        }
    }
}

void Sequence::stop()
{
    if (m_Current >= 0 && m_Current < static_cast<int>(m_Steps.size())) {
        m_Steps[m_Current].action->stop();
    }
    // Past the last step, so that neither a further advance() nor a second stop() reaches a child
    // again.
    m_Current = static_cast<int>(m_Steps.size());
    ActionInterval::stop();
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    if (!reverseAll(m_Steps, reversed)) {
        return nullptr;
    }
    // Both the children and their order are reversed: A, B becomes B reversed, A reversed.
    std::reverse(reversed.begin(), reversed.end());
    return Sequence::create(reversed);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    m_Parts = retainAll<Part>(actions);
    float longest = 0.0f;
    for (Part& part : m_Parts) {
        longest = std::max(longest, part.action->getDuration());
        part.finished = true; // not started
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // All marks are reset before any part starts. In a single loop, a stop() made by one part's
    // start would have its marks on the later parts undone.
    for (Part& part : m_Parts) {
        part.finished = false;
    }
    for (Part& part : m_Parts) {
        part.action->startWithTarget(target);
    }
}

void Spawn::advance(double now)
{
    const bool finishing = now >= m_Duration;
    for (std::size_t i = 0; i < m_Parts.size() && m_Target; ++i) {
        Part& part = m_Parts[i];
        if (part.finished) {
            continue;
        }
        double d = part.action->getDuration();
        // With parts of 1 and 3 seconds, now = 1.5 shows the first at its full 1 and stops it, and
        // the second at 1.5.
        bool done = finishing || now >= d;
        advanceChild(part.action.get(), part.interval, done ? d : now);
        if (m_Target && done) {
            // Marked before the stop, so that a stop() of the whole spawn made from there does not
            // stop this part twice.
            part.finished = true;
            part.action->stop();
        }
    }
}

void Spawn::stop()
{
    for (Part& part : m_Parts) {
        if (!part.finished) {
            part.action->stop();
            part.finished = true;
        }
    }
    ActionInterval::stop();
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    if (!reverseAll(m_Parts, reversed)) {
        return nullptr;
    }
    return Spawn::create(reversed);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        return false;
    }
    m_Inner = action;
    m_InnerInterval = action->asInterval();
    m_Times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_Completed = 0;
    // Zero times means the inner action is never started, and so never stopped.
    m_InnerRunning = m_Times > 0;
    if (m_InnerRunning) {
        m_Inner->startWithTarget(target);
    }
}

void Repeat::advance(double now)
{
    const double d = m_Inner->getDuration();
    const bool finishing = now >= m_Duration;
    // Finishes each round that is over: with rounds of 1 second, three times, now = 2.5 completes
    // two and leaves 0.5 for the third. Rounds without duration all run in one call, and reaching
    // the total duration completes the rest despite rounding.
    while (m_Target && m_Completed < m_Times && (finishing || d <= 0.0 || now >= (m_Completed + 1) * d)) {
        advanceChild(m_Inner.get(), m_InnerInterval, d);
        if (!m_Target) {
            return;
        }
        m_Inner->stop();
        // Cleared between rounds, so that stop() touches the inner action only while a round is
        // open.
        m_InnerRunning = false;
        ++m_Completed;
        if (m_Completed < m_Times) {
            m_Inner->startWithTarget(m_Target);
            m_InnerRunning = true;
        }
    }
    if (m_Target && m_Completed < m_Times && d > 0.0) {
        advanceChild(m_Inner.get(), m_InnerInterval, now - m_Completed * d);
    }
}

void Repeat::stop()
{
    if (m_InnerRunning) {
        m_Inner->stop();
        m_InnerRunning = false;
    }
    ActionInterval::stop();
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* reversed = m_Inner->reverse();
    return reversed ? Repeat::create(reversed, m_Times) : nullptr;
}

bool RepeatForever::init(ActionInterval* action)
{
    if (!action) {
        return false;
    }
    m_Inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_Inner->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    if (!m_Target) {
        return;
    }
    m_Inner->step(dt);
    // Restart as often as the frame covers whole rounds, carrying the overshoot.
    for (int round = 0; round < 1000 && m_Target && m_Inner->isDone(); ++round) {
        // Taken before the restart begins a new round: 1.25 seconds elapsed in a round of 1 carry
        // 0.25 over. After 1000 rounds in one frame the loop gives up.
        double overshoot = m_Inner->getElapsed() - m_Inner->getDuration();
        m_Inner->startWithTarget(m_Target);
        // A round without duration would be done again at once, so it runs once here and waits for
        // the next frame.
        if (m_Inner->getDuration() <= 0.0f) {
            m_Inner->step(0.0f);
            break;
        }
        m_Inner->step(static_cast<float>(overshoot));
    }
}

void RepeatForever::stop()
{
    m_Inner->stop();
    Action::stop();
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* reversed = m_Inner->reverse();
    return reversed ? RepeatForever::create(reversed) : nullptr;
}

} // namespace zen
