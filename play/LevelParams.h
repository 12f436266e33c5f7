// The parameters of a level-mode level, generated from its number with GameRand().
//
// One generator serves the play layer (LoadParamsOfGame publishes its result) and
// the designer's `zestora levels` tool, so the tool shows exactly what play gets.
// The order of the GameRand() draws is part of the generator: a given seed must give the
// same sequence of levels, so that recorded sessions replay and the designer's
// tables stay true.
#pragma once

#include "core/GameKinds.h"

struct LevelParams {
    int level = 0;
    TargetType targetType = TargetType::ClearScreen;
    int pattern = 0; // flight pattern 0..5
    LimitType limitType = LimitType::Knives;
    int knives = 0;
    int time = 0; // seconds
    int needCutType = 0; // 1..13, or 105 (the bomb)
    int needCutTotal = 0;
};

// Draws what the level needs from GameRand(), always in the same order.
LevelParams GenerateLevelParams(int level);

// The level wobble W of a GameRand() value r, in -2..2: 5 x r in 32-bit two's complement
// (wrapping on overflow: the wrapped product is what gives the wobble its spread, and
// every level's counts depend on it), then its signed remainder by 3.
// DrawLevelWobble() is LevelWobbleOf(GameRand()).
int LevelWobbleOf(int r);
int DrawLevelWobble();
