// The command line of the zestora binary.
//
// Every option lives in one table (Options.cpp): its name, the kind of value it takes,
// its line of help, whether it shapes a run (such options are written into a recorded
// session and taken back from it on replay), and the function that stores it. A new
// option is one more row. Errors are one line of text; the binary prints it and exits
// with status 2.
#pragma once

#include "desktop/Result.h"
#include "desktop/host/DesktopHost.h"
#include "desktop/render/Renderers.h"
#include "shell/CommandLine.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace desktop {

// The longest run --seconds asks for; longer ones would overflow the frame counter's
// arithmetic long before anyone waited for them. A replay is held to it too.
constexpr double kMaxRunSeconds = 1.0e9;

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;
    bool fullscreen = false;
    // Headless: draw every frame into the null renderer, not only the frames looked at.
    bool drawEveryFrame = false;
    // Which renderer draws the window and the screenshot (desktop/render/Renderers.h).
    std::string renderer = std::string(DefaultRenderer().name);
    int windowWidth = 800;
    int windowHeight = 480;
    // Simulated seconds to run; headless without it: up to the screenshot, else 10 s.
    std::optional<double> seconds;
    std::string screenshotFile;
    // Draw the desktop host's screens (videos, ads, notices) into the screenshot too.
    bool screenshotHostOverlay = false;
    // The moment (simulated seconds) of the screenshot and of the scene dump.
    std::optional<double> screenshotAt;
    // Looking inside the run: the scene at --at, every host call, every sound.
    std::string dumpSceneFile;
    std::string hostLogFile;
    std::string soundLogFile;
    std::string recordFile;
    std::string replayFile;
    std::string dataDir;
    std::string contentDir;
    DesktopHostOptions host;
    // --play: start straight in a play scene of this mode (and level, in mode 2).
    bool play = false;
    int playMode = 0;
    int playLevel = 1;
    // The state the play scene starts from: lives and total score (mode 2), score
    // (mode 1); unset: a fresh game's.
    std::optional<int> playLives;
    std::optional<int> playTotalScore;
    std::optional<int> playScore;
    // --bot: the built-in player makes the touches, with choices of its own seed.
    bool bot = false;
    int botSeed = 1;
    // --end-after-levels: the run ends once this many levels have ended (0: never).
    int endAfterLevels = 0;
    // What the run seeds GameRand() with before the launch: 1, as every process starts. The
    // game never seeds it; only a tool sets another (balance, to meet other instances
    // of a level), and no command-line option reaches it.
    unsigned gameSeed = 1;
    // Not an argument: where a long replay's progress goes (a line rewritten in place).
    bool stderrIsTerminal = false;
    // The options given that shape a run, name (without "--") to value as written.
    std::map<std::string, std::string> shaping;
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the command line is good
};

// Parses the arguments after the program name.
ParsedOptions ParseOptions(std::span<const std::string> args);

// Refuses outputs that would destroy what the run needs or keeps: two outputs on one
// file, an output on the replayed session, an output inside the data folder `dataDir`
// (or on one of its files by another name). "" when they are apart.
std::string CheckOutputsApart(const Options& options, const std::string& dataDir);

// Applies the shaping options a recorded session carries; fails unless every name and
// value is one this binary knows.
Result<> ApplyRecordedOptions(Options& options, const std::map<std::string, std::string>& recorded);

// `zestora levels ...`: read by the front ends' core (the tool without a window reads
// it too).
using shell::LevelsCommand;
using shell::ParseLevelsCommand;

// `zestora balance --from A --to B --runs R [--jobs J] [--fixed] [--quiet] [--report F]
// [--runs-csv F]`:
// the arguments after "balance".
struct BalanceCommand {
    int from = 1;
    int to = 1;
    int runs = 1;
    int jobs = 0; // 0: one per core the process may run on
    bool fixed = false; // every run meets the instance a fresh process meets
    bool quiet = false; // no progress on standard error
    std::string reportFile; // the HTML page, when asked for
    std::string runsCsvFile; // one line per run, when asked for
    bool stderrIsTerminal = false; // not an argument: where the progress goes
    std::string error; // empty when the arguments are good
};
BalanceCommand ParseBalanceCommand(std::span<const std::string> args);

std::string HelpText();
std::string VersionText();

} // namespace desktop
