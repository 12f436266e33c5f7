// The scene-graph node: transform, children, lifecycle hooks, actions, timers, drawing.
//
// Children are kept in z-order, then in order of arrival. A parent retains its
// children; removing a child hands that reference to the autorelease pool, so a node
// removed inside a callback lives until the end of the frame. Removing with clean-up
// also stops the node's actions and timers and drops its input listeners, for the node
// and its whole subtree. Timers and actions advance only while the node is running
// (inside the running scene) and not paused.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zen {

class Action;
class Menu;
class MenuItem;
class NodeDescription;
class Renderer;

constexpr int kInvalidTag = -1;
constexpr unsigned kRepeatForever = 0;

// How often a timer fires: `count` times in all (kRepeatForever: until unscheduled),
// the first time after `delay` seconds when a delay is given, else after one interval.
struct TimerOptions {
    unsigned count = kRepeatForever;
    float delay = 0.0f;
};

class Node : public Ref {
public:
    Node();
    static Node* create() { return zen::create<Node>(); }
    bool init() { return true; }

    // --- Transform -------------------------------------------------------------
    void setPosition(Vec2 position)
    {
        m_Position = position;
        transformChanged();
    }
    void setPosition(float x, float y)
    {
        m_Position = {x, y};
        transformChanged();
    }
    Vec2 getPosition() const { return m_Position; }
    float getPositionX() const { return m_Position.x; }
    float getPositionY() const { return m_Position.y; }
    void setPositionX(float x)
    {
        m_Position.x = x;
        transformChanged();
    }
    void setPositionY(float y)
    {
        m_Position.y = y;
        transformChanged();
    }

    void setAnchorPoint(Vec2 anchor)
    {
        m_AnchorPoint = anchor;
        transformChanged();
    }
    Vec2 getAnchorPoint() const { return m_AnchorPoint; }
    Vec2 getAnchorPointInPoints() const
    {
        return {m_AnchorPoint.x * m_ContentSize.width, m_AnchorPoint.y * m_ContentSize.height};
    }
    // Scenes and layers place their lower left corner at the position.
    void setIgnoreAnchorPointForPosition(bool ignore)
    {
        m_IgnoreAnchorForPosition = ignore;
        transformChanged();
    }
    bool isIgnoreAnchorPointForPosition() const { return m_IgnoreAnchorForPosition; }

    virtual void setContentSize(const Size& size)
    {
        m_ContentSize = size;
        transformChanged();
    }
    const Size& getContentSize() const { return m_ContentSize; }

    void setScale(float scale)
    {
        m_ScaleX = m_ScaleY = scale;
        transformChanged();
    }
    void setScale(float sx, float sy)
    {
        m_ScaleX = sx;
        m_ScaleY = sy;
        transformChanged();
    }
    void setScaleX(float sx)
    {
        m_ScaleX = sx;
        transformChanged();
    }
    void setScaleY(float sy)
    {
        m_ScaleY = sy;
        transformChanged();
    }
    // The x scale; meaningful when both are equal.
    float getScale() const { return m_ScaleX; }
    float getScaleX() const { return m_ScaleX; }
    float getScaleY() const { return m_ScaleY; }

    // Degrees, clockwise.
    void setRotation(float degrees)
    {
        m_Rotation = degrees;
        transformChanged();
    }
    float getRotation() const { return m_Rotation; }

    virtual void setVisible(bool visible) { m_Visible = visible; }
    bool isVisible() const { return m_Visible; }

    // Opacity 0..255. The displayed opacity multiplies the parent's displayed opacity
    // when cascading is enabled (the default).
    virtual void setOpacity(std::uint8_t opacity) { m_Opacity = opacity; }
    std::uint8_t getOpacity() const { return m_Opacity; }
    std::uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { m_CascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_CascadeOpacity; }

    virtual void setColor(const Color3B& color) { m_Color = color; }
    const Color3B& getColor() const { return m_Color; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    // Changes whenever what getNodeToParentTransform depends on changes, or the node
    // gets or leaves a parent; never the same for two nodes. A node keeping a transform
    // worked out from a chain of nodes compares each one's to know it still holds.
    std::uint64_t getTransformVersion() const { return m_TransformVersion; }
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Both relative to the anchor point instead of the lower left corner.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- Tree ------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    // Children in drawing order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return m_Children.size(); }
    Node* getParent() const { return m_Parent; }

    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_LocalZOrder; }
    // Rises with every add and z-order change: among siblings of one z-order, the
    // later arrival is drawn later.
    std::uint64_t getOrderOfArrival() const { return m_OrderOfArrival; }
    void setTag(int tag);
    int getTag() const { return m_Tag; }
    void setName(const std::string& name) { m_Name = name; }
    const std::string& getName() const { return m_Name; }

    // --- Lifecycle -------------------------------------------------------------
    // Entering and leaving the running scene; each calls the same on the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers and drops listeners, for the whole subtree.
    virtual void cleanup();
    bool isRunning() const { return m_Running; }

    // --- Actions ---------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Timers ----------------------------------------------------------------
    // A timer fires once for every interval that has passed, catching up within a
    // frame. Scheduling an existing key updates its interval and options.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key,
                  TimerOptions options = {});
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }

    // Pauses and resumes this node's timers and actions together (not the children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return m_Paused; }
    // True when its timers and actions may advance.
    bool isActive() const { return m_Running && !m_Paused; }

    // --- Drawing ---------------------------------------------------------------
    // Draws this node and its children in order: children below zero, self, the rest.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
               bool parentCascades);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity);
    // The part of this node's opacity that its children take on when it cascades.
    virtual std::uint8_t opacityForChildren() const { return m_Opacity; }

    // --- Bookkeeping used by the engine ----------------------------------------
    static std::size_t liveCount();
    static constexpr std::size_t kNoActionSlot = static_cast<std::size_t>(-1);
    unsigned timerCount() const { return m_TimerCount; }
    // The class's name as the code names it, for tree dumps.
    virtual const char* typeName() const { return "Node"; }
    // This node as a menu or a menu item, null for any other kind: what a walk of the
    // tree looking for buttons asks of every node, without a dynamic_cast.
    virtual Menu* asMenu() { return nullptr; }
    virtual MenuItem* asMenuItem() { return nullptr; }
    // What the node says about itself when a run is inspected: its type, tag, z-order,
    // geometry, look, running actions and timer names. A class with more to show
    // overrides this, calls its base first and adds its own fields. Only a dump calls
    // it, so it costs a running game nothing.
    virtual void describe(NodeDescription& out) const;

protected:
    ~Node() override;

    static bool drawsBefore(const Node* a, const Node* b);
    void insertInOrder(Node* child);
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, bool cleanup);

private:
    // Only the classes that keep these counts and lists touch them, so the node's
    // bookkeeping cannot drift from theirs.
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;
    std::vector<RefPtr<Action>>& actionsForManager() { return m_Actions; }
    const std::vector<RefPtr<Action>>& actionsForManager() const { return m_Actions; }
    // Where the action manager keeps this node in its pass (kNoActionSlot: nowhere),
    // so that removing a node never searches the manager's list.
    std::size_t& actionSlotForManager() { return m_ActionSlot; }
    std::size_t actionSlotForManager() const { return m_ActionSlot; }
    unsigned& timerCountForScheduler() { return m_TimerCount; }
    // Live input listeners owned by this node: most nodes have none, and their
    // clean-up then never walks the dispatcher's list.
    unsigned& listenerCountForDispatcher() { return m_ListenerCount; }
    unsigned listenerCountForDispatcher() const { return m_ListenerCount; }

    void transformChanged() { ++m_TransformVersion; }

    Vec2 m_Position;
    Vec2 m_AnchorPoint;
    Size m_ContentSize;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_Rotation = 0.0f;
    std::uint8_t m_Opacity = 255;
    bool m_CascadeOpacity = true;
    bool m_Visible = true;
    bool m_IgnoreAnchorForPosition = false;
    std::uint64_t m_TransformVersion; // a range of its own per node: see the constructor
    Color3B m_Color;

    Node* m_Parent = nullptr;
    mutable std::vector<Node*> m_Children;
    mutable bool m_ChildrenDirty = false;
    std::vector<Node*> m_TaggedChildren; // the children whose tag is not kInvalidTag, in no order
    int m_LocalZOrder = 0;
    std::uint64_t m_OrderOfArrival = 0;
    int m_Tag = kInvalidTag;
    std::string m_Name;

    bool m_Running = false;
    bool m_TransitionFinished = false;
    bool m_Paused = false;

    std::vector<RefPtr<Action>> m_Actions;
    std::size_t m_ActionSlot = kNoActionSlot;
    unsigned m_TimerCount = 0;
    unsigned m_ListenerCount = 0;
};

} // namespace zen
