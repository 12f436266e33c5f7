#include "desktop/GameWindow.h"

#include "desktop/GameRun.h"
#include "desktop/SdlRenderer.h"
#include "engine/director/Director.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace desktop {

namespace {

// Frames run at most in one loop after a stall; the rest of the debt is dropped.
constexpr int kMaxCatchUpFrames = 4;
// Loops in a row that present at once although vertical sync was promised: the driver
// does not really wait (a virtual display, say), so the loop paces itself.
constexpr int kFakeVsyncLoops = 30;
constexpr double kInstantPresentSeconds = 0.002;
// How long the loop sleeps between looks while the game is in the background.
constexpr int kBackgroundWaitMs = 100;

// SDL falls back to these when it finds no display. A window on them is never seen,
// so unless the user chose one on purpose (SDL_VIDEODRIVER), there is no display.
bool IsStandInDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool UserChoseVideoDriver()
{
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    return chosen && *chosen;
}

double SecondsSince(Uint64 start)
{
    return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

} // namespace

GameWindow::GameWindow() = default;
GameWindow::~GameWindow()
{
    close();
}

bool GameWindow::initVideo(std::string& error)
{
    // A click that focuses the window is also the finger going down.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Leave the desktop's compositor alone; this is a game in a window, not a kiosk.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    m_VideoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsStandInDriver(driver) && !UserChoseVideoDriver()) {
        error = std::string("no display: SDL fell back to its '") + driver + "' driver";
        close();
        return false;
    }
    return true;
}

bool GameWindow::open(const std::string& title, int width, int height, bool fullscreen, std::string& error)
{
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_Window) {
        error = SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(m_Window, -1, 0);
    if (!renderer) {
        error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    m_Vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_Renderer = std::make_unique<SdlRenderer>(renderer, zen::Director::instance().getWinSize());
    return true;
}

void GameWindow::close()
{
    m_Renderer.reset();
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    if (m_VideoStarted)
        SDL_Quit();
    m_VideoStarted = false;
}

void GameWindow::run(GameRun& game, const RunHooks& hooks)
{
    if (!m_Window || !m_Renderer)
        return;
    FrameClock clock(game.frameSeconds(), kMaxCatchUpFrames);
    tellViewSize(game);
    bool presented = false;
    int instantPresents = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    m_Quit = false;
    while (!m_Quit) {
        if (hooks.eachLoop)
            hooks.eachLoop(game.frames(), m_Window);
        handleEvents(game);
        followDrawable(game);
        game.deliverDue();
        game.takeScreenshotIfDue();
        if (m_Quit || game.done())
            break;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / double(SDL_GetPerformanceFrequency());
        last = now;
        if (!game.canStep()) {
            // In the background no time passes for the game; keep the picture up and
            // wait for the window to come back.
            clock.reset();
            drawFrame();
            SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
            continue;
        }
        const int due = clock.advance(elapsed);
        for (int i = 0; i < due; ++i) {
            game.deliverDue();
            if (game.done() || !game.canStep())
                break;
            game.step();
        }

        const Uint64 drawStart = SDL_GetPerformanceCounter();
        drawFrame();
        if (!presented) {
            presented = true;
            game.decodeArtAhead();
            if (hooks.afterFirstPresent)
                hooks.afterFirstPresent();
        }
        if (m_Vsync) {
            instantPresents = SecondsSince(drawStart) < kInstantPresentSeconds ? instantPresents + 1 : 0;
            if (instantPresents >= kFakeVsyncLoops)
                m_Vsync = false;
        }
        if (!m_Vsync) {
            const double wait = clock.untilNextFrame() - SecondsSince(now);
            if (wait > 0.001)
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
}

void GameWindow::handleEvents(GameRun& game)
{
    SDL_Event event;
    std::vector<InputEvent> input;
    while (!m_Quit && SDL_PollEvent(&event)) {
        input.clear();
        const WindowAction action = m_Translator.translate(event, input);
        for (const InputEvent& one : input)
            game.deliverLive(one);
        if (action.toggleFullscreen)
            toggleFullscreen();
        if (action.resized)
            tellViewSize(game);
        if (action.quit)
            m_Quit = true;
    }
}

void GameWindow::tellViewSize(GameRun& game)
{
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GetWindowSize(m_Window, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(m_Renderer->sdl(), &pixelsWide, &pixelsHigh) != 0 || windowWidth <= 0 ||
        windowHeight <= 0)
        return;
    m_Translator.setScale(float(pixelsWide) / float(windowWidth), float(pixelsHigh) / float(windowHeight));
    m_ToldWidth = pixelsWide;
    m_ToldHeight = pixelsHigh;
    // Touches are read against the view's frame, so it follows the drawable. A replay
    // keeps the frame it recorded, which makes its touches land where they did.
    game.deliverLive({0, InputType::View, float(pixelsWide), float(pixelsHigh)});
}

void GameWindow::followDrawable(GameRun& game)
{
    int pixelsWide = 0;
    int pixelsHigh = 0;
    if (SDL_GetRendererOutputSize(m_Renderer->sdl(), &pixelsWide, &pixelsHigh) != 0)
        return;
    if (pixelsWide != m_ToldWidth || pixelsHigh != m_ToldHeight)
        tellViewSize(game);
}

void GameWindow::toggleFullscreen()
{
    const bool full = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::drawFrame()
{
    // The pending scene change is left to the next step, as headless: drawing one
    // more frame of the old scene keeps the windowed and headless runs in step.
    zen::Director::instance().drawScene(*m_Renderer);
    SDL_RenderPresent(m_Renderer->sdl());
}

} // namespace desktop
