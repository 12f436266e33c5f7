// zestora: the game on the desktop (see desktop/Launcher.h; --help lists the options).
#include "desktop/Launcher.h"

int main(int argc, char** argv)
{
    return desktop::DesktopMain(argc, argv);
}
