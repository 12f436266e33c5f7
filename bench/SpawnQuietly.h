// Starts a program of the benchmarks' own with its standard output thrown away, for the
// ones that time or watch whole processes.
#pragma once

#include <spawn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h> // environ

#include <string>
#include <vector>

namespace bench {

// The child's pid, or -1 when it could not be started. args[0] is the program's path.
inline pid_t SpawnQuietly(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : -1;
}

} // namespace bench
