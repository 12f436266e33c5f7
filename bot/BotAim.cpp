#include "bot/BotAim.h"

namespace bot {

namespace {

// The meeting time converges in a few rounds: a knife is many times faster than a fruit.
constexpr int kInterceptRounds = 6;
// Steps of the path check: a tenth of a flight tick's travel at full speed.
constexpr float kPathStepSeconds = 0.001f;
constexpr float kLongestFlightSeconds = 2.0f;

zen::Vec2 Unit(zen::Vec2 v)
{
    const float length = v.length();
    return length > 0.0f ? v * (1.0f / length) : zen::Vec2{1.0f, 0.0f};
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
    for (float t = 0.0f; t < kLongestFlightSeconds; t += kPathStepSeconds) {
        const zen::Vec2 blade = start + direction * (knife.speed * t);
        if (!field.contains(blade))
            return false;
        if (blade.distance(other.at(knife.windUp + t)) < other.reach)
            return true;
    }
    return false;
}

zen::Vec2 FingerFor(zen::Vec2 launcher, zen::Vec2 aim, float pull)
{
    return launcher + Unit(aim - launcher) * pull;
}

} // namespace bot
