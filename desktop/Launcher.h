// The zestora binary's entry: the command line to a run, headless or in a window.
// Kept out of main.cpp so tests and benchmarks start the very same front end, with
// hooks of their own (a scene of theirs, synthetic input, a clock on the first frame).
#pragma once

#include "desktop/GameRun.h"
#include "desktop/Options.h"

#include <ostream>

namespace desktop {

// Runs the game as the options say. The summary line goes to `out`, messages to
// `err`. Returns the exit status (kExitDone or kExitFailed).
int RunGame(const Options& options, const RunHooks& hooks, std::ostream& out, std::ostream& err);

// Parses the arguments, answers --help and --version, reports a bad command line (exit
// status 2), else runs.
int DesktopMain(int argc, char** argv, const RunHooks& hooks = {});

} // namespace desktop
