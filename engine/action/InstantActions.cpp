/*
 * Applies one-shot changes to a node: a single update does the whole job, and the progress value
 * is ignored. Each update first checks for a target, so an action without one does nothing.
 */
#include "engine/action/InstantActions.h"

#include "engine/node/Node.h"

namespace zen {

bool CallFunc::init(std::function<void()> callback)
{
    m_Callback = std::move(callback);
    return true;
}

void CallFunc::update(float)
{
    if (m_Target && m_Callback) {
        m_Callback();
    }
}

bool CallFuncN::init(std::function<void(Node*)> callback)
{
    m_Callback = std::move(callback);
    return true;
}

void CallFuncN::update(float)
{
    if (m_Target && m_Callback) {
        m_Callback(m_Target);
    }
}

bool RemoveSelf::init(bool cleanup)
{
    m_Cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float)
{
    if (m_Target) {
        // Kept as the last statement: the removal may stop this very action, so no member is read
        // after it.
        m_Target->removeFromParentAndCleanup(m_Cleanup);
    }
}

void Show::update(float)
{
    if (m_Target) {
        m_Target->setVisible(true);
    }
}

void Hide::update(float)
{
    if (m_Target) {
        m_Target->setVisible(false);
    }
}

bool Place::init(Vec2 position)
{
    m_Position = position;
    return true;
}

void Place::update(float)
{
    if (m_Target) {
        m_Target->setPosition(m_Position);
    }
}

} // namespace zen
