#include "engine/action/Action.h"

#include <algorithm>

namespace zen {

namespace {
std::size_t g_LiveActions = 0;
}

Action::Action()
{
    ++g_LiveActions;
}
Action::~Action()
{
    --g_LiveActions;
}
std::size_t Action::liveCount()
{
    return g_LiveActions;
}

void Action::startWithTarget(Node* target)
{
    m_Target = target;
    m_OriginalTarget = target;
}

void Action::stop()
{
    m_Target = nullptr;
}

bool ActionInterval::initWithDuration(float duration)
{
    m_Duration = std::max(duration, 0.0f);
    m_Elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_Elapsed = 0.0;
}

void ActionInterval::step(float dt)
{
    m_Elapsed += dt;
    advance(m_Elapsed);
}

void ActionInterval::advance(double seconds)
{
    double t = (m_Duration > 0.0f && seconds < m_Duration) ? seconds / m_Duration : 1.0;
    update(static_cast<float>(std::max(0.0, t)));
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_Done = false;
}

void ActionInstant::step(float dt)
{
    (void)dt;
    m_Done = true;
    update(1.0f);
}

} // namespace zen
