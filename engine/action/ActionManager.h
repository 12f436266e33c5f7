// Steps the actions of every node, once per frame, in the order the nodes first ran
// an action and then in the order of their actions.
//
// Actions run during a step (by a call-back) are first stepped in the next frame.
// Call-backs may stop any action or remove any node: slots are cleared in place and
// compacted after the pass, and the node and action being stepped are retained.
#pragma once

#include <cstddef>
#include <vector>

namespace zen {

class Action;
class Node;

class ActionManager {
public:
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
    void compact();

    std::vector<Node*> m_Targets;
    bool m_Updating = false;
    bool m_NeedsCompact = false;
};

} // namespace zen
