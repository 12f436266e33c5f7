// Eases: run an inner interval action with its progress reshaped.
#pragma once

#include "engine/action/Action.h"

namespace zen {

// Base of the eases: a subclass supplies only the curve, while this class owns the inner action
// and drives it. The inner action is started and stopped from here, so it must not be run on a
// node separately.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_Inner.get(); }

protected:
    // Maps linear progress to the value given to the inner action. Called only for t below 1.
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> m_Inner;
};

// t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate) { return zen::create<EaseIn>(inner, rate); }
    bool init(ActionInterval* inner, float rate);
    EaseIn* reverse() const override;

protected:
    float ease(float t) const override;
    // EaseOut and both reverse() methods divide by this, so it must not be zero.
    float m_Rate = 1.0f;
};

// t^(1/rate).
class EaseOut : public EaseIn {
public:
    static EaseOut* create(ActionInterval* inner, float rate) { return zen::create<EaseOut>(inner, rate); }
    EaseOut* reverse() const override;

protected:
    float ease(float t) const override;
};

// Starts fast and slows toward the end: t = 0.5 already gives about 0.71.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner) { return zen::create<EaseSineOut>(inner); }
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

// The time mirror of EaseSineOut: t = 0.5 gives about 0.29.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner) { return zen::create<EaseSineIn>(inner); }
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner) { return zen::create<EaseSineInOut>(inner); }
    EaseSineInOut* reverse() const override;

protected:
    float ease(float t) const override;
};

} // namespace zen
