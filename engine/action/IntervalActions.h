// The engine's interval actions: movement, jumps, Bézier curves, scale, rotation,
// fade, delay, and the composites sequence, spawn, repeat and repeat-forever.
//
// Movement actions stack: when another action moves the same node meanwhile, both
// movements add up (a bomb knocked away keeps its own flight too). Without such
// interference, every movement ends exactly on its end point.
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zen {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta) { return zen::create<MoveBy>(duration, delta); }
    bool init(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* reverse() const override;

protected:
    // Position the curve reaches at t, relative to the start.
    virtual Vec2 offsetAt(float t) const { return m_Delta * t; }
    Vec2 m_Delta;
    // Absolute end point of the To-actions: reached exactly when nothing else moved the node.
    bool m_HasEnd = false;
    Vec2 m_End;
    Vec2 m_StartPosition;
    Vec2 m_PreviousPosition;
    Vec2 m_Drift; // movement added by other actions since the start
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position) { return zen::create<MoveTo>(duration, position); }
    bool init(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    MoveTo* reverse() const override { return nullptr; }
};

class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps)
    {
        return zen::create<JumpBy>(duration, delta, height, jumps);
    }
    bool init(float duration, Vec2 delta, float height, int jumps);
    JumpBy* reverse() const override;

protected:
    Vec2 offsetAt(float t) const override;
    float m_Height = 0.0f;
    int m_Jumps = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps)
    {
        return zen::create<JumpTo>(duration, position, height, jumps);
    }
    bool init(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* reverse() const override { return nullptr; }
};

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Cubic Bézier from the node's position through two control points to the end point;
// for BezierBy all three are relative to the start.
class BezierBy : public MoveBy {
public:
    static BezierBy* create(float duration, const BezierConfig& config)
    {
        return zen::create<BezierBy>(duration, config);
    }
    bool init(float duration, const BezierConfig& config);
    BezierBy* reverse() const override;

protected:
    Vec2 offsetAt(float t) const override;
    BezierConfig m_Config; // relative to the start
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config)
    {
        return zen::create<BezierTo>(duration, config);
    }
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierTo* reverse() const override { return nullptr; }

private:
    BezierConfig m_Absolute;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return zen::create<ScaleTo>(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy) { return zen::create<ScaleTo>(duration, sx, sy); }
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_EndX = 1.0f, m_EndY = 1.0f;
    float m_StartX = 1.0f, m_StartY = 1.0f;
    float m_DeltaX = 0.0f, m_DeltaY = 0.0f;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return zen::create<ScaleBy>(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy) { return zen::create<ScaleBy>(duration, sx, sy); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* reverse() const override;
};

// Turns to an angle by the shorter way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle) { return zen::create<RotateTo>(duration, angle); }
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_DestinationAngle = 0.0f;
    float m_StartAngle = 0.0f;
    float m_DiffAngle = 0.0f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle) { return zen::create<RotateBy>(duration, angle); }
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* reverse() const override;
    float getAngle() const { return m_Angle; }

private:
    float m_Angle = 0.0f;
    float m_StartAngle = 0.0f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity) { return zen::create<FadeTo>(duration, opacity); }
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t m_ToOpacity = 255;
    std::uint8_t m_FromOpacity = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration) { return zen::create<FadeIn>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration) { return zen::create<FadeOut>(duration); }
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeTo* reverse() const override;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration) { return zen::create<DelayTime>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* reverse() const override { return DelayTime::create(m_Duration); }
};

// The children of a composite, made once when it is made: up to three (almost every
// sequence and spawn the game makes) inside the composite itself, so that a step reads
// them without another trip to memory; more in one allocation of their own.
template <class T>
class CompositeChildren {
public:
    CompositeChildren() = default;
    CompositeChildren(const CompositeChildren&) = delete;
    CompositeChildren& operator=(const CompositeChildren&) = delete;
    CompositeChildren& operator=(std::vector<T>&& children)
    {
        m_Size = children.size();
        T* to = m_Inline;
        if (m_Size > kInline) {
            m_Heap = std::make_unique<T[]>(m_Size);
            to = m_Heap.get();
        }
        for (std::size_t i = 0; i < m_Size; ++i) {
            to[i] = std::move(children[i]);
        }
        m_Data = to;
        return *this;
    }
    std::size_t size() const { return m_Size; }
    T& operator[](std::size_t i) { return m_Data[i]; }
    const T& operator[](std::size_t i) const { return m_Data[i]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }

private:
    static constexpr std::size_t kInline = 3;
    T m_Inline[kInline]{};
    std::unique_ptr<T[]> m_Heap;
    T* m_Data = m_Inline;
    std::size_t m_Size = 0;
};

// Runs its actions one after the other; null entries are skipped.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions)
    {
        return zen::create<Sequence>(std::vector<FiniteTimeAction*>(actions));
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions) { return zen::create<Sequence>(actions); }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override { advance(static_cast<double>(t) * m_Duration); }
    void advance(double seconds) override;
    void stop() override;
    Sequence* reverse() const override;

private:
    // Held in one allocation, made once at creation: stepping allocates nothing.
    struct Step {
        RefPtr<FiniteTimeAction> action;
        ActionInterval* interval; // the same action, null where instant
        double end; // its end time within the sequence
    };
    CompositeChildren<Step> m_Steps;
    int m_Current = -1; // the action started last, -1 before the first
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions)
    {
        return zen::create<Spawn>(std::vector<FiniteTimeAction*>(actions));
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions) { return zen::create<Spawn>(actions); }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override { advance(static_cast<double>(t) * m_Duration); }
    void advance(double seconds) override;
    void stop() override;
    Spawn* reverse() const override;

private:
    // Held in one allocation, made once at creation: starting and stepping allocate nothing.
    struct Part {
        RefPtr<FiniteTimeAction> action;
        ActionInterval* interval; // the same action, null where instant
        bool finished;
    };
    CompositeChildren<Part> m_Parts;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times) { return zen::create<Repeat>(action, times); }
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override { advance(static_cast<double>(t) * m_Duration); }
    void advance(double seconds) override;
    void stop() override;
    Repeat* reverse() const override;

private:
    RefPtr<FiniteTimeAction> m_Inner;
    ActionInterval* m_InnerInterval = nullptr; // the same action, null where instant
    unsigned m_Times = 1;
    unsigned m_Completed = 0;
    bool m_InnerRunning = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action) { return zen::create<RepeatForever>(action); }
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return m_Inner.get(); }

private:
    RefPtr<ActionInterval> m_Inner;
};

} // namespace zen
