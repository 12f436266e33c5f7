// Tests and benchmarks build play without always launching the application, which is
// what installs the boards play brings in; they install the game's own before any of
// them runs, so that every board a level opens is there as in the game.
#include "app/PlayBoards.h"

namespace {

[[maybe_unused]] const bool g_BoardsInstalled = (InstallGamePlayBoards(), true);

} // namespace
