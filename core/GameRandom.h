// GameRand: the one draw of the game's random numbers.
//
// Every random choice of play, the level generator and the boards draws here, one
// value per call, in the order the game makes them: recorded sessions replay because
// that order and the number of draws never change. The values come from the C
// library's rand() (which the game never seeds) unless a test has put in a source of
// its own, so a test can give a rule the very draws it needs.
#pragma once

#include <functional>

// A value in [0, RAND_MAX], as rand() gives.
int GameRand();

// Draws come from `source` while it is set; an empty function goes back to rand().
// For tests only: nothing of the game sets it.
void SetGameRandSource(std::function<int()> source);
