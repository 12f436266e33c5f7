// Holding a part of the tree still: a node and everything below it stop their timers
// and actions (particle emitters and skeletal animations with them, as they advance on
// timers), and later go on from exactly where they were.
//
// Node::pause alone stops one node; a layer paused that way would let its children
// (fruits in flight, effects) run on. A hold pauses the whole subtree as it is at that
// moment and remembers which nodes it paused, so a node that was already paused on its
// own (a fruit caught in a net, say) is left alone and stays paused after the release.
// Nodes added later under the root are not touched (a board brought in over a held
// layer keeps running). Depends on Node only.
#pragma once

#include "engine/base/Ref.h"
#include "engine/node/Node.h"

#include <vector>

namespace zen {

class SubtreePause {
public:
    SubtreePause() = default;
    SubtreePause(const SubtreePause&) = delete;
    SubtreePause& operator=(const SubtreePause&) = delete;

    // Pauses root and every node under it that is not paused yet. The root is not
    // retained (it is usually the holder itself, and outlives the hold); the nodes
    // below it are, so one removed during the hold is never touched after it is gone.
    // Holding again adds whatever is running now.
    void hold(Node& root);
    // Resumes exactly the nodes the hold paused, and forgets them.
    void release();
    bool isHolding() const { return m_Root != nullptr; }

private:
    void holdNode(Node& node);

    Node* m_Root = nullptr;
    bool m_RootPaused = false;
    std::vector<RefPtr<Node>> m_Held;
};

} // namespace zen
