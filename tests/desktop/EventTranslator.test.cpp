// SDL events to the game's input: the mouse as one finger, the Back keys, the window
// going to the background and back. Built from hand-made SDL events; no display.
#include "desktop/EventTranslator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using desktop::InputEvent;
using desktop::InputType;

// Positions are in window points, before the translator scales them. SDL_Event is a union, so the
// member filled in has to be the one that belongs to the type.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The event says nothing of a held button, so the translator can tell a drag from a hover only by
// the button events it saw earlier.
SDL_Event Motion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// A repeat other than 0 marks the events SDL sends while a key is held down.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

SDL_Event Window(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// What the game should receive, with the position already in pixels: a click at (10, 20) is
// expected here as (20, 40). The frame is 0 in all expected input.
InputEvent Touch(InputType type, float x, float y)
{
    return {0, type, x, y};
}
InputEvent Plain(InputType type)
{
    return {0, type};
}
InputEvent KeyInput(InputType type, zen::KeyCode key)
{
    return {0, type, 0, 0, key};
}

// One row feeds its events in order to a single translator and lists all the input that should
// come out; an empty list means the events are swallowed.
struct TranslateCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<InputEvent> expected;
};

// GoogleTest finds this by the argument's type and names the row in a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const TranslateCase& row, std::ostream* out)
{
    *out << row.name;
}

class EventTranslation : public ::testing::TestWithParam<TranslateCase> { };

TEST_P(EventTranslation, GivesTheGameItsInput)
{
    // One translator serves the whole row, because a finger that is down or a window that is away
    // must be remembered from one event to the next.
    desktop::EventTranslator translator;
    translator.setScale(2.0f, 2.0f); // a high-density screen: twice the pixels per point
    std::vector<InputEvent> input;
    for (const SDL_Event& event : GetParam().events)
        translator.translate(event, input);
    // Whole lists are compared, so an extra, missing or misplaced input fails as much as a wrong
    // position.
    EXPECT_EQ(input, GetParam().expected);
}

// In OneTouchAtATime the second press is dropped and the first release, at (2, 2), ends the touch
// at (4, 4), so the second release has nothing to lift. In FocusLostWhileTouching the touch is
// cancelled rather than released, and the real release comes while the game is away and gives
// nothing. NoInputWhileAway has no finger down when the focus goes, so no cancel is sent before
// Background.
INSTANTIATE_TEST_SUITE_P(
    Events, EventTranslation,
    ::testing::Values(
        TranslateCase{"LeftButtonIsTheFinger",
                      {Motion(1, 1), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), Motion(15, 25),
                       Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 16, 26), Motion(30, 30)},
                      {Touch(InputType::TouchDown, 20, 40), Touch(InputType::TouchMove, 30, 50),
                       Touch(InputType::TouchUp, 32, 52)}},
        TranslateCase{"OtherButtonsAreNot",
                      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20), Motion(15, 25),
                       Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 15, 25)},
                      {}},
        TranslateCase{
            "OneTouchAtATime",
            {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5),
             Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 2), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 3)},
            {Touch(InputType::TouchDown, 2, 2), Touch(InputType::TouchUp, 4, 4)}},
        TranslateCase{"EscapeAndBackspaceAreBack",
                      {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_ESCAPE, 1), Key(SDL_KEYUP, SDLK_ESCAPE),
                       Key(SDL_KEYDOWN, SDLK_BACKSPACE), Key(SDL_KEYUP, SDLK_BACKSPACE), Key(SDL_KEYUP, SDLK_q)},
                      {KeyInput(InputType::KeyDown, zen::KeyCode::Back), KeyInput(InputType::KeyUp, zen::KeyCode::Back),
                       KeyInput(InputType::KeyDown, zen::KeyCode::Back),
                       KeyInput(InputType::KeyUp, zen::KeyCode::Back)}},
        TranslateCase{"F11IsTheWindowsNotTheGames", {Key(SDL_KEYDOWN, SDLK_F11), Key(SDL_KEYUP, SDLK_F11)}, {}},
        // The finger is lifted for the game before it goes away.
        TranslateCase{"FocusLostWhileTouching",
                      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                       Motion(3, 3), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 3),
                       Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
                      {Touch(InputType::TouchDown, 2, 2), Plain(InputType::TouchCancel), Plain(InputType::Background),
                       Plain(InputType::Foreground)}},
        // Minimising loses the focus too: the game goes away once, and comes back only
        // when the window is both restored and focused.
        TranslateCase{"MinimisedAndRestored",
                      {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                       Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
                      {Plain(InputType::Background), Plain(InputType::Foreground)}},
        TranslateCase{"NoInputWhileAway",
                      {Window(SDL_WINDOWEVENT_FOCUS_LOST), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1),
                       Key(SDL_KEYUP, SDLK_ESCAPE)},
                      {Plain(InputType::Background)}}),
    [](const auto& row) { return std::string(row.param.name); });

// The other half of translate is its return value, which carries what the window itself must do.
// All five calls share one list, and it must still be empty at the end: none of these events may
// reach the game as input.
TEST(EventTranslator, TellsTheWindowWhatToDo)
{
    desktop::EventTranslator translator;
    std::vector<InputEvent> input;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(translator.translate(quit, input).quit);
    EXPECT_TRUE(translator.translate(Window(SDL_WINDOWEVENT_CLOSE), input).quit);
    EXPECT_TRUE(translator.translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED), input).resized);
    EXPECT_TRUE(translator.translate(Key(SDL_KEYDOWN, SDLK_F11), input).toggleFullscreen);
    // A held F11 must switch once; acting on repeats would flip the window back and forth.
    EXPECT_FALSE(translator.translate(Key(SDL_KEYDOWN, SDLK_F11, 1), input).toggleFullscreen);
    EXPECT_TRUE(input.empty());
}

} // namespace
