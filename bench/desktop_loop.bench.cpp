// The desktop front end's costs: a full game-loop frame (events, step, draw, present)
// on a busy play-like screen against a bare SDL2 loop that draws the same textured
// quads, in one run and as a ratio; start-up to the first presented frame; and the
// peak memory of the real binary running a windowed session.
//
// Runs on the display in DISPLAY (an Xvfb is fine), else on SDL's off-screen video
// driver; vertical sync is off so that frames are timed, not waited for. Sound goes to
// SDL's dummy device unless SDL_AUDIODRIVER says otherwise.
#include "bench/SpawnQuietly.h"
#include "desktop/GameRun.h"
#include "desktop/GameWindow.h"
#include "desktop/Launcher.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The busy screen: what a level at its height shows.
constexpr int kFruits = 48;
constexpr int kKnives = 6;
constexpr int kParticles = 200;
constexpr int kGlyphs = 40;
constexpr int kBars = 2;
constexpr int kQuads = 1 + kFruits + kKnives + kParticles + kGlyphs + kBars;

void PrepareEnvironment()
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
}

std::string TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zestora-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

std::vector<std::uint8_t> Pixels(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const bool edge = (i / 4) % 7 == 0; // some variation, so nothing is a flat fill
        rgba[i] = edge ? 255 : r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = (i / 4) % 11 == 0 ? 0 : 255;
    }
    return rgba;
}

// The textures both loops draw: sizes as the play screen's art has them.
struct Art {
    struct Image {
        int width, height;
        std::vector<std::uint8_t> rgba;
    };
    Image background{800, 480, Pixels(800, 480, 40, 90, 60)};
    Image fruits{512, 512, Pixels(512, 512, 200, 60, 40)}; // an atlas of 64 x 64 frames
    Image knife{96, 16, Pixels(96, 16, 180, 180, 190)};
    Image particle{8, 8, Pixels(8, 8, 250, 220, 80)};
    Image font{256, 256, Pixels(256, 256, 255, 255, 255)}; // 16 x 16 glyphs
};

// Where each quad is at a time t: the same motion in both loops.
struct Motion {
    float x, y, angle;
};

Motion FruitAt(int i, float t)
{
    return {80.0f + float(i % 12) * 60.0f + 30.0f * std::sin(t + float(i)), 120.0f + float(i / 12) * 80.0f,
            std::fmod(t * 180.0f + float(i) * 7.0f, 360.0f)};
}
Motion KnifeAt(int i, float t)
{
    return {100.0f + float(i) * 110.0f, 60.0f + 20.0f * float(i % 3), std::fmod(t * 720.0f, 360.0f)};
}
Motion ParticleAt(int i, float t)
{
    const float phase = std::fmod(t + float(i) * 0.01f, 1.0f);
    return {400.0f + float(i % 20) * 12.0f * phase, 240.0f + float(i / 20) * 10.0f * phase, 0.0f};
}

// --- The game's loop -------------------------------------------------------------------

zen::Texture2D* Texture(const char* name, const Art::Image& image)
{
    return zen::Texture2D::create(name, image.width, image.height, image.rgba);
}

void BuildBusyScene(const Art& art)
{
    zen::Scene* scene = zen::Scene::create();
    zen::Director::instance().replaceScene(scene);
    zen::Director::instance().applyPendingScene();

    zen::Sprite* background = zen::Sprite::create();
    background->setTexture(Texture("bg", art.background));
    background->setPosition(400, 240);
    scene->addChild(background);

    zen::Texture2D* fruits = Texture("fruits", art.fruits);
    for (int i = 0; i < kFruits; ++i) {
        zen::Sprite* fruit = zen::Sprite::create();
        fruit->setTexture(fruits, zen::Rect(float(i % 8) * 64, float(i / 8 % 8) * 64, 64, 64));
        const Motion at = FruitAt(i, 0);
        fruit->setPosition(at.x, at.y);
        fruit->runAction(zen::RepeatForever::create(zen::RotateBy::create(2.0f, 360)));
        fruit->runAction(zen::RepeatForever::create(
            zen::Sequence::create({zen::MoveBy::create(1.5f, {30, 40}), zen::MoveBy::create(1.5f, {-30, -40})})));
        scene->addChild(fruit, 1);
    }
    zen::Texture2D* knife = Texture("knife", art.knife);
    for (int i = 0; i < kKnives; ++i) {
        zen::Sprite* sprite = zen::Sprite::create();
        sprite->setTexture(knife);
        const Motion at = KnifeAt(i, 0);
        sprite->setPosition(at.x, at.y);
        sprite->runAction(zen::RepeatForever::create(zen::RotateBy::create(0.5f, 360)));
        sprite->runAction(zen::RepeatForever::create(
            zen::Sequence::create({zen::MoveBy::create(0.8f, {200, 300}), zen::MoveBy::create(0.8f, {-200, -300})})));
        scene->addChild(sprite, 2);
    }
    zen::Texture2D* particle = Texture("particle", art.particle);
    for (int i = 0; i < kParticles; ++i) {
        zen::Sprite* sprite = zen::Sprite::create();
        sprite->setTexture(particle);
        const Motion at = ParticleAt(i, 0);
        sprite->setPosition(at.x, at.y);
        sprite->runAction(zen::RepeatForever::create(zen::Sequence::create(
            {zen::Spawn::create(
                 {zen::MoveBy::create(1.0f, {float(i % 20) * 12, float(i / 20) * 10}), zen::FadeOut::create(1.0f)}),
             zen::Spawn::create({zen::MoveBy::create(0.0f, {-float(i % 20) * 12, -float(i / 20) * 10}),
                                 zen::FadeIn::create(0.0f)})})));
        scene->addChild(sprite, 3);
    }
    zen::Texture2D* font = Texture("font", art.font);
    for (int i = 0; i < kGlyphs; ++i) {
        zen::Sprite* glyph = zen::Sprite::create();
        glyph->setTexture(font, zen::Rect(float(i % 16) * 16, float(i / 16) * 16, 16, 16));
        glyph->setPosition(20.0f + float(i % 20) * 18.0f, 460.0f - float(i / 20) * 20.0f);
        scene->addChild(glyph, 4);
    }
    for (int i = 0; i < kBars; ++i) {
        zen::LayerColor* bar = zen::LayerColor::create({0, 0, 0, 128}, 800, 40);
        bar->setPosition(0, i == 0 ? 0.0f : 440.0f);
        scene->addChild(bar, 5);
    }
}

struct DesktopLoop {
    desktop::GameWindow window;
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<desktop::GameRun> run;
    std::string data;
    bool ok = false;

    explicit DesktopLoop(const Art& art)
    {
        PrepareEnvironment();
        if (!window.initVideo())
            return;
        data = TempFolder();
        desktop::Options options;
        options.dataDir = data;
        desktop::RunHooks hooks;
        hooks.afterLaunch = [&art] { BuildBusyScene(art); };
        run = std::make_unique<desktop::GameRun>(options, hooks, out, err);
        if (!run->prepare(true) || !window.open("Zestora", 800, 480, false))
            return;
        run->deliverLive({0, desktop::InputType::View, 800, 480});
        ok = true;
    }
    ~DesktopLoop()
    {
        if (run)
            run->finish();
        run.reset();
        window.close();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    // The window draws with SDL's renderer, the default.
    zen::SdlRenderer& sdlRenderer() { return dynamic_cast<zen::SdlRenderer&>(*window.renderer()); }

    void frame()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) { }
        run->deliverDue();
        run->step();
        window.drawFrame();
    }
};

// --- The bare SDL2 loop ----------------------------------------------------------------

struct BareLoop {
    SDL_Renderer* renderer;
    SDL_Texture* background;
    SDL_Texture* fruits;
    SDL_Texture* knife;
    SDL_Texture* particle;
    SDL_Texture* font;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    float time = 0.0f;

    static SDL_Texture* Upload(SDL_Renderer* renderer, const Art::Image& image)
    {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear); // as the game's renderer draws
        return texture;
    }

    BareLoop(SDL_Renderer* target, const Art& art)
        : renderer(target)
        , background(Upload(target, art.background))
        , fruits(Upload(target, art.fruits))
        , knife(Upload(target, art.knife))
        , particle(Upload(target, art.particle))
        , font(Upload(target, art.font))
    {
    }
    ~BareLoop()
    {
        for (SDL_Texture* texture : {background, fruits, knife, particle, font})
            SDL_DestroyTexture(texture);
    }

    // A rotated w x h rectangle centred on (x, y) in design points (y up), with a source
    // rectangle in normalised texture coordinates.
    void quad(Motion at, float w, float h, SDL_FRect uv, SDL_Color colour)
    {
        const float c = std::cos(at.angle * 3.14159265f / 180.0f);
        const float s = std::sin(at.angle * 3.14159265f / 180.0f);
        const int first = int(vertices.size());
        for (int i = 0; i < 4; ++i) {
            const float lx = ((i & 1) ? 0.5f : -0.5f) * w;
            const float ly = ((i & 2) ? 0.5f : -0.5f) * h;
            const float x = at.x + lx * c + ly * s;
            const float y = at.y - lx * s + ly * c;
            vertices.push_back(
                {{x, 480.0f - y}, colour, {uv.x + ((i & 1) ? uv.w : 0.0f), uv.y + ((i & 2) ? 0.0f : uv.h)}});
        }
        for (int index : {0, 1, 2, 2, 1, 3})
            indices.push_back(first + index);
    }

    void flush(SDL_Texture* texture)
    {
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        vertices.clear();
        indices.clear();
    }

    void frame()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) { }
        time += 1.0f / 60.0f;
        const SDL_Color white{255, 255, 255, 255};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        quad({400, 240, 0}, 800, 480, {0, 0, 1, 1}, white);
        flush(background);
        for (int i = 0; i < kFruits; ++i)
            quad(FruitAt(i, time), 64, 64, {float(i % 8) / 8, float(i / 8 % 8) / 8, 0.125f, 0.125f}, white);
        flush(fruits);
        for (int i = 0; i < kKnives; ++i)
            quad(KnifeAt(i, time), 96, 16, {0, 0, 1, 1}, white);
        flush(knife);
        for (int i = 0; i < kParticles; ++i)
            quad(ParticleAt(i, time), 8, 8, {0, 0, 1, 1}, {255, 255, 255, Uint8(255 - i % 255)});
        flush(particle);
        for (int i = 0; i < kGlyphs; ++i)
            quad({20.0f + float(i % 20) * 18.0f, 460.0f - float(i / 20) * 20.0f, 0}, 16, 16,
                 {float(i % 16) / 16, float(i / 16) / 16, 0.0625f, 0.0625f}, white);
        flush(font);
        quad({400, 20, 0}, 800, 40, {0, 0, 0, 0}, {0, 0, 0, 128});
        quad({400, 460, 0}, 800, 40, {0, 0, 0, 0}, {0, 0, 0, 128});
        flush(nullptr);
        SDL_RenderPresent(renderer);
    }
};

double PeakMegabytes(const rusage& usage)
{
    return double(usage.ru_maxrss) / 1024.0;
}

// --- Benchmarks ------------------------------------------------------------------------

void BM_GameLoopFrame(benchmark::State& state)
{
    Art art;
    DesktopLoop loop(art);
    if (!loop.ok) {
        state.SkipWithError("no window could be opened");
        return;
    }
    for (auto _ : state)
        loop.frame();
    state.counters["quads"] = double(loop.sdlRenderer().frameQuadCount());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["process_peak_MB"] = PeakMegabytes(usage);
}
BENCHMARK(BM_GameLoopFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareSdlFrame(benchmark::State& state)
{
    Art art;
    DesktopLoop loop(art); // the same window and renderer, unused by the game here
    if (!loop.ok) {
        state.SkipWithError("no window could be opened");
        return;
    }
    BareLoop bare(loop.sdlRenderer().sdl(), art);
    for (auto _ : state)
        bare.frame();
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Both loops in turn on one window, so that the machine's mood weighs on both alike.
void BM_GameOverBareRatio(benchmark::State& state)
{
    Art art;
    DesktopLoop loop(art);
    if (!loop.ok) {
        state.SkipWithError("no window could be opened");
        return;
    }
    BareLoop bare(loop.sdlRenderer().sdl(), art);
    constexpr int kFramesEach = 10;
    double game = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kFramesEach; ++i)
            loop.frame();
        const auto middle = Clock::now();
        for (int i = 0; i < kFramesEach; ++i)
            bare.frame();
        const auto end = Clock::now();
        game += std::chrono::duration<double>(middle - start).count();
        plain += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count() / kFramesEach);
    }
    const double frames = double(state.iterations()) * kFramesEach;
    state.counters["game_ms"] = game / frames * 1000.0;
    state.counters["bare_ms"] = plain / frames * 1000.0;
    state.counters["ratio"] = plain > 0.0 ? game / plain : 0.0;
}
BENCHMARK(BM_GameOverBareRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// From nothing to the first picture on the screen: SDL's video, the run (folders,
// settings, sound, host, the application's launch), the window, one frame presented.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    PrepareEnvironment();
    const std::string data = TempFolder();
    for (auto _ : state) {
        desktop::Options options;
        options.dataDir = data;
        double seconds = -1.0;
        const auto start = Clock::now();
        desktop::RunHooks hooks;
        hooks.afterFirstPresent = [&] {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        };
        std::ostringstream out;
        std::ostringstream err;
        if (desktop::RunGame(options, hooks, out, err) != 0 || seconds < 0.0) {
            state.SkipWithError(("the game did not start: " + err.str()).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The high-water mark of a running process's memory, from /proc (0 once it is gone).
// Read from /proc rather than taken from wait4: a child started by posix_spawn shares
// its parent's memory until it runs the binary, and the kernel keeps that larger
// mark in the figure wait4 reports.
double HighWaterMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0.0;
}

// The real binary in a window for three simulated seconds: its peak resident memory.
void BM_PeakMemoryWindowedRun(benchmark::State& state)
{
    PrepareEnvironment();
    const std::string data = TempFolder();
    double peak = 0.0;
    for (auto _ : state) {
        const pid_t pid = bench::SpawnQuietly({ZESTORA_BINARY, "--seconds", "3", "--data-dir", data});
        const bool started = pid >= 0;
        int status = 0;
        while (started && waitpid(pid, &status, WNOHANG) == 0) {
            // Sampled while it runs: once it has exited there is no memory to read.
            peak = std::max(peak, HighWaterMegabytes(pid));
            SDL_Delay(10);
        }
        if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the zestora binary did not run");
            break;
        }
    }
    state.counters["peak_MB"] = peak;
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_PeakMemoryWindowedRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
