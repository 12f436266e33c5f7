#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/node/Node.h"

#include <algorithm>
#include <utility>

namespace zen {

void ActionManager::addAction(Action* action, Node* target)
{
    action->retain();
    target->actionsForManager().push_back(action);
    if (!target->inActionListFlag()) {
        target->inActionListFlag() = true;
        m_Targets.push_back(target);
    }
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    Node* target = action->getOriginalTarget();
    if (!target) {
        return;
    }
    auto& actions = target->actionsForManager();
    auto it = std::find(actions.begin(), actions.end(), action);
    if (it == actions.end()) {
        return;
    }
    *it = nullptr;
    m_NeedsCompact = true;
    action->stop();
    action->release();
    if (!m_Updating) {
        compact();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    auto& actions = target->actionsForManager();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (Action* action = actions[i]) {
            actions[i] = nullptr;
            action->stop();
            action->release();
        }
    }
    m_NeedsCompact = true;
    if (!m_Updating) {
        compact();
    }
}

void ActionManager::removeActionByTag(int tag, Node* target, bool all)
{
    auto& actions = target->actionsForManager();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        Action* action = actions[i];
        if (action && action->getTag() == tag) {
            actions[i] = nullptr;
            m_NeedsCompact = true;
            action->stop();
            action->release();
            if (!all) {
                break;
            }
        }
    }
    if (!m_Updating) {
        compact();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (Action* action : const_cast<Node*>(target)->actionsForManager()) {
        if (action && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    auto& actions = const_cast<Node*>(target)->actionsForManager();
    return static_cast<std::size_t>(std::count_if(actions.begin(), actions.end(), [](Action* a) { return a; }));
}

void ActionManager::forgetTarget(Node* target)
{
    removeAllActionsFromTarget(target);
    auto it = std::find(m_Targets.begin(), m_Targets.end(), target);
    if (it != m_Targets.end()) {
        *it = nullptr;
        m_NeedsCompact = true;
    }
    target->inActionListFlag() = false;
    if (!m_Updating) {
        compact();
    }
}

void ActionManager::update(float dt)
{
    m_Updating = true;
    const std::size_t targetCount = m_Targets.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        Node* target = m_Targets[i];
        if (!target || !target->isActive()) {
            continue;
        }
        target->retain();
        // Actions added by call-backs during this pass wait for the next frame.
        const std::size_t actionCount = target->actionsForManager().size();
        for (std::size_t j = 0; j < actionCount; ++j) {
            Action* action = target->actionsForManager()[j];
            if (!action) {
                continue;
            }
            action->retain();
            action->step(dt);
            // The step may have stopped the action (or all of the node's actions).
            if (target->actionsForManager()[j] == action && action->isDone()) {
                target->actionsForManager()[j] = nullptr;
                m_NeedsCompact = true;
                action->stop();
                action->release();
            }
            action->release();
            if (!target->isActive()) {
                break; // paused or removed by a call-back
            }
        }
        target->release();
    }
    m_Updating = false;
    compact();
}

void ActionManager::compact()
{
    if (!m_NeedsCompact) {
        return;
    }
    m_NeedsCompact = false;
    for (Node*& target : m_Targets) {
        if (!target) {
            continue;
        }
        auto& actions = target->actionsForManager();
        std::erase(actions, nullptr);
        if (actions.empty()) {
            target->inActionListFlag() = false;
            target = nullptr;
        }
    }
    std::erase(m_Targets, nullptr);
}

void ActionManager::clear()
{
    // Removing a target's actions compacts the list of targets unless a pass is under
    // way; hold it still while it is walked, by index.
    bool updating = std::exchange(m_Updating, true);
    for (std::size_t i = 0; i < m_Targets.size(); ++i) {
        if (Node* target = m_Targets[i]) {
            removeAllActionsFromTarget(target);
        }
    }
    m_Updating = updating;
    m_NeedsCompact = true;
    if (!m_Updating) {
        compact(); // inside update() the pass still walks the targets; it compacts at its end
    }
}

std::size_t ActionManager::actionCount() const
{
    std::size_t n = 0;
    for (Node* target : m_Targets) {
        if (target) {
            n += getNumberOfRunningActionsInTarget(target);
        }
    }
    return n;
}

} // namespace zen
