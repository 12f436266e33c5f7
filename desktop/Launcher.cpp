#include "desktop/Launcher.h"

#include "desktop/BalanceTool.h"
#include "desktop/WindowModule.h"
#include "play/LevelsTool.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace desktop {

namespace {

// Every failure the binary gives up on ends the same way: one line, then its status.
int Report(const Failure& failure, std::ostream& err)
{
    err << "zestora: " << failure.message << "\n";
    return failure.exitStatus;
}

} // namespace

int RunGame(const Options& options, const RunHooks& hooks, std::ostream& out, std::ostream& err)
{
    if (options.headless) {
        GameRun run(options, hooks, out, err);
        if (const Result<> prepared = run.prepare(false); !prepared)
            return prepared.failure().exitStatus; // told by the run
        run.runHeadless();
        return run.finish();
    }

    const Result<const WindowBackEnds*> backEnds = LoadWindowBackEnds();
    if (!backEnds)
        return Report(backEnds.failure(), err);
    return (*backEnds)->runWindowed(options, hooks, out, err);
}

namespace {

// The final line, the help and the tools' tables are the answer a script waits for:
// one that never reached standard output (a full disk, a closed pipe) is a failure.
int CheckStandardOutput(int status)
{
    if (std::cout.flush())
        return status;
    std::cerr << "zestora: cannot write to standard output\n";
    return status == kExitDone ? kExitFailed : status;
}

int RunCommandLine(std::vector<std::string> args, const RunHooks& hooks)
{
    // `zestora levels --help` is where a designer looks first.
    if (args.size() > 1 && (args[0] == "levels" || args[0] == "balance") &&
        std::find(args.begin() + 1, args.end(), "--help") != args.end()) {
        std::cout << HelpText();
        return 0;
    }
    if (!args.empty() && args[0] == "levels") {
        const LevelsCommand command = ParseLevelsCommand(std::span(args).subspan(1));
        if (!command.error.empty())
            return Report({command.error, kExitBadCommandLine}, std::cerr);
        return RunLevelsTool(command.seed, command.from, command.to, std::cout,
                             command.sequence ? LevelsOrder::Sequence : LevelsOrder::FreshStart);
    }
    if (!args.empty() && args[0] == "balance") {
        BalanceCommand command = ParseBalanceCommand(std::span(args).subspan(1));
        command.stderrIsTerminal = ::isatty(STDERR_FILENO) == 1;
        if (!command.error.empty())
            return Report({command.error, kExitBadCommandLine}, std::cerr);
        return RunBalanceTool(command, std::cout, std::cerr);
    }
    ParsedOptions parsed = ParseOptions(args);
    parsed.options.stderrIsTerminal = ::isatty(STDERR_FILENO) == 1;
    if (!parsed.error.empty())
        return Report({parsed.error, kExitBadCommandLine}, std::cerr);
    if (parsed.options.help) {
        std::cout << HelpText();
        return kExitDone;
    }
    if (parsed.options.version) {
        std::cout << VersionText();
        return kExitDone;
    }
    return RunGame(parsed.options, hooks, std::cout, std::cerr);
}

} // namespace

int DesktopMain(int argc, char** argv, const RunHooks& hooks)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return CheckStandardOutput(RunCommandLine(std::move(args), hooks));
}

} // namespace desktop
