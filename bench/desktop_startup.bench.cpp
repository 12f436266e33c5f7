// A windowed start-up from the process's start to its first presented frame: the game
// (folders, settings, sound, host, launch, content, window, one frame) beside a bare
// SDL2 program that opens the same window and presents one cleared frame, as a ratio.
//
// Each run is a fresh process: this binary starts itself again with
// ZESTORA_STARTUP_CHILD set to "game" or "bare", and the child prints the monotonic
// clock at its first present. The two kinds alternate, so the machine's load weighs on
// both alike. Needs a display (an Xvfb is fine).
#include "desktop/GameRun.h"
#include "desktop/Launcher.h"
#include "desktop/Options.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int RunBare()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
        return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("%.6f\n", MonotonicSeconds());
    SDL_Quit();
    return 0;
}

int RunGameOnce()
{
    char folder[] = "/tmp/zestora-startup-XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    desktop::Options options;
    options.dataDir = folder;
    desktop::RunHooks hooks;
    double presented = -1.0;
    hooks.afterFirstPresent = [&presented] {
        presented = MonotonicSeconds();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    std::ostringstream out;
    std::ostringstream err;
    const int status = desktop::RunGame(options, hooks, out, err);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (status != 0 || presented < 0.0)
        return 1;
    std::printf("%.6f\n", presented);
    return 0;
}

// The child's part runs before the benchmark library sees the command line.
const int kChild = [] {
    const char* child = std::getenv("ZESTORA_STARTUP_CHILD");
    if (!child)
        return 0;
    const int status = std::strcmp(child, "game") == 0 ? RunGameOnce() : RunBare();
    std::fflush(stdout);
    std::_Exit(status);
}();

// Seconds from spawning a child of that kind to its first present; negative on failure.
double StartOnce(const char* kind)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1.0;
    std::string variable = std::string("ZESTORA_STARTUP_CHILD=") + kind;
    std::vector<char*> environment{variable.data()};
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "ZESTORA_STARTUP_CHILD=", 22) != 0)
            environment.push_back(*entry);
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = 0;
    const double start = MonotonicSeconds();
    const bool started = posix_spawn(&pid, self, &actions, nullptr, argv, environment.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    char text[64] = {};
    const ssize_t got = started ? ::read(pipeEnds[0], text, sizeof text - 1) : -1;
    ::close(pipeEnds[0]);
    int status = 0;
    if (started)
        ::waitpid(pid, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return std::strtod(text, nullptr) - start;
}

void BM_StartupGameBesideBareSdl(benchmark::State& state)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<double> game;
    std::vector<double> bare;
    for (auto _ : state) {
        const double g = StartOnce("game");
        const double b = StartOnce("bare");
        if (g < 0.0 || b < 0.0) {
            state.SkipWithError("a child could not open a window (is there a display?)");
            return;
        }
        game.push_back(g);
        bare.push_back(b);
        state.SetIterationTime(g);
    }
    const auto report = [&state](const char* name, std::vector<double> seconds) {
        std::sort(seconds.begin(), seconds.end());
        state.counters[std::string(name) + "_min_ms"] = seconds.front() * 1000.0;
        state.counters[std::string(name) + "_median_ms"] = seconds[seconds.size() / 2] * 1000.0;
        state.counters[std::string(name) + "_max_ms"] = seconds.back() * 1000.0;
    };
    report("game", game);
    report("bare", bare);
}
BENCHMARK(BM_StartupGameBesideBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace
