/*
 * Turns each SDL event into input appended to the caller's list, plus a WindowAction for the
 * window itself. Mouse, key and window events go to their own handlers, which share the touch and
 * background flags. A window event first updates the focus and minimised flags; updateBackground
 * then derives the background state from them and reports only changes. Between calls a touch is
 * never held while in the background, because entering it cancels the touch and new presses are
 * refused there.
 */
#include "desktop/EventTranslator.h"

namespace desktop {

namespace {

zen::KeyCode KeyOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return zen::KeyCode::Back;
    case SDLK_MENU: return zen::KeyCode::Menu;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return zen::KeyCode::Enter;
    case SDLK_SPACE: return zen::KeyCode::Space;
    case SDLK_LEFT: return zen::KeyCode::Left;
    case SDLK_RIGHT: return zen::KeyCode::Right;
    case SDLK_UP: return zen::KeyCode::Up;
    case SDLK_DOWN: return zen::KeyCode::Down;
    default: return zen::KeyCode::Unknown;
    }
}

} // namespace

void EventTranslator::setScale(float x, float y)
{
    // Both factors change together or not at all. A zero, as a window without area would give,
    // would send every touch to the view's edge, so the last good scale stays.
    if (x > 0.0f && y > 0.0f) {
        m_ScaleX = x;
        m_ScaleY = y;
    }
}

InputEvent EventTranslator::touch(InputType type, int x, int y) const
{
    InputEvent event;
    event.type = type;
    // With a scale of 2 each way, a click at window point (100, 50) becomes pixel (200, 100).
    event.x = float(x) * m_ScaleX;
    event.y = float(y) * m_ScaleY;
    return event;
}

WindowAction EventTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out)
{
    WindowAction action;
    switch (event.type) {
    case SDL_QUIT: action.quit = true; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP: translateMouse(event, out); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKey(event.key, action, out); break;
    case SDL_WINDOWEVENT:
        translateWindow(event.window, action);
        updateBackground(out);
        break;
    default: break;
    }
    return action;
}

// The left button is the one finger; other buttons, and presses while the game is
// away, touch nothing.
void EventTranslator::translateMouse(const SDL_Event& event, std::vector<InputEvent>& out)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !m_Touching && !m_Background) {
            m_Touching = true;
            out.push_back(touch(InputType::TouchDown, event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_Touching)
            out.push_back(touch(InputType::TouchMove, event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // After a cancel m_Touching is already false, so the late release is dropped and the game
        // never gets both a TouchCancel and a TouchUp for one touch.
        if (event.button.button == SDL_BUTTON_LEFT && m_Touching) {
            m_Touching = false;
            out.push_back(touch(InputType::TouchUp, event.button.x, event.button.y));
        }
        break;
    default: break;
    }
}

// F11 is the window's own; the game hears only the keys it knows, once per press.
void EventTranslator::translateKey(const SDL_KeyboardEvent& key, WindowAction& action,
                                   std::vector<InputEvent>& out) const
{
    const bool down = key.type == SDL_KEYDOWN;
    if (key.keysym.sym == SDLK_F11) {
        // Handled before the background test below, so F11 works there too; holding it down
        // toggles once, since repeats are ignored.
        action.toggleFullscreen = down && !key.repeat;
        return;
    }
    const zen::KeyCode code = KeyOf(key.keysym.sym);
    if (code == zen::KeyCode::Unknown || key.repeat || m_Background)
        return;
    InputEvent input;
    input.type = down ? InputType::KeyDown : InputType::KeyUp;
    input.key = code;
    out.push_back(input);
}

void EventTranslator::translateWindow(const SDL_WindowEvent& window, WindowAction& action)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: action.quit = true; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: action.resized = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: m_Focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: m_Focused = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: m_Minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: m_Minimised = false; break;
    default: break;
    }
}

void EventTranslator::updateBackground(std::vector<InputEvent>& out)
{
    // Losing focus and then being minimised sends one Background, not two. Restoring the window
    // clears only m_Minimised, so Foreground waits until the focus is back as well.
    const bool background = !m_Focused || m_Minimised;
    if (background == m_Background)
        return;
    m_Background = background;
    if (background && m_Touching) {
        // The finger cannot stay down while the game is away: its touch is cancelled.
        m_Touching = false;
        InputEvent cancel;
        cancel.type = InputType::TouchCancel;
        out.push_back(cancel);
    }
    InputEvent change;
    change.type = background ? InputType::Background : InputType::Foreground;
    out.push_back(change);
}

} // namespace desktop
