// Per-node timers.
//
// Timers fire in the order they were first scheduled, whatever node they belong to,
// because replays depend on a fixed order. A timer scheduled during a frame (from an
// action's end or another timer) starts counting with the next frame, so that it never
// gets a frame's time it did not wait through; one scheduled between frames (a touch,
// a key) counts from the frame that follows. Rescheduling a timer with a new interval
// or a delay starts it afresh; with its own interval it keeps its place in the interval
// and only takes the new callback and count. Elapsed time is kept in double precision so
// that a 0.01 s timer at 1/60 s frames fires exactly 100 times a second, for hours.
// Callbacks may schedule, unschedule (themselves included), remove nodes and clear
// the whole scheduler.
#pragma once

#include "engine/node/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace zen {

class Scheduler {
public:
    void schedule(Node* target, std::function<void(float)> callback, float interval, const std::string& key,
                  TimerOptions options);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAllForTarget(const Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    // The keys of the target's live timers, in the order they were first scheduled.
    std::vector<std::string> timerKeys(const Node* target) const;

    // The frame has begun: timers scheduled from now until the end of update() wait
    // for the next frame. update() begins the frame itself when nobody has.
    void beginFrame();
    void update(double dt);
    // Drops every timer (used when the director is reset).
    void clear();
    std::size_t timerCount() const;

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        unsigned count = kRepeatForever;
        unsigned fired = 0;
        bool useDelay = false;
        bool dead = false;
        bool fresh = true; // scheduled during the current frame
    };

    static constexpr std::size_t kNoTimer = static_cast<std::size_t>(-1);
    std::size_t indexOf(const Node* target, const std::string& key) const;
    Timer* find(const Node* target, const std::string& key);
    const Timer* find(const Node* target, const std::string& key) const;
    void kill(Timer& timer);
    void fire(std::size_t index, float argument);
    void compact();

    std::vector<Timer> m_Timers;
    // Dead timers stay in the list (skipped) until they are many: dropping one from the
    // middle moves every timer after it. Their callbacks go at once all the same, at
    // the moments a removal always let them go; m_Killed holds where they are.
    std::vector<std::size_t> m_Killed;
    std::size_t m_DeadTimers = 0;
    bool m_FrameUnderWay = false;
    bool m_Updating = false;
    bool m_NeedsCompact = false;
};

} // namespace zen
