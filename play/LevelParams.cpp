// Level parameters: the generator and the play layer's LoadParamsOfGame.
#include "play/LevelParams.h"

#include "core/GameKinds.h"
#include "core/GameRandom.h"
#include "core/GameGlobalMgr.h"
#include "play/PlayingGameLayer.h"

#include <cstdint>
#include <cstdlib>

// Builds a level's goal, limits and flight pattern from its number and GameRand(), then hands them
// to the play layer's state and to GameGlobalMgr. Target type and limit type are drawn first
// because they choose how the rest is filled in; the cut kind comes last. The draws share one
// random stream, so adding, dropping or moving one changes what later levels get.
bool g_LevelParamsLoaded = false;

namespace {

// Levels 1, 2, 3, 11 and 12 are fixed and draw nothing; other levels below 15 draw once, and later
// ones draw again only when the first roll misses.
TargetType DrawTargetType(int level)
{
    if (level == 1 || level == 3)
        return TargetType::CutFruit;
    if (level == 2 || level == 11)
        return TargetType::ClearScreen;
    if (level == 12)
        return TargetType::DeflectBombs;
    if (level < 15)
        return TargetTypeOf(GameRand() % 2);
    const int m = level > 30 ? 5 : 4;
    if (GameRand() % m == 0)
        return TargetType::DeflectBombs;
    return (GameRand() % 2 == 1) ? TargetType::CutFruit : TargetType::DeflectBombs;
}

int BaseCount(int level)
{
    if (level < 5)
        return 18;
    if (level < 15)
        return 25;
    if (level < 20)
        return 30;
    if (level < 30)
        return 40;
    return 50;
}

// Knives of a knife-budget level with a fruit target.
int KnifeBudget(int level, int pattern, int count)
{
    if (pattern == 5 && level <= 1)
        return (count + 2) / 3 + 4;
    if (pattern == 1 || pattern == 2)
        return count - 3;
    if (pattern == 5)
        return (count + 2) / 3;
    return level < 18 ? count : (4 * count) / 5;
}

void ClearScreenLevel(LevelParams& p)
{
    if (p.limitType == LimitType::Time) {
        p.knives = 12;
        p.time = 24 + DrawLevelWobble();
    } else {
        const int k = GameRand() % 3 + 7;
        p.knives = k;
        p.time = 4 * k;
    }
    if (p.level >= 11)
        p.time += 20;
    p.needCutTotal = 1;
    p.pattern = GameRand() % 3;
}

void FruitTargetLevel(LevelParams& p)
{
    const int level = p.level;
    if (level == 3)
        p.pattern = GameRand() % 3 + 3;
    else if (level == 1)
        p.pattern = GameRand() % 3;
    else
        p.pattern = GameRand() % 6;
    // Replaced after the draw, so the stream is unaffected, and before the count, which pattern 5
    // would double.
    if (p.pattern == 5 && p.targetType == TargetType::DeflectBombs)
        p.pattern = 0;

    int count = BaseCount(level) + DrawLevelWobble();
    if (p.pattern == 5)
        count *= 2;

    if (p.limitType == LimitType::Time) {
        p.time = count + count / 2;
        // Cancels the doubling: a count of 25 gives 37 seconds, and doubled to 50 it gives 75 / 2
        // = 37 again.
        if (p.pattern == 5)
            p.time /= 2;
    } else {
        p.knives = KnifeBudget(level, p.pattern, count);
        p.time = 5 * p.knives;
    }

    // Must follow the limits, which are sized for the full count. At level 20 a count of 40
    // becomes 26 - 5 = 21.
    if (p.targetType == TargetType::DeflectBombs) {
        const int t = (2 * count) / 3;
        count = level > 14 ? t - 5 : t - 8;
    }
    p.needCutTotal = count;
}

// Time is not recomputed here, so added knives bring no seconds. Level 3 with pattern 5, a knife
// budget and 36 fruits goes from 12 knives to 29 and needs 72 cuts, still in 60 seconds.
void AdjustEarlyLevels(LevelParams& p)
{
    if (p.level >= 11 && p.targetType == TargetType::CutFruit)
        p.needCutTotal += 4;
    if (p.level == 3) {
        if (p.pattern == 5) {
            p.needCutTotal *= 2;
            p.knives = 2 * p.knives + 5;
        } else {
            p.needCutTotal += 5;
            p.knives += 5;
        }
    } else if (p.level <= 4) {
        p.knives += 5;
    }
}

} // namespace

int LevelWobbleOf(int r)
{
    // In uint32_t the product wraps without undefined behaviour; converting back to
    // int32_t is two's complement (C++20).
    const std::uint32_t product = 5u * static_cast<std::uint32_t>(r);
    // For r = 500000001 the product 2500000005 wraps to -1794967291, giving -1; unwrapped it would
    // give 0.
    return static_cast<std::int32_t>(product) % 3;
}

int DrawLevelWobble()
{
    return LevelWobbleOf(GameRand());
}

LevelParams GenerateLevelParams(int level)
{
    LevelParams p;
    p.level = level;
    p.knives = 10;
    p.targetType = DrawTargetType(level);
    p.limitType = LimitTypeOf(GameRand() % 2);
    if (p.targetType == TargetType::ClearScreen)
        ClearScreenLevel(p);
    else
        FruitTargetLevel(p);
    AdjustEarlyLevels(p);
    // A bomb target skips this draw, so such a level takes one value fewer from the stream.
    p.needCutType = p.targetType == TargetType::DeflectBombs ? kKindBomb : GameRand() % 13 + 1;
    return p;
}

void PlayingGameLayer::LoadParamsOfGame()
{
    g_LevelParamsLoaded = true;
    m_State.m_KnifeNum = 10;
    const LevelParams p = GenerateLevelParams(m_State.m_CurLevel);

    m_State.m_TargetType = p.targetType;
    m_State.m_PatternIndex = p.pattern;
    m_State.m_LimitType = p.limitType;
    m_State.m_TimeTotal = p.time;
    m_State.m_NeedCutType = p.needCutType;
    m_State.m_NeedCutTotal = p.needCutTotal;
    m_State.m_KnifeNum = p.knives;

    GameGlobalMgr* global = GameGlobalMgr::instance();
    global->SetLimitOfGame(p.limitType);
    // A timed level leaves the manager's knife total untouched, though m_KnifeNum is set either
    // way.
    if (p.limitType == LimitType::Time) {
        global->SetTimeTotal(p.time);
    } else {
        global->SetKnifeTotal(p.knives);
        global->SetTimeTotal(p.time);
    }
    global->SetTargetType(p.targetType);
    global->SetNeedCutType(p.needCutType);
    global->SetNeedCutTotal(p.needCutTotal);
}
