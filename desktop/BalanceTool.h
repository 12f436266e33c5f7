// `zestora balance`: how hard each level of the level mode is for the built-in player.
//
// Every level from A to B is played R times, each run from that level with three lives
// and a bot seed of its own, generated as the game generates it, up to the level's end.
// The runs spread over J processes; each run depends only on its level and its run
// number, so the figures do not depend on J.
#pragma once

#include "desktop/Options.h"

#include <ostream>

namespace desktop {

// One JSON line per level, then a table. Returns the exit status.
int RunBalanceTool(const BalanceCommand& command, std::ostream& out, std::ostream& err);

} // namespace desktop
