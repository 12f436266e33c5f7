// The game in an SDL2 window: resizable, the picture stretched over it (exact fit), F11
// for full screen, vertical sync where the driver has it. The loop reads the window's
// events, runs the whole fixed frames that the wall clock says are due (a few at most
// after a stall), then draws once and presents.
//
// It draws through the SdlRenderer, or with useGles2() through the engine's OpenGL ES 2
// renderer on an ES 2 context SDL makes for the window (the phone's drawing code).
// Depends on SDL2, the SdlRenderer, the Gles2Renderer and the run (GameRun) it drives.
#pragma once

#include "desktop/EventTranslator.h"
#include "desktop/FrameClock.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace zen {
class Gles2Renderer;
class Renderer;
} // namespace zen

namespace desktop {

class GameRun;
class SdlRenderer;
struct RunHooks;

class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Starts SDL's video; false with the reason when there is no display.
    bool initVideo(std::string& error);
    // Draw with the OpenGL ES 2 renderer instead of SDL's (before open).
    void useGles2(bool on) { m_UseGles2 = on; }
    // Opens the window titled `title`; false with the reason when it cannot.
    bool open(const std::string& title, int width, int height, bool fullscreen, std::string& error);
    // Runs until the run is done or the window is closed.
    void run(GameRun& game, const RunHooks& hooks);
    void close();

    // Draws the running scene and presents it (the loop's drawing, for benchmarks).
    void drawFrame();

    SDL_Window* sdlWindow() const { return m_Window; }
    SdlRenderer* renderer() const { return m_Renderer.get(); } // null with useGles2
    zen::Gles2Renderer* gles2Renderer() const { return m_Gles2; }
    bool hasVsync() const { return m_Vsync; }

private:
    bool openRenderer(std::string& error);
    bool openGles2(std::string& error);
    // The drawable's size in pixels, whichever renderer draws it.
    bool outputSize(int& width, int& height) const;
    void handleEvents(GameRun& game);
    void tellViewSize(GameRun& game);
    // Tells the view again whenever the drawable's size is not the one it was told:
    // a size change does not always come with an event (leaving full screen under an
    // X server without a window manager, say), so the loop looks every time.
    void followDrawable(GameRun& game);
    void toggleFullscreen();

    SDL_Window* m_Window = nullptr;
    std::unique_ptr<SdlRenderer> m_Renderer;
    // Held as the interface, so that a build without GLES2 links none of it.
    std::unique_ptr<zen::Renderer> m_GlesRenderer;
    zen::Gles2Renderer* m_Gles2 = nullptr; // the same, for its own operations
    void* m_GlContext = nullptr; // SDL_GLContext
    bool m_UseGles2 = false;
    EventTranslator m_Translator;
    int m_ToldWidth = 0; // the drawable size the view was last given
    int m_ToldHeight = 0;
    bool m_Vsync = false;
    bool m_VideoStarted = false;
    bool m_Quit = false;
};

} // namespace desktop
