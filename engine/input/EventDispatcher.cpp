#include "engine/input/EventDispatcher.h"

#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/node/Node.h"

#include <algorithm>

namespace zen {

namespace {

void collectInDrawOrder(Node* node, std::vector<Node*>& out)
{
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectInDrawOrder(children[i], out);
    }
    out.push_back(node);
    for (; i < children.size(); ++i) {
        collectInDrawOrder(children[i], out);
    }
}

bool usable(const EventListener* listener)
{
    return !listener->isRemoved() && listener->isEnabled() && listener->getOwner() && listener->getOwner()->isRunning();
}

} // namespace

EventDispatcher::~EventDispatcher()
{
    clear();
}

// Marks the listener removed and tells its owner it has one fewer.
void EventDispatcher::retire(EventListener* listener)
{
    if (listener->isRemoved()) {
        return;
    }
    listener->markRemoved();
    if (Node* owner = listener->getOwner()) {
        --owner->listenerCountForDispatcher();
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node) {
        return;
    }
    listener->retain();
    listener->setOwner(node);
    ++node->listenerCountForDispatcher();
    m_Listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || listener->isRemoved()) {
        return;
    }
    retire(listener);
    compact();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node)
{
    if (node->listenerCountForDispatcher() == 0) {
        return; // the common case when a whole subtree is cleaned up
    }
    for (EventListener* listener : m_Listeners) {
        if (listener->getOwner() == node) {
            retire(listener);
        }
    }
    compact();
}

bool EventDispatcher::hasListenersFor(const Node* node) const
{
    return std::any_of(m_Listeners.begin(), m_Listeners.end(),
                       [node](const EventListener* l) { return !l->isRemoved() && l->getOwner() == node; });
}

std::size_t EventDispatcher::listenerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_Listeners.begin(), m_Listeners.end(), [](const EventListener* l) { return !l->isRemoved(); }));
}

void EventDispatcher::compact()
{
    if (m_Dispatching > 0) {
        return; // handlers are walking the lists; tidy up when they are done
    }
    std::erase_if(m_Listeners, [](EventListener* l) {
        if (l->isRemoved()) {
            l->release();
            return true;
        }
        return false;
    });
}

template <class T>
std::vector<T*> EventDispatcher::listenersInPriorityOrder() const
{
    std::vector<T*> ordered;
    Node* scene = Director::instance().getRunningScene();
    if (!scene) {
        return ordered;
    }
    std::vector<Node*> drawOrder;
    collectInDrawOrder(scene, drawOrder);
    for (auto node = drawOrder.rbegin(); node != drawOrder.rend(); ++node) {
        for (EventListener* listener : m_Listeners) {
            if (listener->getOwner() == *node && usable(listener)) {
                if (auto* typed = dynamic_cast<T*>(listener)) {
                    ordered.push_back(typed);
                }
            }
        }
    }
    return ordered;
}

void EventDispatcher::touchBegan(Vec2 viewLocation)
{
    if (!m_Enabled || m_Touch) {
        return;
    }
    m_Touch = new Touch(0, viewLocation);
    ++m_Dispatching;
    auto listeners = listenersInPriorityOrder<EventListenerTouchOneByOne>();
    for (EventListenerTouchOneByOne* listener : listeners) {
        listener->retain(); // a handler may drop the listener or its node
    }
    for (EventListenerTouchOneByOne* listener : listeners) {
        if (!usable(listener) || !listener->onTouchBegan) {
            continue;
        }
        if (listener->onTouchBegan(m_Touch)) {
            listener->retain();
            m_Claimed.push_back(listener);
            if (listener->isSwallowTouches()) {
                break;
            }
        }
    }
    for (EventListenerTouchOneByOne* listener : listeners) {
        listener->release();
    }
    --m_Dispatching;
    compact();
    if (m_Claimed.empty()) {
        delete m_Touch;
        m_Touch = nullptr;
    }
}

void EventDispatcher::touchMoved(Vec2 viewLocation)
{
    if (!m_Touch) {
        return;
    }
    m_Touch->moveTo(viewLocation);
    if (!m_Enabled) {
        return;
    }
    ++m_Dispatching;
    auto claimed = m_Claimed; // handlers may end the touch
    for (EventListenerTouchOneByOne* listener : claimed) {
        listener->retain();
    }
    for (EventListenerTouchOneByOne* listener : claimed) {
        if (m_Touch && usable(listener) && listener->onTouchMoved) {
            listener->onTouchMoved(m_Touch);
        }
    }
    for (EventListenerTouchOneByOne* listener : claimed) {
        listener->release();
    }
    --m_Dispatching;
    compact();
}

void EventDispatcher::touchEnded(Vec2 viewLocation)
{
    endTouch(false, viewLocation);
}

void EventDispatcher::touchCancelled()
{
    endTouch(true, m_Touch ? m_Touch->getLocationInView() : Vec2{});
}

void EventDispatcher::endTouch(bool cancelled, Vec2 viewLocation)
{
    if (!m_Touch) {
        return;
    }
    m_Touch->moveTo(viewLocation);
    std::vector<EventListenerTouchOneByOne*> claimed;
    claimed.swap(m_Claimed);
    Touch* touch = m_Touch;
    m_Touch = nullptr;
    ++m_Dispatching;
    if (m_Enabled) {
        for (EventListenerTouchOneByOne* listener : claimed) {
            if (!usable(listener)) {
                continue;
            }
            auto& handler = cancelled ? listener->onTouchCancelled : listener->onTouchEnded;
            if (handler) {
                handler(touch);
            }
        }
    }
    for (EventListenerTouchOneByOne* listener : claimed) {
        listener->release();
    }
    --m_Dispatching;
    delete touch;
    compact();
}

void EventDispatcher::keyPressed(KeyCode key)
{
    dispatchKey(&EventListenerKeyboard::onKeyPressed, key);
}

void EventDispatcher::keyReleased(KeyCode key)
{
    dispatchKey(&EventListenerKeyboard::onKeyReleased, key);
}

void EventDispatcher::dispatchKey(std::function<void(KeyCode)> EventListenerKeyboard::*handler, KeyCode key)
{
    if (!m_Enabled) {
        return;
    }
    ++m_Dispatching;
    auto listeners = listenersInPriorityOrder<EventListenerKeyboard>();
    for (auto* listener : listeners) {
        listener->retain();
    }
    for (auto* listener : listeners) {
        if (usable(listener) && listener->*handler) {
            (listener->*handler)(key);
        }
    }
    for (auto* listener : listeners) {
        listener->release();
    }
    --m_Dispatching;
    compact();
}

void EventDispatcher::releaseClaims()
{
    for (EventListenerTouchOneByOne* listener : m_Claimed) {
        listener->release();
    }
    m_Claimed.clear();
    delete m_Touch;
    m_Touch = nullptr;
}

void EventDispatcher::clear()
{
    releaseClaims();
    for (EventListener* listener : m_Listeners) {
        retire(listener);
    }
    compact();
}

} // namespace zen
