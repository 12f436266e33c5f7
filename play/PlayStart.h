// Starting the app straight in a play scene: `zestora --play --mode M [--level L]`,
// for practice, tests and scripts.
//
// Call after the app has launched (the global state and the catalogue are loaded).
// It sets the mode, and in mode 2 the level (1 to 999 a generated level; 1000 and
// above a bonus stage, see IsBonusStage), with the lives and total score of the state
// given (a fresh game's by default), and returns the play scene to run. Null when the
// mode is not 1 or 2 or the level is below 1.
#pragma once

namespace zen {
class Scene;
}

// Where a run starts, as a player arriving there would have it.
struct PlayStartState {
    int lives = 3; // mode 2
    int totalScore = 0; // mode 2: carried from the levels before
    int score = 0; // mode 1: the score so far
};

zen::Scene* CreatePlayStartScene(int mode, int level = 1, const PlayStartState& state = {});
