/*
 * Finds a window's real size, asking the X server directly when the build and the window both use
 * X11, and SDL otherwise. False means there is no usable size, even if width and height were
 * written.
 */
#include "desktop/WindowGeometry.h"

#ifdef ZESTORA_HAVE_X11
#include <SDL_syswm.h>
#endif

namespace desktop {

bool RealWindowSize(SDL_Window* window, int& width, int& height)
{
#ifdef ZESTORA_HAVE_X11
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the call below.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
            return false;
        width = attributes.width;
        height = attributes.height;
        return width > 0 && height > 0;
    }
#endif
    SDL_GetWindowSize(window, &width, &height);
    return width > 0 && height > 0;
}

} // namespace desktop
