// The HUD's restartable actions; see HudActions.h. Depends on the engine's actions.
#include "hud/HudActions.h"

#include "engine/action/Actions.h"
#include "engine/node/Node.h"

bool HudPulse::init(const float peak, const float upTime, const float rest, const float downTime)
{
    m_Peak = peak;
    m_UpTime = upTime;
    m_Rest = rest;
    m_DownTime = downTime;
    replacePulse();
    return m_Pulse && initWithDuration(upTime + downTime);
}

HudPulse::~HudPulse() = default;

void HudPulse::replacePulse()
{
    zen::Sequence* pulse =
        zen::Sequence::create({zen::ScaleTo::create(m_UpTime, m_Peak), zen::ScaleTo::create(m_DownTime, m_Rest)});
    if (pulse) {
        m_Pulse = pulse;
    }
}

void HudPulse::startWithTarget(zen::Node* target)
{
    ActionInterval::startWithTarget(target);
    m_Pulse->startWithTarget(target);
}

void HudPulse::step(const float dt)
{
    m_Pulse->step(dt);
    if (m_Restarts == 0 || !m_Target) {
        return;
    }
    // A pulse takes its start scale in its first frame, after the older ones wrote
    // theirs: each counted pulse begins from what the one before it has just shown.
    m_Pulse->stop();
    replacePulse();
    for (; m_Restarts > 0; --m_Restarts) {
        m_Pulse->startWithTarget(m_Target);
        m_Pulse->step(dt);
    }
}

bool HudPulse::isDone() const
{
    return m_Restarts == 0 && m_Pulse->isDone();
}

void HudPulse::stop()
{
    m_Pulse->stop();
    m_Restarts = 0;
    ActionInterval::stop();
}

void RunHudPulse(zen::Node* node, const float peak, const float upTime, const float rest, const float downTime)
{
    if (!node) {
        return;
    }
    if (auto* running = dynamic_cast<HudPulse*>(node->getActionByTag(kHudPulseTag))) {
        running->restart();
        return;
    }
    if (HudPulse* pulse = HudPulse::create(peak, upTime, rest, downTime)) {
        pulse->setTag(kHudPulseTag);
        node->runAction(pulse);
    }
}

void RunReplacing(zen::Node* node, zen::FiniteTimeAction* action, const int tag)
{
    if (!node || !action) {
        return;
    }
    node->stopAllActionsByTag(tag);
    action->setTag(tag);
    node->runAction(action);
}
