// zestora: the game on the desktop (see desktop/Launcher.h; --help lists the options).
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "desktop/Launcher.h"

int main(int argc, char** argv)
{
    SDL_SetMainReady();
    return desktop::DesktopMain(argc, argv);
}
