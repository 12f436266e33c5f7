// What looking inside a run costs: a busy headless run (the built-in player through
// the whole mode 1 game, 90 simulated seconds) without any of the views, with the host
// and sound logs, and with the logs and a scene dump. The run's CPU time is what to
// compare; the views should add under 5 %.
#include "core/GameGlobalMgr.h"
#include "desktop/GameRun.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

std::string TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zestora-bench-inspect-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// state.range(0): 0 nothing, 1 the two logs, 2 the logs and a scene dump.
void BM_BusyRun(benchmark::State& state)
{
    const std::string folder = TempFolder();
    desktop::Options options;
    options.headless = true;
    options.dataDir = folder + "/data";
    options.play = true;
    options.playMode = 1;
    options.bot = true;
    options.seconds = 90.0;
    if (state.range(0) >= 1) {
        options.hostLogFile = folder + "/host.jsonl";
        options.soundLogFile = folder + "/sound.jsonl";
    }
    if (state.range(0) >= 2) {
        options.dumpSceneFile = folder + "/scene.json";
        options.screenshotAt = 45.0;
    }
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        desktop::GameRun run(options, {}, out, err);
        if (!run.prepare(false)) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        run.runHeadless();
        run.finish();
        GameGlobalMgr::instance()->ResetToUnloadedState();
        std::filesystem::remove_all(options.dataDir);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BusyRun)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace
