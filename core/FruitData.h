// One fruit kind of the catalogue: its picture, size, score, kind number, the two
// half pictures and the juice effect.
//
// A fixed-size record copied by value (the play layer keeps a copy per fruit in
// flight), so it owns no memory: texts are zero-filled arrays of at most 31
// characters followed by zero bytes. Every record starts all zero.
#pragma once

#include <map>

struct FruitData {
    char Pic[32] = {};
    int Size = 0;
    int Score = 0;
    int Num = 0;
    char LeftCut[32] = {};
    char RightCut[32] = {};
    char JuicePlist[32] = {};
};

// The catalogue, keyed by the kind number (`Num`).
using FruitList = std::map<int, FruitData>;
