// The kinds a run and a level are made of, named. Their values are the numbers the
// settings store, the logs and the level table keep, so a kind converts to and from
// its number as it stands.
#pragma once

// The game mode: one long scored game driven by the clock's script, or numbered levels.
enum GameMode : int {
    kModeScoreGame = 1,
    kModeLevels = 2,
};

// What a level asks for: clear the screen of ordinary fruit, cut a number of one kind,
// or knock a number of bombs away with fire knives.
enum TargetType : int {
    kTargetClearScreen = 0,
    kTargetCutFruit = 1,
    kTargetDeflectBombs = 2,
};

// What a level is limited by: a knife budget or a time budget.
enum LimitType : int {
    kLimitKnives = 0,
    kLimitTime = 1,
};
