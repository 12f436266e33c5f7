// Pausing and resuming a subtree (see SubtreePause.h).
#include "engine/node/SubtreePause.h"

namespace zen {

void SubtreePause::hold(Node& root)
{
    if (m_Root && m_Root != &root) {
        release(); // one root at a time: a new root takes over
    }
    m_Root = &root;
    if (!root.isPaused()) {
        root.pause();
        m_RootPaused = true;
    }
    for (Node* child : root.getChildren()) {
        holdNode(*child);
    }
}

void SubtreePause::holdNode(Node& node)
{
    if (!node.isPaused()) {
        node.pause();
        m_Held.emplace_back(&node);
    }
    for (Node* child : node.getChildren()) {
        holdNode(*child);
    }
}

void SubtreePause::release()
{
    // Resuming runs no callback, so the tree cannot change while this walks the list.
    for (RefPtr<Node>& node : m_Held) {
        node->resume();
    }
    m_Held.clear();
    if (m_Root && m_RootPaused) {
        m_Root->resume();
    }
    m_Root = nullptr;
    m_RootPaused = false;
}

} // namespace zen
