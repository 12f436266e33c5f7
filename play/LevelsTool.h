// The designer's level table: `zestora levels [--seed S] --from A --to B [--sequence]`.
//
// By default every row is the level as a fresh start at that level plays it: the
// generator seeded with S (1, as every process starts) and the level generated first,
// which is what `--play --mode 2 --level L` generates. With `sequence` the generator is
// seeded once and the levels follow one another's draws, as a run that drew nothing
// else between levels would meet them.
//
// A level's row has the keys level, target_type, pattern, limit_type, knives, time,
// need_cut_type and need_cut_total, in that order. A bonus stage (1000 and above)
// generates nothing: its row says bonus_stage, the fixed clock and giant fruit, and how
// many fire fruits open it. docs/levels.md says what every value means.
#pragma once

#include "play/LevelParams.h"

#include <ostream>
#include <string>

// One level as its JSON line (without the line end).
std::string LevelParamsJson(const LevelParams& params);

// A bonus stage's row (without the line end).
std::string BonusStageJson(int level);

// The row of `level` when it is the first thing the generator meets after srand(seed).
std::string FreshStartRow(unsigned seed, int level);

enum class LevelsOrder { FreshStart, Sequence };

// Writes the table; nothing when from > to. Returns the process exit status (0).
int RunLevelsTool(unsigned seed, int from, int to, std::ostream& out, LevelsOrder order = LevelsOrder::FreshStart);
