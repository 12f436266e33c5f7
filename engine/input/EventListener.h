// Input listeners. A listener belongs to one node and lives no longer than it: removing
// the node with clean-up, or destroying it, drops its listeners. A listener hears
// events only while its node is running, visible to the dispatcher, and enabled.
#pragma once

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

#include <functional>

namespace zen {

class Node;

enum class KeyCode { Unknown, Back, Menu, Enter, Space, Left, Right, Up, Down, F11 };

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { m_Enabled = enabled; }
    bool isEnabled() const { return m_Enabled; }
    Node* getOwner() const { return m_Owner; }
    void setOwner(Node* owner) { m_Owner = owner; }
    bool isRemoved() const { return m_Removed; }
    void markRemoved() { m_Removed = true; }

private:
    Node* m_Owner = nullptr;
    bool m_Enabled = true;
    bool m_Removed = false;
};

// Single-touch listener: began says whether it claims the touch; moved, ended and
// cancelled go only to listeners that claimed it. A swallowing claim hides the touch
// from listeners below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create() { return zen::create<EventListenerTouchOneByOne>(); }
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { m_Swallow = swallow; }
    bool isSwallowTouches() const { return m_Swallow; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    bool m_Swallow = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create() { return zen::create<EventListenerKeyboard>(); }
    bool init() { return true; }

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

} // namespace zen
