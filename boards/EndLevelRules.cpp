// Rank percentages and the next level number. All divisions truncate toward zero.
#include "boards/EndLevelRules.h"

// Maps levels and totals to rank percentages, and a level to its successor, through ordered tests
// in which each branch sees only what the earlier ones let through.
int LevelRankPercent(const int level)
{
    if (level > 50)
        return 99;
    if (level > 40)
        return 98;
    if (level > 30)
        return 93 + (level - 30) / 2;
    if (level > 20)
        return level + 63;
    if (level == 1)
        return 0;
    return level * 100 / 24;
}

int FinalScoreRankPercent(const int total)
{
    if (total > 20000)
        return 98;
    if (total > 16000)
        return 96;
    return total / 180;
}

int OfferScoreRankPercent(const int total)
{
    if (total > 40000)
        return 98;
    if (total > 32000)
        return 96;
    return total / 360;
}

int NextLevelNumber(const int level)
{
    // Tested first because 1005 also divides by 5. Level 10 leads to 1002, and 1002 to 11.
    if (IsBonusStage(level))
        return (level - kBonusStageBase) * 5 + 1;
    if (level % 5 == 0)
        return level / 5 + kBonusStageBase;
    return level + 1;
}
