#include "desktop/BalanceTool.h"

#include "core/GameGlobalMgr.h"
#include "desktop/Launcher.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace desktop {

namespace {

// A level that has not ended by then is counted as lost: the bot is stuck.
constexpr double kRunSecondsCap = 900.0;

struct RunResult {
    bool won = false;
    double seconds = 0.0;
    int knives = 0;
};

double Number(const std::string& line, const char* key)
{
    const std::string needle = std::string("\"") + key + "\":";
    const std::size_t at = line.find(needle);
    return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + needle.size());
}

// One run, in this process, in a data folder of its own so that no record of an earlier
// run changes it.
RunResult PlayOnce(int level, int run, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    Options options;
    options.headless = true;
    options.play = true;
    options.playMode = 2;
    options.playLevel = level;
    options.bot = true;
    options.botSeed = level * 1009 + run;
    options.endAfterLevels = 1;
    options.seconds = kRunSecondsCap;
    options.dataDir = folder.string();
    std::ostringstream out;
    std::ostringstream err;
    RunGame(options, {}, out, err);
    GameGlobalMgr::instance()->ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    std::string line = out.str();
    line = line.substr(line.rfind('{') == std::string::npos ? 0 : line.rfind('{'));
    RunResult result;
    result.won = Number(line, "levels_won") >= 1;
    result.seconds = Number(line, "sim_seconds");
    result.knives = static_cast<int>(Number(line, "knives_thrown"));
    return result;
}

// A worker plays every J-th run and writes one line per run to its file.
void Work(int worker, int workers, const BalanceCommand& command, const std::filesystem::path& scratch)
{
    std::ofstream file(scratch / ("worker-" + std::to_string(worker) + ".txt"));
    const int total = (command.to - command.from + 1) * command.runs;
    for (int job = worker; job < total; job += workers) {
        const int level = command.from + job / command.runs;
        const RunResult r = PlayOnce(level, job % command.runs, scratch / ("run-" + std::to_string(job)));
        file << job << ' ' << r.won << ' ' << r.seconds << ' ' << r.knives << '\n';
    }
}

bool Collect(int workers, const std::filesystem::path& scratch, std::vector<RunResult>& results)
{
    std::vector<bool> seen(results.size(), false);
    for (int worker = 0; worker < workers; ++worker) {
        std::ifstream file(scratch / ("worker-" + std::to_string(worker) + ".txt"));
        int job = 0;
        RunResult r;
        while (file >> job >> r.won >> r.seconds >> r.knives) {
            if (job < 0 || std::size_t(job) >= results.size())
                return false;
            results[std::size_t(job)] = r;
            seen[std::size_t(job)] = true;
        }
    }
    for (bool s : seen)
        if (!s)
            return false;
    return true;
}

void Report(const BalanceCommand& command, const std::vector<RunResult>& results, std::ostream& out)
{
    std::ostringstream table;
    table << "level  runs   won  win rate  mean seconds  mean knives\n";
    char line[256];
    for (int level = command.from; level <= command.to; ++level) {
        int won = 0;
        double seconds = 0.0;
        double knives = 0.0;
        for (int run = 0; run < command.runs; ++run) {
            const RunResult& r = results[std::size_t((level - command.from) * command.runs + run)];
            won += r.won ? 1 : 0;
            seconds += r.seconds;
            knives += r.knives;
        }
        const double n = command.runs;
        std::snprintf(line, sizeof line,
                      "{\"level\":%d,\"runs\":%d,\"won\":%d,\"win_rate\":%.3f,\"mean_seconds\":%.2f,"
                      "\"mean_knives\":%.2f}",
                      level, command.runs, won, won / n, seconds / n, knives / n);
        out << line << "\n";
        std::snprintf(line, sizeof line, "%5d %5d %5d %8.1f%% %13.2f %12.2f\n", level, command.runs, won,
                      100.0 * won / n, seconds / n, knives / n);
        table << line;
    }
    out << table.str();
}

} // namespace

int RunBalanceTool(const BalanceCommand& command, std::ostream& out, std::ostream& err)
{
    const int total = (command.to - command.from + 1) * command.runs;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int workers = std::min(total, command.jobs > 0 ? command.jobs : cores);

    std::string pattern = (std::filesystem::temp_directory_path() / "zestora-balance-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        err << "zestora: balance: cannot make a scratch folder in " << std::filesystem::temp_directory_path() << "\n";
        return 1;
    }
    const std::filesystem::path scratch = pattern;
    out.flush();
    std::vector<pid_t> children;
    for (int worker = 0; worker < workers; ++worker) {
        const pid_t child = ::fork();
        if (child == 0) {
            Work(worker, workers, command, scratch);
            std::_Exit(0);
        }
        if (child < 0) {
            err << "zestora: balance: cannot start a worker process\n";
            break;
        }
        children.push_back(child);
    }
    bool allWell = children.size() == std::size_t(workers);
    for (pid_t child : children) {
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            allWell = false;
    }
    std::vector<RunResult> results(static_cast<std::size_t>(total));
    allWell = allWell && Collect(workers, scratch, results);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (!allWell) {
        err << "zestora: balance: a worker failed; no figures\n";
        return 1;
    }
    Report(command, results, out);
    return 0;
}

} // namespace desktop
