// Starting the app straight in a play scene: `zestora --play --mode M [--level L]
// [--lives N]`, for practice, tests and scripts.
//
// Call after the app has launched (the global state and the catalogue are loaded).
// It sets the mode, and in mode 2 the level (1 to 999 a generated level; 1001 and
// above a bonus stage), with the total score of a fresh game and its lives (three,
// or fewer to try what a game that has lost some offers), and returns the play scene
// to run. Null when the mode is not 1 or 2, the level is below 1 or the lives are
// not 1 to 3.
#pragma once

namespace zen {
class Scene;
}

zen::Scene* CreatePlayStartScene(int mode, int level = 1, int lives = 3);
