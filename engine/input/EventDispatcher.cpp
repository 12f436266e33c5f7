#include "engine/input/EventDispatcher.h"

#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/node/Node.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace zen {

namespace {

// Where a node is drawn, as a path from the scene down: one step per level, each the
// child's (z-order, arrival), closed by the node's own place among its children,
// (0, 0), after the children of negative z-order and before the rest. Paths compare
// in draw order, and none is the start of another, so listeners are ordered from
// their owners' ancestors alone: the thousands of nodes that take no touches (every
// knife a long level leaves parked) cost nothing.
using DrawStep = std::pair<int, std::uint64_t>;
using DrawPath = std::vector<DrawStep>;

bool drawPathUnder(const Node* scene, const Node* node, DrawPath& path)
{
    path.clear();
    path.emplace_back(0, 0);
    for (; node != scene; node = node->getParent()) {
        if (!node) {
            return false; // running, but not in the scene being shown
        }
        path.emplace_back(node->getLocalZOrder(), node->getOrderOfArrival());
    }
    std::reverse(path.begin(), path.end());
    return true;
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
    listener->setOwner(node);
    ++node->listenerCountForDispatcher();
    m_Listeners.push_back(RefPtr<EventListener>(listener));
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
    for (const RefPtr<EventListener>& listener : m_Listeners) {
        if (listener->getOwner() == node) {
            retire(listener.get());
        }
    }
    compact();
}

bool EventDispatcher::hasListenersFor(const Node* node) const
{
    return std::any_of(m_Listeners.begin(), m_Listeners.end(),
                       [node](const RefPtr<EventListener>& l) { return !l->isRemoved() && l->getOwner() == node; });
}

std::size_t EventDispatcher::listenerCount() const
{
    return static_cast<std::size_t>(std::count_if(m_Listeners.begin(), m_Listeners.end(),
                                                  [](const RefPtr<EventListener>& l) { return !l->isRemoved(); }));
}

void EventDispatcher::compact()
{
    if (m_Dispatching > 0) {
        return; // handlers are walking the lists; tidy up when they are done
    }
    // Each removed listener is let go of in list order, as the sweep reaches it.
    std::erase_if(m_Listeners, [](RefPtr<EventListener>& l) {
        if (l->isRemoved()) {
            l.reset();
            return true;
        }
        return false;
    });
}

template <class T>
std::vector<RefPtr<T>> EventDispatcher::listenersInPriorityOrder() const
{
    std::vector<RefPtr<T>> ordered;
    const Node* scene = Director::instance().getRunningScene();
    if (!scene) {
        return ordered;
    }
    struct Ranked {
        DrawPath path;
        T* listener;
    };
    std::vector<Ranked> ranked;
    DrawPath path;
    for (const RefPtr<EventListener>& listener : m_Listeners) {
        auto* typed = usable(listener.get()) ? dynamic_cast<T*>(listener.get()) : nullptr;
        if (typed && drawPathUnder(scene, listener->getOwner(), path)) {
            ranked.push_back({path, typed});
        }
    }
    // Topmost first; listeners of one node keep the order they were added in.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.path > b.path; });
    ordered.reserve(ranked.size());
    for (const Ranked& entry : ranked) {
        ordered.push_back(RefPtr<T>(entry.listener));
    }
    return ordered;
}

void EventDispatcher::touchBegan(Vec2 viewLocation)
{
    if (!m_Enabled || m_Touch) {
        return;
    }
    m_Touch.emplace(0, viewLocation);
    ++m_Dispatching;
    auto listeners = listenersInPriorityOrder<EventListenerTouchOneByOne>();
    for (const RefPtr<EventListenerTouchOneByOne>& listener : listeners) {
        if (!usable(listener.get()) || !listener->onTouchBegan) {
            continue;
        }
        if (listener->onTouchBegan(currentTouch())) {
            m_Claimed.push_back(listener);
            if (listener->isSwallowTouches()) {
                break;
            }
        }
    }
    listeners.clear();
    --m_Dispatching;
    compact();
    if (m_Claimed.empty()) {
        m_Touch.reset();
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
    for (const RefPtr<EventListenerTouchOneByOne>& listener : claimed) {
        if (m_Touch && usable(listener.get()) && listener->onTouchMoved) {
            listener->onTouchMoved(currentTouch());
        }
    }
    claimed.clear();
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
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimed;
    claimed.swap(m_Claimed);
    Touch touch = *std::exchange(m_Touch, std::nullopt); // handlers may start the next one
    ++m_Dispatching;
    if (m_Enabled) {
        for (const RefPtr<EventListenerTouchOneByOne>& listener : claimed) {
            if (!usable(listener.get())) {
                continue;
            }
            auto& handler = cancelled ? listener->onTouchCancelled : listener->onTouchEnded;
            if (handler) {
                handler(&touch);
            }
        }
    }
    claimed.clear();
    --m_Dispatching;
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
    for (const RefPtr<EventListenerKeyboard>& listener : listeners) {
        if (usable(listener.get()) && (*listener).*handler) {
            ((*listener).*handler)(key);
        }
    }
    listeners.clear();
    --m_Dispatching;
    compact();
}

void EventDispatcher::releaseClaims()
{
    m_Claimed.clear();
    m_Touch.reset();
}

void EventDispatcher::clear()
{
    releaseClaims();
    for (const RefPtr<EventListener>& listener : m_Listeners) {
        retire(listener.get());
    }
    compact();
}

} // namespace zen
