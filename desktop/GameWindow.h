// The game in an SDL2 window: resizable, the picture stretched over it (exact fit), F11
// for full screen, vertical sync where the driver has it. The loop reads the window's
// events, runs the whole fixed frames that the wall clock says are due (a few at most
// after a stall), then draws once and presents.
//
// It draws through any renderer of desktop/render/Renderers.h (SDL's by default), by
// that renderer's window side (desktop/render/WindowRenderer.h).
// Depends on SDL2, the window renderers and the run (GameRun) it drives.
#pragma once

#include "desktop/EventTranslator.h"
#include "desktop/FrameClock.h"
#include "desktop/HostOverlay.h"
#include "desktop/Result.h"
#include "desktop/render/Renderers.h"
#include "desktop/render/WindowRenderer.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace desktop {

class GameRun;
struct RunHooks;

class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Starts SDL's video; fails, saying why and that --headless needs no display, when
    // there is none.
    Result<> initVideo();
    // The renderer of desktop/render/Renderers.h to draw with (before open).
    void useRenderer(std::string name) { m_RendererName = std::move(name); }
    // Opens the window titled `title`; fails with the reason when it cannot.
    Result<> open(const std::string& title, int width, int height, bool fullscreen);
    // Runs until the run is done or the window is closed.
    void run(GameRun& game, const RunHooks& hooks);
    void close();

    // Draws the running scene, and over it what the run's host shows, and presents it
    // (the loop's drawing, for benchmarks).
    void drawFrame();

    SDL_Window* sdlWindow() const { return m_Window; }
    // What draws the frames, once open.
    zen::Renderer* renderer() const { return m_Renderer ? &m_Renderer->renderer() : nullptr; }
    bool hasVsync() const { return m_Vsync; }

private:
    // The drawable's size in pixels, whichever renderer draws it.
    bool outputSize(int& width, int& height) const;
    void handleEvents(GameRun& game);
    void tellViewSize(GameRun& game);
    // Tells the view again whenever the drawable's size is not the one it was told:
    // a size change does not always come with an event (leaving full screen under an
    // X server without a window manager, say), so the loop looks every time.
    void followDrawable(GameRun& game);
    void toggleFullscreen();
    // Puts SDL's idea of the window's size right when the windowing system has given
    // it another (see WindowGeometry.h), once the difference has lasted.
    void correctSdlSize();
    // Full screen by hand, where no window manager carries SDL's request out: the
    // window moved over the whole display, and back to where it was.
    void coverDisplay(const SDL_Rect& windowed);
    void uncoverDisplay();

    SDL_Window* m_Window = nullptr;
    std::string m_RendererName{DefaultRenderer().name};
    std::unique_ptr<WindowRenderer> m_Renderer; // open on m_Window
    HostOverlay m_Overlay;
    const GameRun* m_Game = nullptr; // the run whose host's screens are drawn
    EventTranslator m_Translator;
    int m_ToldWidth = 0; // the drawable size the view was last given
    int m_ToldHeight = 0;
    Uint64 m_SizeMismatchSince = 0; // SDL_GetTicks64 when SDL's size and the real one parted; 0: agree
    bool m_CoveringDisplay = false;
    SDL_Rect m_Windowed{}; // where the window was before it covered the display
    SDL_Rect m_BeforeFullscreen{}; // where the window was when full screen was last asked for
    bool m_Vsync = false;
    bool m_VideoStarted = false;
    bool m_Quit = false;
};

} // namespace desktop
