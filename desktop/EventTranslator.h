// SDL events to the game's input: the left mouse button is the finger (one touch at a
// time), Escape and Backspace are the Back key, a window that loses focus or is
// minimised sends the game to the background and back when both are undone.
//
// Mouse positions come in window points; the game's view is the drawable in pixels,
// which is larger on a high-density screen, hence the scale. Frame numbers are left to
// the caller, who knows how far the game has run. Depends on SDL2's event types only.
#pragma once

#include "desktop/Session.h"

#include <SDL.h>

#include <vector>

namespace desktop {

// What the window itself must do for an event.
struct WindowAction {
    bool quit = false;
    bool toggleFullscreen = false;
    bool resized = false; // read the drawable size again and tell the game
};

class EventTranslator {
public:
    // Drawable pixels per window point, each way.
    void setScale(float x, float y);
    // Appends the game's input for one event (none, one, or a cancel before going to
    // the background) and says what the window must do.
    WindowAction translate(const SDL_Event& event, std::vector<InputEvent>& out);
    bool inBackground() const { return m_Background; }

private:
    InputEvent touch(InputType type, int x, int y) const;
    void translateMouse(const SDL_Event& event, std::vector<InputEvent>& out);
    void translateKey(const SDL_KeyboardEvent& key, WindowAction& action, std::vector<InputEvent>& out) const;
    void translateWindow(const SDL_WindowEvent& window, WindowAction& action);
    void updateBackground(std::vector<InputEvent>& out);

    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    bool m_Touching = false;
    bool m_Focused = true;
    bool m_Minimised = false;
    bool m_Background = false;
};

} // namespace desktop
