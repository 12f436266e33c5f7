// The result board's arithmetic as pure functions: the three rank percentages and the
// level that follows the one just played. The board calls exactly these, so tables of
// cases can test them without a scene.
#pragma once

#include "play/PlayRules.h"

// Bonus stages are numbered from this base: bonus stage n follows level (n - 1000) x 5.
// Which levels are bonus stages is IsBonusStage's to say, the same for play and board.
inline constexpr int kBonusStageBase = 1000;

// Rank shown for reaching level L (the level board's bonus result, the mode 2 final
// results and the mode 2 revive offer).
int LevelRankPercent(int level);
// Rank shown on the mode 1 final results for a total T.
int FinalScoreRankPercent(int total);
// Rank shown by the mode 1 revive offer: the same shape over twice the scores.
int OfferScoreRankPercent(int total);

// The level played after level n: a bonus stage after every fifth level, and after a
// bonus stage the level following the one that led to it (after stage 1000, the last
// bonus behind level 999, the levels begin again at 1).
int NextLevelNumber(int level);
