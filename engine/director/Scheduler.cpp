#include "engine/director/Scheduler.h"

#include <algorithm>

namespace zen {

namespace {
// Dead timers left in the list before it is swept.
constexpr std::size_t kDeadTimersKept = 32;
} // namespace

std::size_t Scheduler::indexOf(const Node* target, const std::string& key) const
{
    for (std::size_t i = 0; i < m_Timers.size(); ++i) {
        const Timer& timer = m_Timers[i];
        if (!timer.dead && timer.target == target && timer.key == key) {
            return i;
        }
    }
    return kNoTimer;
}

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key)
{
    const std::size_t i = indexOf(target, key);
    return i == kNoTimer ? nullptr : &m_Timers[i];
}

const Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const
{
    const std::size_t i = indexOf(target, key);
    return i == kNoTimer ? nullptr : &m_Timers[i];
}

std::vector<std::string> Scheduler::timerKeys(const Node* target) const
{
    std::vector<std::string> keys;
    if (target->timerCount() == 0) {
        return keys;
    }
    for (const Timer& timer : m_Timers) {
        if (!timer.dead && timer.target == target) {
            keys.push_back(timer.key);
        }
    }
    return keys;
}

void Scheduler::schedule(Node* target, std::function<void(float)> callback, float interval, const std::string& key,
                         TimerOptions options)
{
    if (Timer* existing = find(target, key)) {
        // A timer rescheduled inside its own callback is still calling the old one:
        // the new one is stored here and the old one dropped when the call returns.
        existing->callback = std::move(callback);
        existing->count = options.count;
        existing->fired = 0;
        // The same rhythm asked for again (a clock ticking on after a continue) keeps
        // its place in the interval; a new interval or a delay starts it afresh.
        const bool sameRhythm =
            static_cast<double>(interval) == existing->interval && options.delay <= 0.0f && !existing->useDelay;
        if (sameRhythm) {
            return;
        }
        existing->interval = interval;
        existing->delay = options.delay;
        existing->useDelay = options.delay > 0.0f;
        existing->elapsed = 0.0;
        existing->fresh = m_FrameUnderWay;
        return;
    }
    Timer timer;
    timer.target = target;
    timer.key = key;
    timer.callback = std::move(callback);
    timer.interval = interval;
    timer.delay = options.delay;
    timer.useDelay = options.delay > 0.0f;
    timer.count = options.count;
    timer.fresh = m_FrameUnderWay;
    // m_Timers may reallocate here; update() indexes, never holds references across callbacks.
    m_Timers.push_back(std::move(timer));
    ++target->timerCountForScheduler();
}

void Scheduler::kill(Timer& timer)
{
    if (timer.dead) {
        return;
    }
    timer.dead = true;
    --timer.target->timerCountForScheduler();
    m_Killed.push_back(static_cast<std::size_t>(&timer - m_Timers.data()));
    ++m_DeadTimers;
    m_NeedsCompact = true;
}

void Scheduler::unschedule(const Node* target, const std::string& key)
{
    if (Timer* timer = find(target, key)) {
        kill(*timer);
        if (!m_Updating) {
            compact();
        }
    }
}

void Scheduler::unscheduleAllForTarget(const Node* target)
{
    if (target->timerCount() == 0) {
        return;
    }
    for (Timer& timer : m_Timers) {
        if (timer.target == target) {
            kill(timer);
        }
    }
    if (!m_Updating) {
        compact();
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const
{
    return find(target, key) != nullptr;
}

std::size_t Scheduler::timerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_Timers.begin(), m_Timers.end(), [](const Timer& t) { return !t.dead; }));
}

void Scheduler::clear()
{
    for (Timer& timer : m_Timers) {
        kill(timer);
    }
    if (!m_Updating) {
        compact(); // inside update() the pass still walks the list; it compacts at its end
    }
}

void Scheduler::compact()
{
    if (!m_NeedsCompact) {
        return;
    }
    m_NeedsCompact = false;
    // Indexed, and each callback moved out before it goes: its last release may
    // schedule or kill timers (growing both lists).
    for (std::size_t i = 0; i < m_Killed.size(); ++i) {
        std::function<void(float)> gone = std::move(m_Timers[m_Killed[i]].callback);
        m_Timers[m_Killed[i]].callback = nullptr;
    }
    m_Killed.clear();
    if (m_DeadTimers >= kDeadTimersKept || m_DeadTimers * 2 > m_Timers.size()) {
        std::erase_if(m_Timers, [](const Timer& t) { return t.dead; });
        m_DeadTimers = 0;
    }
}

void Scheduler::fire(std::size_t index, float argument)
{
    // The callback may add timers (reallocating m_Timers), remove this one or
    // reschedule it: it is moved out for the call (no copy, no allocation), the timer is
    // looked up again by index afterwards, and the callback goes back only if nothing
    // took its place.
    Timer& timer = m_Timers[index];
    Node* target = timer.target;
    ++timer.fired;
    if (timer.count != kRepeatForever && timer.fired >= timer.count) {
        kill(timer);
    }
    std::function<void(float)> callback = std::move(timer.callback);
    timer.callback = nullptr;
    {
        RefPtr<Node> keep(target); // the callback may remove its own node
        callback(argument);
    }
    Timer& after = m_Timers[index];
    if (!after.callback && !after.dead) {
        after.callback = std::move(callback);
    }
}

void Scheduler::beginFrame()
{
    for (Timer& timer : m_Timers) {
        timer.fresh = false;
    }
    m_FrameUnderWay = true;
}

void Scheduler::update(double dt)
{
    if (!m_FrameUnderWay) {
        beginFrame();
    }
    m_Updating = true;
    const std::size_t count = m_Timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_Timers[i].dead || m_Timers[i].fresh || !m_Timers[i].target->isActive()) {
            continue;
        }
        m_Timers[i].elapsed += dt;
        if (m_Timers[i].useDelay) {
            if (m_Timers[i].elapsed < m_Timers[i].delay) {
                continue;
            }
            m_Timers[i].elapsed -= m_Timers[i].delay;
            m_Timers[i].useDelay = false;
            fire(i, static_cast<float>(m_Timers[i].interval <= 0.0 ? dt : m_Timers[i].interval));
            if (m_Timers[i].interval <= 0.0) {
                m_Timers[i].elapsed = 0.0; // the delay's fire is this frame's one
                continue;
            }
        }
        if (m_Timers[i].interval <= 0.0) {
            // An every-frame timer fires once per frame with the frame's time.
            if (!m_Timers[i].dead) {
                m_Timers[i].elapsed = 0.0;
                fire(i, static_cast<float>(dt));
            }
            continue;
        }
        while (!m_Timers[i].dead && !m_Timers[i].fresh && m_Timers[i].elapsed >= m_Timers[i].interval &&
               m_Timers[i].target->isActive()) {
            m_Timers[i].elapsed -= m_Timers[i].interval;
            fire(i, static_cast<float>(m_Timers[i].interval));
        }
    }
    m_Updating = false;
    m_FrameUnderWay = false;
    compact();
}

} // namespace zen
