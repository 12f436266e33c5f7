#include "engine/director/Scheduler.h"

#include <algorithm>

namespace zen {

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key)
{
    for (Timer& timer : m_Timers) {
        if (!timer.dead && timer.target == target && timer.key == key) {
            return &timer;
        }
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const
{
    return const_cast<Scheduler*>(this)->find(target, key);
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

void Scheduler::schedule(Node* target, std::function<void(float)> callback, float interval,
                         const std::string& key, TimerOptions options)
{
    if (Timer* existing = find(target, key)) {
        // Rescheduling keeps the time already counted and changes only the rhythm.
        existing->interval = interval;
        existing->count = options.count;
        existing->callback = std::move(callback);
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
    timer.fresh = m_Updating;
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
    m_NeedsCompact = true;
}

void Scheduler::unschedule(Node* target, const std::string& key)
{
    if (Timer* timer = find(target, key)) {
        kill(*timer);
        if (!m_Updating) {
            compact();
        }
    }
}

void Scheduler::unscheduleAllForTarget(Node* target)
{
    if (target->timerCountForScheduler() == 0) {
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
    compact();
}

void Scheduler::compact()
{
    if (!m_NeedsCompact) {
        return;
    }
    std::erase_if(m_Timers, [](const Timer& t) { return t.dead; });
    m_NeedsCompact = false;
}

void Scheduler::fire(std::size_t index)
{
    // The callback may add timers (reallocating m_Timers) or remove this one; copy what
    // is needed and look the timer up again by index afterwards.
    Node* target = m_Timers[index].target;
    float interval = static_cast<float>(m_Timers[index].interval);
    std::function<void(float)> callback = m_Timers[index].callback;
    ++m_Timers[index].fired;
    if (m_Timers[index].count != kRepeatForever && m_Timers[index].fired >= m_Timers[index].count) {
        kill(m_Timers[index]);
    }
    target->retain();
    callback(interval);
    target->release();
}

void Scheduler::update(double dt)
{
    m_Updating = true;
    for (Timer& timer : m_Timers) {
        timer.fresh = false;
    }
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
            fire(i);
        }
        if (m_Timers[i].interval <= 0.0) {
            // An every-frame timer fires once per frame with the frame's time.
            if (!m_Timers[i].dead) {
                m_Timers[i].elapsed = 0.0;
                Node* target = m_Timers[i].target;
                std::function<void(float)> callback = m_Timers[i].callback;
                ++m_Timers[i].fired;
                if (m_Timers[i].count != kRepeatForever && m_Timers[i].fired >= m_Timers[i].count) {
                    kill(m_Timers[i]);
                }
                target->retain();
                callback(static_cast<float>(dt));
                target->release();
            }
            continue;
        }
        while (!m_Timers[i].dead && m_Timers[i].elapsed >= m_Timers[i].interval &&
               m_Timers[i].target->isActive()) {
            m_Timers[i].elapsed -= m_Timers[i].interval;
            fire(i);
        }
    }
    m_Updating = false;
    compact();
}

} // namespace zen
