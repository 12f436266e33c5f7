#include "desktop/GameWindow.h"

#include "desktop/GameRun.h"
#include "desktop/HostOverlay.h"
#include "desktop/WindowGeometry.h"
#include "engine/director/Director.h"

#include <algorithm>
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
// A window manager takes a moment to carry out a size change; a difference between
// SDL's size and the real one that lasts longer than this is not one in progress.
constexpr Uint64 kSizeSettleMs = 300;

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

namespace {

Failure NoWindow(const std::string& reason, const char* advice = "")
{
    return Failure{"cannot open a window (" + reason + ")" + advice};
}

constexpr const char* kRunHeadless = "; without a display, run with --headless";

} // namespace

Result<> GameWindow::initVideo()
{
    // A click that focuses the window is also the finger going down.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Leave the desktop's compositor alone; this is a game in a window, not a kiosk.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return NoWindow(SDL_GetError(), kRunHeadless);
    m_VideoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsStandInDriver(driver) && !UserChoseVideoDriver()) {
        Failure failure =
            NoWindow(std::string("no display: SDL fell back to its '") + driver + "' driver", kRunHeadless);
        close(); // the driver's name goes with the video
        return failure;
    }
    return {};
}

Result<> GameWindow::open(const std::string& title, int width, int height, bool fullscreen)
{
    const WindowRendererKind* kind = FindWindowRenderer(m_RendererName);
    if (!kind)
        return NoWindow("this build has no renderer '" + m_RendererName + "'");
    std::unique_ptr<WindowRenderer> renderer = kind->make();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | renderer->windowFlags();
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_Window)
        return NoWindow(SDL_GetError());
    if (Result<> opened = renderer->open(m_Window); !opened)
        return NoWindow(opened.failure().message);
    m_Vsync = renderer->hasVsync();
    m_Renderer = std::move(renderer);
    return {};
}

bool GameWindow::outputSize(int& width, int& height) const
{
    return m_Renderer && m_Renderer->outputSize(width, height);
}

void GameWindow::close()
{
    m_Overlay = HostOverlay{}; // its textures go before the renderer that drew them
    m_Renderer.reset(); // before its window
    m_Game = nullptr;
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
    m_Game = &game;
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
    if (!outputSize(pixelsWide, pixelsHigh) || windowWidth <= 0 || windowHeight <= 0)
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
    correctSdlSize();
    int pixelsWide = 0;
    int pixelsHigh = 0;
    if (!outputSize(pixelsWide, pixelsHigh))
        return;
    if (pixelsWide != m_ToldWidth || pixelsHigh != m_ToldHeight)
        tellViewSize(game);
}

void GameWindow::correctSdlSize()
{
    int realWidth = 0, realHeight = 0, sdlWidth = 0, sdlHeight = 0;
    if (!RealWindowSize(m_Window, realWidth, realHeight))
        return;
    SDL_GetWindowSize(m_Window, &sdlWidth, &sdlHeight);
    if (realWidth == sdlWidth && realHeight == sdlHeight) {
        m_SizeMismatchSince = 0;
        return;
    }
    const Uint64 now = SDL_GetTicks64();
    if (m_SizeMismatchSince == 0)
        m_SizeMismatchSince = now;
    if (now - m_SizeMismatchSince < kSizeSettleMs)
        return;
    m_SizeMismatchSince = 0;
    const bool full = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) {
        SDL_SetWindowSize(m_Window, realWidth, realHeight);
        return;
    }
    // Nobody carried the full-screen request out (no window manager): SDL takes the
    // window for full screen all the same. Undo it and cover the display by hand.
    // SDL already places a full-screen window at the display's corner: where the window
    // was comes from before the request.
    SDL_Rect windowed = m_BeforeFullscreen;
    if (windowed.w <= 0 || windowed.h <= 0)
        windowed = {0, 0, realWidth, realHeight};
    SDL_SetWindowFullscreen(m_Window, 0);
    coverDisplay(windowed);
}

void GameWindow::coverDisplay(const SDL_Rect& windowed)
{
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_Window)), &display) != 0)
        return;
    m_Windowed = windowed;
    m_CoveringDisplay = true;
    SDL_SetWindowPosition(m_Window, display.x, display.y);
    SDL_SetWindowSize(m_Window, display.w, display.h);
}

void GameWindow::uncoverDisplay()
{
    m_CoveringDisplay = false;
    SDL_SetWindowSize(m_Window, m_Windowed.w, m_Windowed.h);
    SDL_SetWindowPosition(m_Window, m_Windowed.x, m_Windowed.y);
}

void GameWindow::toggleFullscreen()
{
    if (m_CoveringDisplay) {
        uncoverDisplay();
        return;
    }
    const bool full = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) {
        m_BeforeFullscreen = {0, 0, 0, 0};
        SDL_GetWindowPosition(m_Window, &m_BeforeFullscreen.x, &m_BeforeFullscreen.y);
        if (!RealWindowSize(m_Window, m_BeforeFullscreen.w, m_BeforeFullscreen.h))
            m_BeforeFullscreen.w = m_BeforeFullscreen.h = 0;
    }
    SDL_SetWindowFullscreen(m_Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::drawFrame()
{
    // The pending scene change is left to the next step, as headless: drawing one
    // more frame of the old scene keeps the windowed and headless runs in step.
    int width = 0;
    int height = 0;
    const bool sized = outputSize(width, height);
    const std::vector<HostNotice> notices = m_Game && m_Game->host() ? m_Game->host()->overlay() : std::vector<HostNotice>{};
    if (!m_Renderer)
        return;
    if (sized)
        m_Renderer->fitOutput(width, height);
    m_Overlay.drawScene(m_Renderer->renderer(), notices, width, height);
    m_Renderer->present();
}

} // namespace desktop
