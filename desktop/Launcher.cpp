#include "desktop/Launcher.h"

#include "desktop/BalanceTool.h"
#include "desktop/GameWindow.h"
#include "engine/director/Director.h"
#include "play/LevelsTool.h"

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

int DesktopMain(int argc, char** argv, const RunHooks& hooks)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    if (!args.empty() && args[0] == "levels") {
        const LevelsCommand command = ParseLevelsCommand(std::span(args).subspan(1));
        if (!command.error.empty()) {
            std::cerr << "zestora: " << command.error << "\n";
            return 2;
        }
        return RunLevelsTool(command.seed, command.from, command.to, std::cout);
    }
    if (!args.empty() && args[0] == "balance") {
        const BalanceCommand command = ParseBalanceCommand(std::span(args).subspan(1));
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

} // namespace desktop
