// The arithmetic of play, as pure functions of their inputs (and of GameRand(), where a
// choice draws), so that tables of cases can test them without a scene. The play
// layer calls exactly these.
#pragma once

#include "core/GameKinds.h"
#include "engine/base/Geometry.h"

// --- Levels ----------------------------------------------------------------------------

// Levels 1 to 999 are generated from their number; every number from 1000 on is a
// bonus stage: the short timed stage with the giant fruit. 1000 is the stage a won
// level 999 leads to, a last bonus after the last generated level; 1001 to 1199 are
// the stages that follow every fifth level (level 5 leads to 1001). The play layer,
// the HUD and the boards all ask this one rule, so no part of the game can take a
// stage for a level (a level 1000 that was a level in one place and a bonus stage in
// another could be neither played nor ended).
constexpr int kLastGeneratedLevel = 999;
constexpr bool IsBonusStage(int level)
{
    return level > kLastGeneratedLevel;
}
// The first bonus stage; a stage's number counts from it.
constexpr int kFirstBonusStage = kLastGeneratedLevel + 1;
// The seconds a level's clock starts from: a bonus stage runs on its own short clock.
// Kept with a knife budget too: the clock then runs unseen and still ends the level.
constexpr int kBonusStageSeconds = 12;
constexpr int LevelClockSeconds(int level, int timeTotal)
{
    return IsBonusStage(level) ? kBonusStageSeconds : timeTotal;
}

// --- Fruit production ------------------------------------------------------------------

struct FruitKindInputs {
    GameMode gameMode = GameMode::None;
    int curLevel = 0;
    TargetType targetType = TargetType::ClearScreen;
    int needCutType = 0; // the level's target kind (mode 1: the last random one)
    int giftType = 0;
    int timeTicks = 0;
    int patternIndex = 0;
    int bombCount = 0;
    int bombLimit = 0;
};

struct FruitKindChoice {
    int kind = 0;
    int needCutType = 0; // mode 1 draws a new one for every ordinary fruit
    bool bombAdded = false; // counts toward the bomb limit, with the bomb sound
};

// One kind for one thrown fruit, drawing from GameRand() in a fixed order (a replay must
// draw the same kinds).
FruitKindChoice ChooseFruitKind(const FruitKindInputs& in);

// --- Throwing --------------------------------------------------------------------------

// 40 once a level-mode level has been set up in this process, else 50.
float PullCap();

struct KnifeThrow {
    int angle = 0; // whole degrees 0..359 the throw is quantised to
    float speedX = 0.0f; // never negative
    float speedY = 0.0f;
};

// The velocity of a knife aimed with the given rotation and pulled by `pull` of `cap`.
KnifeThrow ComputeKnifeThrow(float knifeRotation, float pull, float cap);

// --- Cutting ---------------------------------------------------------------------------

// The hit rule's reach: a knife reaches a fruit within the fruit's size plus a margin.
// The flight tick cuts by it and the bot aims by it.
constexpr int kFruitReachMargin = 14;
constexpr float FruitReach(int fruitSize)
{
    return float(fruitSize + kFruitReachMargin);
}

// Mode-1 points of a cut: the fruit's score times the knife's cuts so far, 10..60.
int CutPoints(int fruitScore, int hitCount);

// Where a bomb knocked away by a fire knife moving by (dx, dy) per tick ends: the
// screen edge along the knife's slope (down always goes to the right).
zen::Vec2 BombDeflectionEnd(zen::Vec2 pos, float dy, float dx, zen::Size win);
