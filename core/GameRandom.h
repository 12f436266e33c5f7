// GameRand: the one draw of the game's random numbers.
//
// Every random choice of play, the level generator and the boards draws here, one
// value per call, in the order the game makes them: recorded sessions replay because
// that order and the number of draws never change. The numbers are the game's own:
// the additive feedback generator that glibc's srand()/rand() run (31 words, taps 3 and
// 31, the lowest bit dropped), written here so that a seed gives the same levels on
// every device whatever its C library. The game itself never seeds it; a process starts
// as if seeded with 1, as a C program does. A test may put in a source of its own, so
// a rule can be given the very draws it needs.
#pragma once

#include <functional>

// The largest value GameRand() gives: 2^31 - 1, glibc's RAND_MAX (fixed here, not taken
// from <cstdlib>, whose RAND_MAX differs between C libraries).
inline constexpr int kGameRandMax = 2147483647;

// A value in [0, kGameRandMax].
int GameRand();

// Starts the sequence again from `seed`, as srand(seed) does (0 seeds as 1). For the
// tools that run the game from a seed (levels, balance, replays of a seeded run) and
// for tests.
void SeedGameRand(unsigned int seed);

// Draws come from `source` while it is set; an empty function goes back to the
// generator, which resumes where it was.
// For tests only: nothing of the game sets it.
void SetGameRandSource(std::function<int()> source);

// The generator itself, for code that wants a sequence of its own with the same numbers.
class GameRandom {
public:
    explicit GameRandom(unsigned int seed = 1) { seed_(seed); }

    void seed(unsigned int seed) { seed_(seed); }
    int next();

private:
    void seed_(unsigned int seed);

    static constexpr int kWords = 31;
    static constexpr int kSeparation = 3;
    unsigned int m_State[kWords] = {};
    int m_Front = kSeparation;
    int m_Rear = 0;
};
