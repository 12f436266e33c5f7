// The result board's arithmetic as pure functions: the three rank percentages and the
// level that follows the one just played. The board calls exactly these, so tables of
// cases can test them without a scene.
#pragma once

// Levels above this number are bonus stages; bonus stage n follows level (n - 1000) x 5.
inline constexpr int kBonusStageBase = 1000;

inline bool IsBonusStageLevel(int level) { return level > kBonusStageBase; }

// Rank shown for reaching level L (the level board's bonus result, the mode 2 final
// results and the mode 2 revive offer).
int LevelRankPercent(int level);
// Rank shown on the mode 1 final results for a total T.
int FinalScoreRankPercent(int total);
// Rank shown by the mode 1 revive offer: the same shape over twice the scores.
int OfferScoreRankPercent(int total);

// The level played after level n: a bonus stage after every fifth level, and after a
// bonus stage the level following the one that led to it.
int NextLevelNumber(int level);
