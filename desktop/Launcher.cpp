#include "desktop/Launcher.h"

#include "desktop/BalanceTool.h"
#include "desktop/GameWindow.h"
#include "engine/director/Director.h"
#include "play/LevelsTool.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace desktop {

int RunGame(const Options& options, const RunHooks& hooks, std::ostream& out, std::ostream& err)
{
    if (options.headless) {
        GameRun run(options, hooks, out, err);
        if (int status = run.prepare(false))
            return status;
        run.runHeadless();
        return run.finish();
    }

    // Declared first, so it goes last: SDL is shut down after the run has ended its
    // audio and dropped its textures.
    GameWindow window;
    std::string error;
    if (!window.initVideo(error)) {
        err << "zestora: cannot open a window (" << error << "); without a display, run with --headless\n";
        return 1;
    }
    GameRun run(options, hooks, out, err);
    if (int status = run.prepare(true))
        return status;
    const zen::GLView* view = zen::Director::instance().getOpenGLView();
    const std::string title = view ? view->getViewName() : std::string("Zestora");
    window.useGles2(options.renderer == "gles2");
    if (!window.open(title, options.windowWidth, options.windowHeight, options.fullscreen, error)) {
        err << "zestora: cannot open a window (" << error << ")\n";
        return 1;
    }
    window.run(run, hooks);
    return run.finish();
}

namespace {

// The final line, the help and the tools' tables are the answer a script waits for:
// one that never reached standard output (a full disk, a closed pipe) is a failure.
int CheckStandardOutput(int status)
{
    if (std::cout.flush())
        return status;
    std::cerr << "zestora: cannot write to standard output\n";
    return status == 0 ? 1 : status;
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
        if (!command.error.empty()) {
            std::cerr << "zestora: " << command.error << "\n";
            return 2;
        }
        return RunLevelsTool(command.seed, command.from, command.to, std::cout,
                             command.sequence ? LevelsOrder::Sequence : LevelsOrder::FreshStart);
    }
    if (!args.empty() && args[0] == "balance") {
        BalanceCommand command = ParseBalanceCommand(std::span(args).subspan(1));
        command.stderrIsTerminal = ::isatty(STDERR_FILENO) == 1;
        if (!command.error.empty()) {
            std::cerr << "zestora: " << command.error << "\n";
            return 2;
        }
        return RunBalanceTool(command, std::cout, std::cerr);
    }
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "zestora: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << HelpText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << VersionText();
        return 0;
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
