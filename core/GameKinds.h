// The kinds a run and a level are made of, named. Their values are the numbers the
// settings store, the logs and the level table keep; a kind turns into its number
// only where it is stored, logged, parsed or printed (NumberOf, and the *Of functions
// for the way back, which keep any number as it stands, known or not).
#pragma once

// The game mode: one long scored game driven by the clock's script, or numbered levels.
// None is the mode before a run has chosen one.
enum class GameMode : int {
    None = 0,
    ScoreGame = 1,
    Levels = 2,
};

// What a level asks for: clear the screen of ordinary fruit, cut a number of one kind,
// or knock a number of bombs away with fire knives.
enum class TargetType : int {
    ClearScreen = 0,
    CutFruit = 1,
    DeflectBombs = 2,
};

// What a level is limited by: a knife budget or a time budget.
enum class LimitType : int {
    Knives = 0,
    Time = 1,
};

constexpr int NumberOf(const GameMode mode)
{
    return static_cast<int>(mode);
}
constexpr int NumberOf(const TargetType type)
{
    return static_cast<int>(type);
}
constexpr int NumberOf(const LimitType type)
{
    return static_cast<int>(type);
}

constexpr GameMode GameModeOf(const int number)
{
    return static_cast<GameMode>(number);
}
constexpr TargetType TargetTypeOf(const int number)
{
    return static_cast<TargetType>(number);
}
constexpr LimitType LimitTypeOf(const int number)
{
    return static_cast<LimitType>(number);
}
