// A headless start-up's CPU time beside an empty C++ program's, measured in the same
// run: zestora --headless --seconds 0 (the dynamic linker, the launch, the content it
// reads, the summary line) and bench/empty_program.cpp, each a fresh process, spawned
// in turn so that the machine's load weighs on both alike. The CPU time is the child's
// own (user and system, from wait4), so the spawning itself is left out of both.
//
// Counters: game_ms and empty_ms (medians), ratio (game / empty).
#include "bench/SpawnQuietly.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// The child's CPU seconds, or a negative value when it could not run or failed.
double ChildCpuSeconds(std::vector<std::string> args)
{
    const pid_t pid = bench::SpawnQuietly(std::move(args));
    if (pid < 0)
        return -1.0;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_HeadlessStartupBesideEmptyProgram(benchmark::State& state)
{
    char folder[] = "/tmp/zestora-headless-startup-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("cannot make a data folder");
        return;
    }
    const std::vector<std::string> game{ZESTORA_BINARY, "--headless", "--seconds", "0", "--data-dir", folder};
    const std::vector<std::string> empty{ZESTORA_EMPTY_PROGRAM};
    ChildCpuSeconds(game); // the first run writes the settings and warms the file cache
    std::vector<double> gameSeconds;
    std::vector<double> emptySeconds;
    for (auto _ : state) {
        const double g = ChildCpuSeconds(game);
        const double e = ChildCpuSeconds(empty);
        if (g < 0.0 || e < 0.0) {
            state.SkipWithError("a child failed");
            break;
        }
        gameSeconds.push_back(g);
        emptySeconds.push_back(e);
        state.SetIterationTime(g);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (gameSeconds.empty())
        return;
    const double gameMedian = Median(gameSeconds);
    const double emptyMedian = Median(emptySeconds);
    state.counters["game_ms"] = gameMedian * 1000.0;
    state.counters["empty_ms"] = emptyMedian * 1000.0;
    // A child's CPU time is counted in whole clock ticks on some kernels: the medians of
    // many runs still place both on the same scale.
    state.counters["ratio"] = emptyMedian > 0.0 ? gameMedian / emptyMedian : 0.0;
}
BENCHMARK(BM_HeadlessStartupBesideEmptyProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(101);

} // namespace
