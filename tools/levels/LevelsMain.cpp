// The level table, as `zestora levels [options]` prints it.
#include "shell/CommandLine.h"
#include "play/LevelsTool.h"

#include <iostream>
#include <span>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The program name is dropped; with an argc of 0 both ends of the range are argv, so the list
    // is empty and argv[0] is not read.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const shell::LevelsCommand command = shell::ParseLevelsCommand(std::span(args));
    // A bad command line ends with code 2.
    if (!command.error.empty()) {
        std::cerr << "zestora_levels: " << command.error << "\n";
        return 2;
    }
    return RunLevelsTool(command.seed, command.from, command.to, std::cout,
                         command.sequence ? LevelsOrder::Sequence : LevelsOrder::FreshStart);
}
