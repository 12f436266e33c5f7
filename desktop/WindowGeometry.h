// The size the windowing system has really given a window. SDL keeps its own idea of
// it, which can be wrong: under an X server without a window manager nobody carries
// out a full-screen request, yet SDL takes the window for full screen (and the size of
// the display) until it is told otherwise. On X11 the server is asked; elsewhere SDL's
// own size is the best there is.
// Depends on SDL2 and, where it is built with it, Xlib (kept to WindowGeometry.cpp: its
// macros clash with everything).
#pragma once

#include <SDL.h>

namespace desktop {

// False when the size cannot be read.
bool RealWindowSize(SDL_Window* window, int& width, int& height);

} // namespace desktop
