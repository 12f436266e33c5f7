// Steps the actions of every node, once per frame, in the order the nodes first ran
// an action and then in the order of their actions. A node whose last action ends
// leaves that order; running an action again puts it at the end.
//
// Actions run during a step (by a call-back) are first stepped in the next frame.
// Call-backs may stop any action or remove any node: slots are cleared in place and
// compacted after the pass, and the actions stopped during the pass are released after
// it, so that nothing is retained and released per step.
//
// Each node knows its slot in the pass, so stopping a node's actions or forgetting a
// destroyed node costs what that node has, never a walk over every node: tearing
// down a scene is linear in its nodes. Freed slots are reclaimed after each pass, or
// outside the pass once they outnumber the live ones.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <vector>

namespace zen {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager(); // defined where an action is a complete type
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target, bool all);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // The node is being destroyed: forget it without touching it further.
    void forgetTarget(Node* target);

    void update(float dt);
    void clear();
    std::size_t actionCount() const;

private:
    static bool hasSlot(const Node* target);
    void stepTarget(std::size_t slot, Node* target, float dt);
    void stopInSlot(RefPtr<Action>& slot);
    void releaseDeferred();
    // Drops the target's cleared action slots; a target left with none leaves the pass.
    void compactTarget(Node* target);
    void dropTarget(Node* target);
    void compactTargets();
    // Outside the pass, a removal settles the target at once.
    void settleTarget(Node* target);

    std::vector<Node*> m_Targets;
    std::vector<RefPtr<Action>> m_Released; // stopped during the pass, released after it
    std::size_t m_DeadTargets = 0;
    bool m_Updating = false;
    bool m_NeedsCompact = false; // a slot was cleared during the pass
};

} // namespace zen
