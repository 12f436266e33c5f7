// The bot's path check: does a throw pass within reach of a bomb before it leaves the
// field. The check samples every 10 ms and narrows in on each closest point; beside it,
// the same question answered by stepping the knife a millisecond at a time with a
// square root a step, as a yardstick. Cases: a bomb on the path (found early), one
// beside it (the whole flight is looked at), one crossing late.
#include "bot/BotAim.h"

#include <benchmark/benchmark.h>

namespace {

using bot::Field;
using bot::KnifeFlight;
using bot::Mover;

const KnifeFlight kKnife{{100.0f, 240.0f}, 60.0f, 2000.0f, 2.0f / 60.0f};
const Field kField{40.0f, 20.0f, 780.0f, 470.0f};
const zen::Vec2 kAim{700.0f, 300.0f};
const Mover kBombs[] = {
    {{400, 260}, {}, {}, 44},
    {{400, 420}, {-40, 30}, {0, -200}, 44},
    {{700, 60}, {0, 500}, {0, -900}, 44},
};

bool SteppedMeets(const KnifeFlight& knife, zen::Vec2 aim, const Mover& other, const Field& field)
{
    const zen::Vec2 direction = (aim - knife.launcher) * (1.0f / (aim - knife.launcher).length());
    const zen::Vec2 start = knife.start(direction);
    for (float t = 0.0f; t < 2.0f; t += 0.001f) {
        const zen::Vec2 blade = start + direction * (knife.speed * t);
        if (!field.contains(blade))
            return false;
        if (blade.distance(other.at(knife.windUp + t)) < other.reach)
            return true;
    }
    return false;
}

void BM_ThrowMeets(benchmark::State& state)
{
    const Mover& bomb = kBombs[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(bot::ThrowMeets(kKnife, kAim, bomb, kField));
}
BENCHMARK(BM_ThrowMeets)->DenseRange(0, 2);

void BM_ThrowMeetsSteppedYardstick(benchmark::State& state)
{
    const Mover& bomb = kBombs[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(SteppedMeets(kKnife, kAim, bomb, kField));
}
BENCHMARK(BM_ThrowMeetsSteppedYardstick)->DenseRange(0, 2);

} // namespace
