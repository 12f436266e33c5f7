// Instant actions: call-backs, remove-self, show, hide, place. Each runs once, in the
// frame its time is reached.
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace zen {

// Calls a function that takes no arguments. Whatever the callback captures must stay valid for as
// long as this action, or a reverse of it, can still run.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback) { return zen::create<CallFunc>(std::move(callback)); }
    bool init(std::function<void()> callback);
    void update(float t) override;
    // A call has no direction, so the reverse is a new action holding a copy of the same callback.
    CallFunc* reverse() const override { return CallFunc::create(m_Callback); }

private:
    // May be empty: the update then skips the call.
    std::function<void()> m_Callback;
};

// Calls back with the node running the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback)
    {
        return zen::create<CallFuncN>(std::move(callback));
    }
    bool init(std::function<void(Node*)> callback);
    void update(float t) override;
    CallFuncN* reverse() const override { return CallFuncN::create(m_Callback); }

private:
    std::function<void(Node*)> m_Callback;
};

// Takes the running node out of its parent. Placed in a sequence, it belongs last, since the steps
// after it may lose their target.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true) { return zen::create<RemoveSelf>(cleanup); }
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* reverse() const override { return RemoveSelf::create(m_Cleanup); }

private:
    // Handed on unchanged to the node's removal, and kept by reverse().
    bool m_Cleanup = true;
};

class Show : public ActionInstant {
public:
    static Show* create() { return zen::create<Show>(); }
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create() { return zen::create<Hide>(); }
    void update(float t) override;
};

// Sets the node's position in one jump, to a value fixed at creation rather than an offset from
// where the node is.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position) { return zen::create<Place>(position); }
    bool init(Vec2 position);
    void update(float t) override;

private:
    Vec2 m_Position;
};

} // namespace zen
