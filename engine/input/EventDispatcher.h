// Routes touches and keys to listeners at scene-graph priority: the node drawn on top
// asks first. The order is worked out for each new touch from the listeners' owners and
// their ancestors in the running scene, so it always follows the tree as it is and
// costs nothing for nodes that take no touches. Handlers may add or remove listeners
// and nodes.
#pragma once

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

#include <optional>
#include <vector>

namespace zen {

class Node;

class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    bool hasListenersFor(const Node* node) const;

    // While disabled (during a scene transition) every event is dropped.
    void setEnabled(bool enabled) { m_Enabled = enabled; }
    bool isEnabled() const { return m_Enabled; }

    // Entry points for the platform, in view coordinates; one touch at a time.
    void touchBegan(Vec2 viewLocation);
    void touchMoved(Vec2 viewLocation);
    void touchEnded(Vec2 viewLocation);
    void touchCancelled();
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    bool isTouchActive() const { return m_Touch.has_value(); }
    std::size_t listenerCount() const;
    void clear();

    ~EventDispatcher();

private:
    static void retire(EventListener* listener);
    // Listeners of running nodes, topmost first, held while handlers run: a handler
    // may drop a listener or its node.
    template <class T>
    std::vector<RefPtr<T>> listenersInPriorityOrder() const;
    // The touch under way, or null (handlers may end it while others still run).
    Touch* currentTouch() { return m_Touch ? &*m_Touch : nullptr; }
    void endTouch(bool cancelled, Vec2 viewLocation);
    void dispatchKey(std::function<void(KeyCode)> EventListenerKeyboard::*handler, KeyCode key);
    void releaseClaims();
    void compact();

    std::vector<RefPtr<EventListener>> m_Listeners;
    std::vector<RefPtr<EventListenerTouchOneByOne>> m_Claimed;
    std::optional<Touch> m_Touch;
    bool m_Enabled = true;
    int m_Dispatching = 0;
};

} // namespace zen
