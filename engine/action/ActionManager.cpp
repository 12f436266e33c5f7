#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/node/Node.h"

#include <algorithm>
#include <utility>

namespace zen {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

void ActionManager::stopInSlot(RefPtr<Action>& slot)
{
    // Clears the slot before stopping: stop() and the last release may run code that
    // looks at this node's actions again.
    RefPtr<Action> action = std::move(slot);
    action->stop();
    if (m_Updating) {
        // The pass may be inside this very action's step: it goes when the pass ends.
        m_Released.push_back(std::move(action));
    }
    // Outside the pass the slot's reference goes here.
}

void ActionManager::releaseDeferred()
{
    // A last release may stop more actions (a destructor freeing a node): those are
    // released at once, the pass being over, or join this list.
    // Indexed, and each entry emptied before its release runs, since the list may grow.
    for (std::size_t i = 0; i < m_Released.size(); ++i) {
        m_Released[i].reset();
    }
    m_Released.clear();
}

bool ActionManager::hasSlot(const Node* target)
{
    return target->actionSlotForManager() != Node::kNoActionSlot;
}

void ActionManager::addAction(Action* action, Node* target)
{
    auto& actions = target->actionsForManager();
    if (actions.capacity() == 0) {
        actions.reserve(4); // a node mostly runs a few: one allocation, not three
    }
    actions.push_back(RefPtr<Action>(action));
    if (!hasSlot(target)) {
        target->actionSlotForManager() = m_Targets.size();
        m_Targets.push_back(target);
    }
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    Node* target = action->getOriginalTarget();
    if (!target || !hasSlot(target)) {
        return;
    }
    auto& actions = target->actionsForManager();
    auto it =
        std::find_if(actions.begin(), actions.end(), [action](const RefPtr<Action>& a) { return a.get() == action; });
    if (it == actions.end()) {
        return;
    }
    stopInSlot(*it);
    settleTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (!hasSlot(target)) {
        return; // no actions: the common case when a whole subtree is cleaned up
    }
    // Indexed: a stop may run code that adds to this very list.
    auto& actions = target->actionsForManager();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]) {
            stopInSlot(actions[i]);
        }
    }
    settleTarget(target);
}

void ActionManager::removeActionByTag(int tag, Node* target, bool all)
{
    if (!hasSlot(target)) {
        return;
    }
    auto& actions = target->actionsForManager();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] && actions[i]->getTag() == tag) {
            stopInSlot(actions[i]);
            if (!all) {
                break;
            }
        }
    }
    settleTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const RefPtr<Action>& action : target->actionsForManager()) {
        if (action && action->getTag() == tag) {
            return action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    auto& actions = target->actionsForManager();
    return static_cast<std::size_t>(
        std::count_if(actions.begin(), actions.end(), [](const RefPtr<Action>& a) { return static_cast<bool>(a); }));
}

void ActionManager::forgetTarget(Node* target)
{
    removeAllActionsFromTarget(target);
    if (hasSlot(target)) {
        // Still holds its slot during the pass; the pass skips it from now on.
        target->actionsForManager().clear();
        dropTarget(target);
    }
}

void ActionManager::update(float dt)
{
    m_Updating = true;
    const std::size_t targetCount = m_Targets.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        Node* target = m_Targets[i];
        if (target && target->isActive()) {
            stepTarget(i, target, dt);
        }
    }
    m_Updating = false;
    // Most frames end no action: then there is nothing to sweep.
    if (std::exchange(m_NeedsCompact, false)) {
        for (Node* target : m_Targets) {
            if (target) {
                compactTarget(target);
            }
        }
    }
    compactTargets();
    releaseDeferred();
}

void ActionManager::stepTarget(std::size_t slot, Node* target, float dt)
{
    // Nothing is retained for the step: an action stopped meanwhile is released after
    // the pass, and a node destroyed meanwhile leaves its slot empty (slots do not
    // move during the pass), which is looked at before the node is touched again.
    // Actions added by call-backs during this pass wait for the next frame.
    const std::size_t actionCount = target->actionsForManager().size();
    for (std::size_t j = 0; j < actionCount; ++j) {
        // Call-backs may grow the list: index it afresh after every step.
        Action* action = target->actionsForManager()[j].get();
        if (!action) {
            continue;
        }
        action->step(dt);
        if (m_Targets[slot] != target) {
            return; // destroyed by a call-back, or forgotten
        }
        // The step may have stopped the action (or all of the node's actions).
        if (target->actionsForManager()[j].get() == action && action->isDone()) {
            stopInSlot(target->actionsForManager()[j]);
            m_NeedsCompact = true;
        }
        if (!target->isActive()) {
            return; // paused or removed by a call-back
        }
    }
}

void ActionManager::settleTarget(Node* target)
{
    if (m_Updating) {
        m_NeedsCompact = true; // swept after the pass
        return;
    }
    compactTarget(target);
    if (m_DeadTargets * 2 > m_Targets.size()) {
        compactTargets();
    }
}

void ActionManager::compactTarget(Node* target)
{
    auto& actions = target->actionsForManager();
    std::erase_if(actions, [](const RefPtr<Action>& a) { return !a; });
    if (actions.empty() && hasSlot(target)) {
        dropTarget(target);
    }
}

void ActionManager::dropTarget(Node* target)
{
    m_Targets[target->actionSlotForManager()] = nullptr;
    target->actionSlotForManager() = Node::kNoActionSlot;
    ++m_DeadTargets;
}

void ActionManager::compactTargets()
{
    if (m_Updating || m_DeadTargets == 0) {
        return;
    }
    std::erase(m_Targets, nullptr);
    for (std::size_t i = 0; i < m_Targets.size(); ++i) {
        m_Targets[i]->actionSlotForManager() = i;
    }
    m_DeadTargets = 0;
}

void ActionManager::clear()
{
    // Held like a pass: stopping actions may destroy nodes, and slots must not move
    // under this loop. Called from a call-back inside update(), the pass still walks
    // the targets: the sweep is left to its end.
    const bool inPass = std::exchange(m_Updating, true);
    for (std::size_t i = 0; i < m_Targets.size(); ++i) {
        if (Node* target = m_Targets[i]) {
            removeAllActionsFromTarget(target);
        }
    }
    m_Updating = inPass;
    if (inPass) {
        m_NeedsCompact = true;
        return;
    }
    m_NeedsCompact = false;
    for (Node* target : m_Targets) {
        if (target) {
            compactTarget(target);
        }
    }
    compactTargets();
    releaseDeferred();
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
