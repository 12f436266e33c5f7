// The boards and menus play brings in, installed into play's table of factories
// (play/PlayBoards.h). The application does it at start-up; a program or test that
// runs play without the application may call it too.
#pragma once

struct PlayBoardFactories;

// The factories of the game's own boards and mode choice.
PlayBoardFactories GamePlayBoardFactories();
// Installs them (again, harmlessly, if they already are).
void InstallGamePlayBoards();
