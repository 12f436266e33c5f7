// The parameters of a level-mode level, generated from its number with rand().
//
// One generator serves the play layer (LoadParamsOfGame publishes its result) and
// the designer's `zestora levels` tool, so the tool shows exactly what play gets.
// The order of the rand() draws is part of the rule: a given seed gives a given
// sequence of levels.
#pragma once

struct LevelParams {
    int level = 0;
    int targetType = 0;   // 0 clear the screen, 1 cut fruits of a kind, 2 deflect bombs
    int pattern = 0;      // flight pattern 0..5
    int limitType = 0;    // 0 knife budget, 1 time budget
    int knives = 0;
    int time = 0;         // seconds
    int needCutType = 0;  // 1..13, or 105 (the bomb)
    int needCutTotal = 0;
};

// Draws what the level needs from rand(), in the rule's order.
LevelParams GenerateLevelParams(int level);

// The level wobble W of a rand() value r, in -2..2: 5 x r in 32-bit two's complement
// (wrapping on overflow, as the original arithmetic did), then its signed remainder
// by 3. DrawLevelWobble() is LevelWobbleOf(rand()).
int LevelWobbleOf(int r);
int DrawLevelWobble();
