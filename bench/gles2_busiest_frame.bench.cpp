// The OpenGL ES 2 path's cost per frame for the busiest play frame, on Mesa through an
// EGL pbuffer. Each iteration draws the same frame: the engine's side (visiting the
// tree, batching, filling the vertex buffer, the GL calls) is the iteration's time;
// the rasterizer's own time (glFinish: Mesa drawing the pixels, on its threads) is
// the counter raster_ms, kept apart because a phone's GPU does that part.
#include "desktop/egl/EglContext.h"
#include "engine/render/gles2/Gles2Renderer.h"
#include "tests/support/BusiestPlay.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void BM_Gles2BusiestFrame(benchmark::State& state)
{
    std::string error;
    auto context = desktop::EglContext::create(800, 480, error);
    if (!context) {
        state.SkipWithError(("no EGL display: " + error).c_str());
        return;
    }
    zen::test::BusiestPlay play;
    play.stepFrames(90);
    zen::Gles2Renderer renderer;
    renderer.setViewport(800, 480);
    zen::Director::instance().drawScene(renderer); // uploads the textures once
    glFinish();
    double raster = 0.0;
    for (auto _ : state) {
        zen::Director::instance().drawScene(renderer);
        state.PauseTiming();
        const auto start = Clock::now();
        glFinish();
        raster += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["raster_ms"] = benchmark::Counter(raster / double(state.iterations()));
    state.counters["quads"] = double(renderer.frameQuadCount());
    state.counters["draw_calls"] = double(renderer.frameDrawCalls());
}
BENCHMARK(BM_Gles2BusiestFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
