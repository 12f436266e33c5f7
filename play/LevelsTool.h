// The designer's level table: `zestora levels --seed S --from A --to B`.
//
// Seeds rand() once with S, then generates levels A to B in turn with the very
// generator the play layer uses, and writes one JSON object per level and line with
// the keys level, target_type, pattern, limit_type, knives, time, need_cut_type and
// need_cut_total, in that order. Levels follow one another's draws as they would in
// a process that plays them in a row without other draws between.
#pragma once

#include "play/LevelParams.h"

#include <ostream>
#include <string>

// One level as its JSON line (without the line end).
std::string LevelParamsJson(const LevelParams& params);

// Writes the table; nothing when from > to. Returns the process exit status (0).
int RunLevelsTool(unsigned seed, int from, int to, std::ostream& out);
