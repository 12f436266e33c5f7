// `zestora balance`: how hard each level of the level mode is for the built-in player.
//
// Every level from A to B is played R times, each run from that level with three lives
// up to the level's end. In a real run a level's parameters and its fruit depend on
// every GameRand() draw before it, so players meet many instances of one level: each run
// here seeds the game's generator with a seed of its own (the game itself never seeds
// it) and gives the bot a seed of its own. `--fixed` seeds every run with 1 instead,
// the one instance a fresh process meets. A run depends only on its level and its run
// number, so the figures do not depend on how many processes (J) share the work.
#pragma once

#include "desktop/Options.h"

#include <ostream>
#include <string>
#include <vector>

namespace desktop {

// What the runs of one level came to.
struct LevelFigures {
    int level = 0;
    int runs = 0;
    int won = 0;
    double winRate = 0.0;
    double winRateLow = 0.0; // the 95 % Wilson interval of the win rate
    double winRateHigh = 0.0;
    double meanSeconds = 0.0;
    double meanKnives = 0.0;
    int instances = 0; // distinct sets of the level's parameters the runs met
};

// The 95 % Wilson score interval of `won` wins in `runs` runs (runs > 0).
void WilsonInterval(int won, int runs, double& low, double& high);

// The seed the game's generator starts a run with.
unsigned BalanceRunSeed(const BalanceCommand& command, int level, int run);

// A level's JSON line, as the tool prints it (without the line end).
std::string LevelFiguresJson(const LevelFigures& figures);

// One JSON line per level, then a table; progress on `err` unless quiet. Returns the
// exit status.
int RunBalanceTool(const BalanceCommand& command, std::ostream& out, std::ostream& err);

} // namespace desktop
