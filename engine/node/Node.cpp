/*
 * Maintains a tree of nodes and derives transforms, lifecycle calls and draw calls from it.
 * Children sit in one vector ordered by z-order and arrival; changing a z-order only marks it
 * dirty, and getChildren sorts it before handing it out. addChild and detachChild make and break
 * the parent link, running the enter and exit hooks on the way when the tree is live. Those hooks
 * may alter the tree, so the lifecycle walks go over copies of the list. Actions, timers and
 * listeners are handled by the Director's managers, to which the node's methods forward.
 */
#include "engine/node/Node.h"

#include "engine/action/Action.h"
#include "engine/director/Director.h"
#include "engine/math/SameMath.h"
#include "engine/node/NodeDescription.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

namespace zen {

namespace {
std::size_t g_LiveNodes = 0;
// One counter for all nodes, so arrivals are unique and siblings of equal z-order never tie.
std::uint64_t g_NextArrival = 0;
} // namespace

Node::Node()
{
    // Each node counts its changes from a start of its own, 2^32 apart: a node made
    // where another was freed never shows that one's version.
    static std::atomic<std::uint64_t> made{0};
    // The first node starts at 1 << 32 (4294967296), the second at 2 << 32; a node would need 2^32
    // changes to run into the next one's range.
    m_TransformVersion = (made.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
    ++g_LiveNodes;
}

Node::~Node()
{
    Director& director = Director::instance();
    director.getActionManager().forgetTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
    // The parent link is cleared before the release because a child retained elsewhere outlives
    // this node and must not point back at it.
    for (Node* child : m_Children) {
        child->m_Parent = nullptr;
        child->release();
    }
    --g_LiveNodes;
}

std::size_t Node::liveCount()
{
    return g_LiveNodes;
}

// --- Transform ---------------------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const
{
    unsigned opacity = m_Opacity;
    // Climbs until an ancestor does not cascade; that one and those above it have no effect. Each
    // step truncates: 128 under a parent of 128 gives 128 * 128 / 255 = 64.
    for (const Node* p = m_Parent; p && p->m_CascadeOpacity; p = p->m_Parent) {
        opacity = opacity * p->opacityForChildren() / 255;
    }
    return static_cast<std::uint8_t>(opacity);
}

AffineTransform Node::getNodeToParentTransform() const
{
    Vec2 anchor = getAnchorPointInPoints();
    float x = m_Position.x;
    float y = m_Position.y;
    // Adding the anchor here cancels the subtraction below when the node is unscaled and
    // unrotated, so the lower left corner lands on the position. Scale and rotation still work
    // about the anchor.
    if (m_IgnoreAnchorForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    float c = 1.0f;
    float s = 0.0f;
    if (m_Rotation != 0.0f) {
        float radians = -degreesToRadians(m_Rotation); // clockwise on screen
        c = math::cos(radians);
        s = math::sin(radians);
    }
    AffineTransform t{c * m_ScaleX, s * m_ScaleX, -s * m_ScaleY, c * m_ScaleY, x, y};
    // Shifts the origin so that the anchor, not the corner, lands on the position. With size
    // 100x50, anchor (0.5, 0.5), scale 2 and position (200, 100), the anchor is (50, 25) in points
    // and the translation becomes (200 - 100, 100 - 50) = (100, 50).
    if (!anchor.isZero()) {
        t.tx += t.a * -anchor.x + t.c * -anchor.y;
        t.ty += t.b * -anchor.x + t.d * -anchor.y;
    }
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_Parent; p; p = p->m_Parent) {
        // The parent goes on the left: a point passes through the child's transform first, then
        // through each ancestor's. Nothing is cached, so the cost grows with depth.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const
{
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme one. The result is axis-aligned and can be larger than the turned content.
    AffineTransform t = getNodeToParentTransform();
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({m_ContentSize.width, 0}), t.apply({0, m_ContentSize.height}),
                       t.apply({m_ContentSize.width, m_ContentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- Tree ------------------------------------------------------------------------------

void Node::addChild(Node* child)
{
    // Detaching leaves z-order and tag on the child, so adding it again without them restores
    // both. The null checks are needed here because the arguments are read before the callee can
    // reject a null child.
    addChild(child, child ? child->m_LocalZOrder : 0, child ? child->m_Tag : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child ? child->m_Tag : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child || child->m_Parent || child == this) {
        return; // a node has one parent; adding it twice is a caller's mistake we survive
    }
    child->retain();
    child->m_Parent = this;
    child->transformChanged();
    // Z-order and arrival must be set before insertInOrder, which compares by them.
    child->m_LocalZOrder = localZOrder;
    // Written directly rather than through setTag: the parent is already set, so setTag could list
    // the child as tagged itself and the push below would list it twice.
    child->m_Tag = tag;
    child->m_OrderOfArrival = ++g_NextArrival;
    insertInOrder(child);
    if (tag != kInvalidTag) {
        m_TaggedChildren.push_back(child);
    }
    // A child joining a live parent catches up on the hooks it missed. If the parent's transition
    // is still going on, the second hook reaches the child later, through the parent's own
    // onEnterTransitionDidFinish.
    if (m_Running) {
        child->onEnter();
        if (m_TransitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

bool Node::drawsBefore(const Node* a, const Node* b)
{
    if (a->m_LocalZOrder != b->m_LocalZOrder) {
        return a->m_LocalZOrder < b->m_LocalZOrder;
    }
    return a->m_OrderOfArrival < b->m_OrderOfArrival;
}

// A layer that gathers thousands of children (every parked knife of a long level)
// must not sort them all again after each one: while the list is in order, a new
// child goes straight to its place.
void Node::insertInOrder(Node* child)
{
    // A binary search needs a sorted list, so while it is dirty the child is just appended and the
    // next sort places it.
    if (m_ChildrenDirty) {
        m_Children.push_back(child);
        return;
    }
    // The child has the newest arrival, so it lands behind its equals: z-order 0 added to {0, 0,
    // 5} goes to index 2.
    m_Children.insert(std::upper_bound(m_Children.begin(), m_Children.end(), child, drawsBefore), child);
}

void Node::sortChildrenIfNeeded() const
{
    if (!m_ChildrenDirty) {
        return;
    }
    std::stable_sort(m_Children.begin(), m_Children.end(), drawsBefore);
    m_ChildrenDirty = false;
}

// Returns the live list, not a copy. Adding or removing a child while iterating over it
// invalidates the iterators.
const std::vector<Node*>& Node::getChildren() const
{
    sortChildrenIfNeeded();
    return m_Children;
}

// Looked up every frame and on every touch; only the few tagged children are
// searched, never the crowd of untagged ones.
Node* Node::getChildByTag(int tag) const
{
    if (tag == kInvalidTag) {
        return nullptr;
    }
    Node* first = nullptr;
    for (Node* child : m_TaggedChildren) {
        // The tagged list has no order, so among children sharing a tag the one drawn first is
        // picked by comparison, without sorting anything.
        if (child->m_Tag == tag && (!first || drawsBefore(child, first))) {
            first = child;
        }
    }
    return first;
}

void Node::setTag(int tag)
{
    // The list changes only when the tag turns from invalid to valid or back; going from 3 to 7
    // leaves it alone. The test needs the old tag, so m_Tag is assigned last.
    if (m_Parent && (m_Tag == kInvalidTag) != (tag == kInvalidTag)) {
        if (tag == kInvalidTag) {
            std::erase(m_Parent->m_TaggedChildren, this);
        } else {
            m_Parent->m_TaggedChildren.push_back(this);
        }
    }
    m_Tag = tag;
}

void Node::setLocalZOrder(int z)
{
    m_LocalZOrder = z;
    // A fresh arrival puts the node in front of siblings with the same z-order, even when z did
    // not change.
    m_OrderOfArrival = ++g_NextArrival;
    if (m_Parent) {
        // Only marked, so many z-order changes in a row cost one sort.
        m_Parent->m_ChildrenDirty = true;
    }
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_Parent) {
        m_Parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (child && child->m_Parent == this) {
        detachChild(child, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // The last child is read anew on each pass because exit hooks may change the list; children
    // they add are removed too.
    while (!m_Children.empty()) {
        detachChild(m_Children.back(), cleanup);
    }
}

void Node::detachChild(Node* child, bool cleanup)
{
    // The exit hooks may change this node's children; remove by identity afterwards.
    if (child->m_Running) {
        // The hooks and the clean-up run while the child is still attached, so they can reach its
        // parent.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Searched from the end: the newest children (halves, splashes) are the likeliest
    // to go, and removing all children, last first, stays linear.
    auto it = std::find(m_Children.rbegin(), m_Children.rend(), child);
    // A hook has already removed the child and given up the parent's reference; going on would
    // give it up twice.
    if (it == m_Children.rend()) {
        return;
    }
    // A reverse iterator's base is one past its element, so the step forward is needed to erase
    // the child itself: for the last of three, it.base() is end() and next(it).base() is index 2.
    m_Children.erase(std::next(it).base());
    if (child->m_Tag != kInvalidTag) {
        std::erase(m_TaggedChildren, child);
    }
    child->m_Parent = nullptr;
    child->transformChanged();
    // The parent's reference goes to the pool: a node removed inside a callback stays
    // valid until the frame ends.
    child->autorelease();
}

// --- Lifecycle -------------------------------------------------------------------------

void Node::onEnter()
{
    m_TransitionFinished = false;
    // Set before the walk: a child added by a hook from here on enters through addChild, and the
    // m_Running check below keeps any child from entering twice.
    m_Running = true;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        // The copy may name children that an earlier hook removed; the parent check skips them.
        if (child->m_Parent == this && !child->m_Running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish()
{
    m_TransitionFinished = true;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_Parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart()
{
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_Parent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit()
{
    // Cleared before the walk, so a child added by an exit hook is not entered.
    m_Running = false;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_Parent == this && child->m_Running) {
            child->onExit();
        }
    }
}

// The subtree stays joined and can be added again, but its actions, timers and listeners have to
// be set up anew.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().getEventDispatcher().removeEventListenersForTarget(this);
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->cleanup();
    }
}

// --- Actions ---------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (action) {
        Director::instance().getActionManager().addAction(action, this);
    }
    return action;
}

void Node::stopAllActions()
{
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    if (action) {
        Director::instance().getActionManager().removeAction(action);
    }
}

void Node::stopActionByTag(int tag)
{
    Director::instance().getActionManager().removeActionByTag(tag, this, false);
}

void Node::stopAllActionsByTag(int tag)
{
    Director::instance().getActionManager().removeActionByTag(tag, this, true);
}

Action* Node::getActionByTag(int tag) const
{
    return Director::instance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return Director::instance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- Timers ----------------------------------------------------------------------------

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key, TimerOptions options)
{
    Director::instance().getScheduler().schedule(this, std::move(callback), interval, key, options);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    // The delay is passed as the interval, with a count of 1 and no separate delay: a delay of 2
    // fires once, after 2 seconds.
    Director::instance().getScheduler().schedule(this, std::move(callback), delay, key, TimerOptions{1, 0.0f});
}

void Node::unschedule(const std::string& key)
{
    Director::instance().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks()
{
    Director::instance().getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const
{
    return Director::instance().getScheduler().isScheduled(this, key);
}

namespace {
// Shares the key space of the node's other timers, so a timer scheduled under this name would
// replace or alter the per-frame update.
const std::string kUpdateKey = "zen.update";
}

void Node::scheduleUpdate()
{
    schedule([this](float dt) { update(dt); }, 0.0f, kUpdateKey);
}

void Node::unscheduleUpdate()
{
    unschedule(kUpdateKey);
}

// --- Inspection --------------------------------------------------------------------------

void Node::describe(NodeDescription& out) const
{
    out.setText("type", typeName());
    out.setInt("tag", m_Tag);
    out.setInt("z", m_LocalZOrder);
    out.setNumber("x", m_Position.x);
    out.setNumber("y", m_Position.y);
    // x and y above are in the parent's space; this is where the anchor point ends up in the
    // world.
    const Vec2 world = convertToWorldSpace(getAnchorPointInPoints());
    out.setNumber("world_x", world.x);
    out.setNumber("world_y", world.y);
    out.setNumbers("anchor", {m_AnchorPoint.x, m_AnchorPoint.y});
    out.setNumbers("size", {m_ContentSize.width, m_ContentSize.height});
    out.setNumber("scale_x", m_ScaleX);
    out.setNumber("scale_y", m_ScaleY);
    out.setNumber("rotation", m_Rotation);
    out.setInt("opacity", m_Opacity);
    out.setBool("visible", m_Visible);
    out.setInt("running_actions", static_cast<long long>(getNumberOfRunningActions()));
    std::vector<std::string> timers = Director::instance().getScheduler().timerKeys(this);
    // The per-frame update is a timer like the others, under a name people know.
    std::replace(timers.begin(), timers.end(), kUpdateKey, std::string("update"));
    out.setTexts("timers", std::move(timers));
}

void Node::pause()
{
    // Only a flag, which isActive reports; timers and actions stay registered and keep their
    // state.
    m_Paused = true;
}
void Node::resume()
{
    m_Paused = false;
}

// --- Drawing ---------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                 bool parentCascades)
{
    // Hides the whole subtree, whatever the children's own flags say.
    if (!m_Visible) {
        return;
    }
    AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    // Below a node that does not cascade, opacity starts again from 255, and the value passed down
    // is ignored.
    const unsigned inherited = parentCascades ? parentOpacity : 255u;
    const auto displayed = static_cast<std::uint8_t>(unsigned(m_Opacity) * inherited / 255);
    // Kept apart from the displayed value because a class may override opacityForChildren to pass
    // on something other than its own opacity.
    const auto passedOn = static_cast<std::uint8_t>(unsigned(opacityForChildren()) * inherited / 255);
    const auto& children = getChildren();
    std::size_t i = 0;
    // Both loops share i and rely on the sorted order: with z-orders -1, 0 and 2, the first child
    // is drawn, then this node, then the other two. The list is used by reference, so drawing must
    // not add or remove children here.
    for (; i < children.size() && children[i]->m_LocalZOrder < 0; ++i) {
        children[i]->visit(renderer, world, passedOn, m_CascadeOpacity);
    }
    draw(renderer, world, displayed);
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, world, passedOn, m_CascadeOpacity);
    }
}

// Draws nothing by itself, so a plain node serves as a group: visit still goes on to its children.
void Node::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity)
{
    (void)renderer;
    (void)nodeToWorld;
    (void)displayedOpacity;
}

} // namespace zen
