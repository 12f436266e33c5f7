// Actions: timed changes to a node, stepped once per frame by the action manager.
//
// An action captures its start values when it starts on a target (runAction). Interval
// actions report progress as a fraction 0..1 to update(); the time carried over the end
// of one step of a sequence goes to the next. Instant actions (call-backs, remove-self)
// run in the frame their time is reached. Elapsed time is double precision so that
// durations of whole frames end in that frame.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>

namespace zen {

class Node;

class Action : public Ref {
public:
    Action();
    ~Action() override;

    virtual void startWithTarget(Node* target);
    // Ends the action early or at its end; the target pointer is cleared.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the progress t in 0..1.
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const { return true; }
    // A new action that undoes this one, or null where the game never reverses it.
    // Each kind narrows the type it hands back, so a reversed step goes straight
    // back into a sequence or a repeat without a cast.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return m_Target; }
    Node* getOriginalTarget() const { return m_OriginalTarget; }
    void setTag(int tag) { m_Tag = tag; }
    int getTag() const { return m_Tag; }

    static std::size_t liveCount();

    // Actions come and go by the hundred a second: they are carved from a pool of
    // fixed-size blocks kept for reuse, not from the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

protected:
    Node* m_Target = nullptr;
    Node* m_OriginalTarget = nullptr;
    int m_Tag = -1;
};

class ActionInterval;

class FiniteTimeAction : public Action {
public:
    // This action as an interval action, null for an instant one: what a composite
    // asks of each child once, when it is made, without a dynamic_cast.
    virtual ActionInterval* asInterval() { return nullptr; }
    float getDuration() const { return m_Duration; }
    void setDuration(float duration) { m_Duration = duration; }
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float m_Duration = 0.0f;
};

// Base of every action with a duration, and of the game's own timed actions:
// override startWithTarget (call the base first), update(t) and stop (call the base last).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    ActionInterval* asInterval() final { return this; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_Elapsed >= static_cast<double>(m_Duration); }
    ActionInterval* reverse() const override { return nullptr; }
    // Shows the state `seconds` after the start (clamped to the duration). Composites
    // override it to hand exact times to their children, so that a step boundary is
    // met in the frame that reaches it, not a frame late through rounding.
    virtual void advance(double seconds);

    double getElapsed() const { return m_Elapsed; }

protected:
    double m_Elapsed = 0.0;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool init() { return true; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_Done; }
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool m_Done = false;
};

} // namespace zen
