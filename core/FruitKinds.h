// The fruit kinds with rules of their own, by the number the catalogue gives each
// (FruitData::Num). Production chooses them, the flight tick cuts them, the target
// board and the bot read them: each number is written once here.
#pragma once

enum FruitKind : int {
    // 1..13 are the ordinary fruits: points in mode 1, a level's target in mode 2.
    kKindOrdinaryBelow = 100,
    kKindGiant = 14, // the bonus stage's big fruit, cut many times
    kKindNet = 101, // holds the field still
    kKindSmoke = 102, // clouds the field; 106..108 are more of them
    kKindFire = 103, // sets the knives on fire
    kKindBomb = 105,
    kKindSmoke2 = 106,
    kKindSmoke3 = 107,
    kKindSmoke4 = 108,
};

constexpr bool IsOrdinaryKind(const int kind)
{
    return kind < kKindOrdinaryBelow;
}

// Every kind from the second smoke fruit up sounds like smoke when cut.
constexpr bool IsSmokeKind(const int kind)
{
    return kind == kKindSmoke || kind >= kKindSmoke2;
}
