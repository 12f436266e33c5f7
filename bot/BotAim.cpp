#include "bot/BotAim.h"

#include <algorithm>
#include <limits>

namespace bot {

namespace {

// The meeting time converges in a few rounds: a knife is many times faster than a fruit.
constexpr int kInterceptRounds = 6;
// The path check samples the knife's distance to the other mover every coarse step (a
// knife travels 20 points in one) and narrows in on each closest sample; the distance
// is smooth, so a closest point lies within a step on either side of a closest sample.
constexpr float kCoarseStepSeconds = 0.01f;
constexpr int kRefineRounds = 12;
constexpr float kLongestFlightSeconds = 2.0f;

zen::Vec2 Unit(zen::Vec2 v)
{
    const float length = v.length();
    return length > 0.0f ? v * (1.0f / length) : zen::Vec2{1.0f, 0.0f};
}

// Narrows in on the closest point within a coarse step either side of sample `step`.
template <typename Apart>
bool ClosestBelow(const Apart& apart, int step, float flight, float reach)
{
    float low = std::max(0.0f, float(step - 1) * kCoarseStepSeconds);
    float high = std::min(flight, float(step + 1) * kCoarseStepSeconds);
    for (int round = 0; round < kRefineRounds; ++round) {
        const float third = (high - low) / 3.0f;
        if (apart(low + third) < apart(high - third))
            high -= third;
        else
            low += third;
    }
    return apart((low + high) * 0.5f) < reach;
}

// Seconds until a point leaving `from` at `velocity` crosses the field's edge.
float SecondsToLeave(zen::Vec2 from, zen::Vec2 velocity, const Field& field)
{
    const auto along = [](float at, float speed, float low, float high) {
        if (speed > 0.0f)
            return (high - at) / speed;
        if (speed < 0.0f)
            return (low - at) / speed;
        return std::numeric_limits<float>::infinity();
    };
    return std::min(along(from.x, velocity.x, field.left, field.right),
                    along(from.y, velocity.y, field.bottom, field.top));
}

} // namespace

std::optional<zen::Vec2> Intercept(const KnifeFlight& knife, const Mover& fruit, const Field& field)
{
    float flight = 0.0f;
    zen::Vec2 meet = fruit.at(knife.windUp);
    for (int round = 0; round < kInterceptRounds; ++round) {
        meet = fruit.at(knife.windUp + flight);
        const zen::Vec2 start = knife.start(Unit(meet - knife.launcher));
        flight = meet.distance(start) / knife.speed;
    }
    if (!field.contains(meet) || meet.x <= knife.launcher.x + knife.frontReach)
        return std::nullopt;
    return meet;
}

bool ThrowMeets(const KnifeFlight& knife, zen::Vec2 aim, const Mover& other, const Field& field)
{
    const zen::Vec2 direction = Unit(aim - knife.launcher);
    const zen::Vec2 start = knife.start(direction);
    if (!field.contains(start))
        return false;
    const zen::Vec2 blade = direction * knife.speed;
    const float flight = std::min(kLongestFlightSeconds, SecondsToLeave(start, blade, field));
    // From the blade to the other's centre, t seconds after the knife left: a
    // quadratic path, whose squared length is compared with no square root.
    const zen::Vec2 offset = other.at(knife.windUp) - start;
    const zen::Vec2 closing = other.velocity + other.acceleration * knife.windUp - blade;
    const zen::Vec2 bend = other.acceleration * 0.5f;
    const float reach = other.reach * other.reach;
    const auto apart = [&](float t) {
        const zen::Vec2 gap = offset + closing * t + bend * (t * t);
        return gap.x * gap.x + gap.y * gap.y;
    };
    const int steps = int(flight / kCoarseStepSeconds) + 1;
    float before = apart(0.0f);
    float now = before;
    for (int step = 0; step <= steps; ++step) {
        if (now < reach)
            return true;
        const float next = step < steps ? apart(std::min(flight, float(step + 1) * kCoarseStepSeconds)) : now;
        if (now <= before && now <= next && ClosestBelow(apart, step, flight, reach))
            return true;
        before = now;
        now = next;
    }
    return false;
}

zen::Vec2 FingerFor(zen::Vec2 launcher, zen::Vec2 aim, float pull)
{
    return launcher + Unit(aim - launcher) * pull;
}

} // namespace bot
