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

// How a lost run was lost: the level ended as the clock ran out (a knife budget's
// hidden clock too), with the last knife thrown, or by a bomb.
enum class LossCause { None, TimeOut, KnivesOut, Bomb, Other };

// What the runs of one level came to.
struct LevelFigures {
    int level = 0;
    int runs = 0;
    int won = 0;
    double winRate = 0.0;
    double winRateLow = 0.0; // the 95 % Wilson interval of the win rate
    double winRateHigh = 0.0;
    double meanSeconds = 0.0; // of the whole run, the level's lead-in included
    double meanKnives = 0.0;
    int instances = 0; // distinct sets of the level's parameters the runs met
    double meanLeadInSeconds = 0.0; // the boards before play starts
    double meanPlaySeconds = 0.0; // from the start of play to the level's end
    int lostByTime = 0;
    int lostByKnives = 0;
    int lostByBomb = 0;
    int lostOther = 0;
};

// The runs of one kind of level over the whole sweep: its target and its limit.
struct SplitFigures {
    int targetType = 0; // 0 clear the screen, 1 cut the fruit, 2 deflect the bombs
    int limitType = 0; // 0 a knife budget, 1 a time budget
    int runs = 0;
    int won = 0;
    double winRateLow = 0.0;
    double winRateHigh = 0.0;
    double meanPlaySeconds = 0.0;
};

// Levels of A..B whose parameters come from the same rules: for every seed the
// generator gives them the same row but for the level's number, so their figures
// differ only by chance. Groups of two levels or more, in level order.
std::vector<std::vector<int>> LevelsSharingParameters(int from, int to);

// The 95 % Wilson score interval of `won` wins in `runs` runs (runs > 0).
void WilsonInterval(int won, int runs, double& low, double& high);

// The seed the game's generator starts a run with.
unsigned BalanceRunSeed(const BalanceCommand& command, int level, int run);

// A level's JSON line, as the tool prints it (without the line end).
std::string LevelFiguresJson(const LevelFigures& figures);

// How many worker processes share the runs: --jobs, else one per core the process may
// run on, and never more than there are runs.
int BalanceWorkers(const BalanceCommand& command);

// One JSON line per level, then a table; progress on `err` unless quiet. Returns the
// exit status.
int RunBalanceTool(const BalanceCommand& command, std::ostream& out, std::ostream& err);

} // namespace desktop
