// The game's own math against the C library's, per call: sin, cos, atan and pow on
// floats over the arguments the game gives them (angles of a few turns, slopes, an
// ease's fraction and rate), tan on the throw's doubles. What replacing the C library
// costs a frame follows from these and the counts of calls (bench_particles draws
// one rotation per particle).
#include "engine/math/SameMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> Spread(float from, float to, int count)
{
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        values[static_cast<std::size_t>(i)] = from + (to - from) * static_cast<float>(i) / static_cast<float>(count);
    return values;
}

template <typename F>
void RunFloat(benchmark::State& state, const std::vector<float>& args, F f)
{
    float sum = 0.0f;
    for (auto _ : state) {
        for (const float x : args)
            sum += f(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(args.size()));
}

const std::vector<float>& Angles()
{
    static const std::vector<float> v = Spread(-12.0f, 12.0f, 4096);
    return v;
}

const std::vector<float>& Slopes()
{
    static const std::vector<float> v = Spread(-40.0f, 40.0f, 4096);
    return v;
}

const std::vector<float>& Fractions()
{
    static const std::vector<float> v = Spread(0.0f, 1.0f, 4096);
    return v;
}

void BM_SinOurs(benchmark::State& s) { RunFloat(s, Angles(), [](float x) { return zen::math::sin(x); }); }
void BM_SinCLibrary(benchmark::State& s) { RunFloat(s, Angles(), [](float x) { return std::sin(x); }); }
void BM_CosOurs(benchmark::State& s) { RunFloat(s, Angles(), [](float x) { return zen::math::cos(x); }); }
void BM_CosCLibrary(benchmark::State& s) { RunFloat(s, Angles(), [](float x) { return std::cos(x); }); }
void BM_AtanOurs(benchmark::State& s) { RunFloat(s, Slopes(), [](float x) { return zen::math::atan(x); }); }
void BM_AtanCLibrary(benchmark::State& s) { RunFloat(s, Slopes(), [](float x) { return std::atan(x); }); }
void BM_PowOurs(benchmark::State& s) { RunFloat(s, Fractions(), [](float x) { return zen::math::pow(x, 2.5f); }); }
void BM_PowCLibrary(benchmark::State& s) { RunFloat(s, Fractions(), [](float x) { return std::pow(x, 2.5f); }); }

void RunTan(benchmark::State& state, double (*f)(double))
{
    double sum = 0.0;
    for (auto _ : state) {
        for (int angle = 0; angle < 360; ++angle)
            sum += f((360 - angle) * 3.141592 / 180);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 360);
}
void BM_TanOurs(benchmark::State& s) { RunTan(s, [](double x) { return zen::math::tan(x); }); }
void BM_TanCLibrary(benchmark::State& s) { RunTan(s, [](double x) { return std::tan(x); }); }

BENCHMARK(BM_SinOurs);
BENCHMARK(BM_SinCLibrary);
BENCHMARK(BM_CosOurs);
BENCHMARK(BM_CosCLibrary);
BENCHMARK(BM_AtanOurs);
BENCHMARK(BM_AtanCLibrary);
BENCHMARK(BM_PowOurs);
BENCHMARK(BM_PowCLibrary);
BENCHMARK(BM_TanOurs);
BENCHMARK(BM_TanCLibrary);

} // namespace
