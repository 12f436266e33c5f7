#include "desktop/BalanceTool.h"

#include "core/GameGlobalMgr.h"
#include "desktop/BalanceProgress.h"
#include "desktop/BalanceReport.h"
#include "desktop/Launcher.h"
#include "play/LevelsTool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace desktop {

namespace {

// A level that has not ended by then is counted as lost: the bot is stuck.
constexpr double kRunSecondsCap = 900.0;
// How often the parent looks at the workers' files for progress.
constexpr auto kPollInterval = std::chrono::milliseconds(200);

struct RunResult {
    bool won = false;
    double seconds = 0.0;
    int knives = 0;
    std::string instance; // the level's parameters as the run met them
};

double Number(const std::string& line, const char* key)
{
    const std::string needle = std::string("\"") + key + "\":";
    const std::size_t at = line.find(needle);
    return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + needle.size());
}

// The level's parameters in one word, for the workers' files.
std::string InstanceOf(unsigned seed, int level)
{
    std::string row = FreshStartRow(seed, level);
    for (char& c : row)
        if (c == ' ')
            c = '_';
    return row;
}

// One run, in this process, in a data folder of its own so that no record of an earlier
// run changes it.
RunResult PlayOnce(const BalanceCommand& command, int level, int run, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    Options options;
    options.headless = true;
    options.play = true;
    options.playMode = 2;
    options.playLevel = level;
    options.bot = true;
    options.botSeed = level * 1009 + run;
    options.gameSeed = BalanceRunSeed(command, level, run);
    options.endAfterLevels = 1;
    options.seconds = kRunSecondsCap;
    options.dataDir = folder.string();
    RunResult result;
    result.instance = InstanceOf(options.gameSeed, level);
    std::ostringstream out;
    std::ostringstream err;
    RunGame(options, {}, out, err);
    GameGlobalMgr::instance()->ResetToUnloadedState();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    std::string line = out.str();
    line = line.substr(line.rfind('{') == std::string::npos ? 0 : line.rfind('{'));
    result.won = Number(line, "levels_won") >= 1;
    result.seconds = Number(line, "sim_seconds");
    result.knives = static_cast<int>(Number(line, "knives_thrown"));
    return result;
}

std::filesystem::path WorkerFile(const std::filesystem::path& scratch, int worker)
{
    return scratch / ("worker-" + std::to_string(worker) + ".txt");
}

// A worker plays every J-th run and writes one line per run to its file, at once, so
// that the parent can show progress.
void Work(int worker, int workers, const BalanceCommand& command, const std::filesystem::path& scratch)
{
    std::ofstream file(WorkerFile(scratch, worker));
    const int total = (command.to - command.from + 1) * command.runs;
    for (int job = worker; job < total; job += workers) {
        const int level = command.from + job / command.runs;
        const RunResult r = PlayOnce(command, level, job % command.runs, scratch / ("run-" + std::to_string(job)));
        file << job << ' ' << r.won << ' ' << r.seconds << ' ' << r.knives << ' ' << r.instance << std::endl;
    }
}

// What the parent has read of the workers' files so far.
struct Reading {
    std::vector<std::streamoff> offsets; // one per worker: up to its last whole line read
    std::vector<bool> seen; // one per run
};

// Reads the whole lines the workers have written since the last call; false for a line
// that makes no sense.
bool Collect(const std::filesystem::path& scratch, std::vector<RunResult>& results, Reading& reading)
{
    for (std::size_t worker = 0; worker < reading.offsets.size(); ++worker) {
        std::ifstream file(WorkerFile(scratch, int(worker)));
        file.seekg(reading.offsets[worker]);
        std::string line;
        while (std::getline(file, line)) {
            if (file.eof())
                break; // still being written
            reading.offsets[worker] = file.tellg();
            std::istringstream fields(line);
            int job = 0;
            RunResult r;
            if (!(fields >> job >> r.won >> r.seconds >> r.knives >> r.instance) || job < 0 ||
                std::size_t(job) >= results.size())
                return false;
            results[std::size_t(job)] = r;
            reading.seen[std::size_t(job)] = true;
        }
    }
    return true;
}

std::vector<int> RunsDonePerLevel(const BalanceCommand& command, const std::vector<bool>& seen)
{
    std::vector<int> done(std::size_t(command.to - command.from + 1), 0);
    for (std::size_t job = 0; job < seen.size(); ++job)
        done[job / std::size_t(command.runs)] += seen[job] ? 1 : 0;
    return done;
}

LevelFigures Figure(const BalanceCommand& command, int level, const std::vector<RunResult>& results)
{
    LevelFigures f;
    f.level = level;
    f.runs = command.runs;
    double seconds = 0.0;
    double knives = 0.0;
    std::set<std::string> instances;
    for (int run = 0; run < command.runs; ++run) {
        const RunResult& r = results[std::size_t((level - command.from) * command.runs + run)];
        f.won += r.won ? 1 : 0;
        seconds += r.seconds;
        knives += r.knives;
        instances.insert(r.instance);
    }
    const double n = command.runs;
    f.winRate = f.won / n;
    WilsonInterval(f.won, f.runs, f.winRateLow, f.winRateHigh);
    f.meanSeconds = seconds / n;
    f.meanKnives = knives / n;
    f.instances = static_cast<int>(instances.size());
    return f;
}

std::string TableOf(const std::vector<LevelFigures>& figures)
{
    std::string table = "level  runs   won  win rate  95 % interval   mean seconds  mean knives  instances\n";
    char line[256];
    for (const LevelFigures& f : figures) {
        std::snprintf(line, sizeof line, "%5d %5d %5d %8.1f%%  %5.1f-%5.1f%% %14.2f %12.2f %10d\n", f.level, f.runs,
                      f.won, 100.0 * f.winRate, 100.0 * f.winRateLow, 100.0 * f.winRateHigh, f.meanSeconds,
                      f.meanKnives, f.instances);
        table += line;
    }
    return table;
}

// Starts the workers; returns how many started.
std::vector<pid_t> StartWorkers(int workers, const BalanceCommand& command, const std::filesystem::path& scratch,
                                std::ostream& err)
{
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
    return children;
}

// Waits for every worker, showing progress; false when one failed.
bool AwaitWorkers(std::vector<pid_t> children, const BalanceCommand& command, const std::filesystem::path& scratch,
                  int workers, std::vector<RunResult>& results, std::ostream& err)
{
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    BalanceProgress progress(command.quiet                  ? BalanceProgress::Style::Off
                                 : command.stderrIsTerminal ? BalanceProgress::Style::Terminal
                                                            : BalanceProgress::Style::Lines,
                             command.runs, err);
    Reading reading{std::vector<std::streamoff>(std::size_t(workers), 0), std::vector<bool>(results.size(), false)};
    const std::vector<bool>& seen = reading.seen;
    bool allWell = true;
    while (!children.empty()) {
        std::this_thread::sleep_for(kPollInterval);
        for (std::size_t i = 0; i < children.size();) {
            int status = 0;
            const pid_t got = ::waitpid(children[i], &status, WNOHANG);
            if (got == 0) {
                ++i;
                continue;
            }
            allWell = allWell && got == children[i] && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            children.erase(children.begin() + std::ptrdiff_t(i));
        }
        allWell = Collect(scratch, results, reading) && allWell;
        progress.update(RunsDonePerLevel(command, seen), elapsed());
    }
    for (bool s : seen)
        allWell = allWell && s;
    if (allWell)
        progress.finish(RunsDonePerLevel(command, seen), elapsed());
    return allWell;
}

} // namespace

void WilsonInterval(int won, int runs, double& low, double& high)
{
    constexpr double z = 1.959963984540054;
    const double n = runs;
    const double p = won / n;
    const double z2n = z * z / n;
    const double centre = (p + z2n / 2.0) / (1.0 + z2n);
    const double half = z * std::sqrt(p * (1.0 - p) / n + z2n / (4.0 * n)) / (1.0 + z2n);
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

unsigned BalanceRunSeed(const BalanceCommand& command, int level, int run)
{
    if (command.fixed)
        return 1u;
    // A mix of the two numbers (splitmix64's finaliser), so that neighbouring runs
    // and levels start the generator far apart.
    std::uint64_t x = (std::uint64_t(std::uint32_t(level)) << 32 | std::uint32_t(run)) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<unsigned>(x ^ (x >> 31));
}

std::string LevelFiguresJson(const LevelFigures& f)
{
    char line[320];
    std::snprintf(line, sizeof line,
                  "{\"level\":%d,\"runs\":%d,\"won\":%d,\"win_rate\":%.3f,\"win_rate_low\":%.3f,"
                  "\"win_rate_high\":%.3f,\"mean_seconds\":%.2f,\"mean_knives\":%.2f,\"instances\":%d}",
                  f.level, f.runs, f.won, f.winRate, f.winRateLow, f.winRateHigh, f.meanSeconds, f.meanKnives,
                  f.instances);
    return line;
}

int RunBalanceTool(const BalanceCommand& command, std::ostream& out, std::ostream& err)
{
    // A page that cannot be written is said before the sweep, not after it.
    std::ofstream report;
    if (!command.reportFile.empty()) {
        report.open(command.reportFile, std::ios::binary | std::ios::trunc);
        if (!report) {
            err << "zestora: balance: cannot write the report " << command.reportFile << "\n";
            return 1;
        }
    }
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
    err.flush();
    const std::vector<pid_t> children = StartWorkers(workers, command, scratch, err);
    std::vector<RunResult> results(static_cast<std::size_t>(total));
    const bool started = children.size() == std::size_t(workers);
    const bool allWell = AwaitWorkers(children, command, scratch, workers, results, err) && started;
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (!allWell) {
        err << "zestora: balance: a worker failed; no figures\n";
        return 1;
    }
    std::vector<LevelFigures> figures;
    for (int level = command.from; level <= command.to; ++level) {
        figures.push_back(Figure(command, level, results));
        out << LevelFiguresJson(figures.back()) << "\n";
    }
    out << TableOf(figures);
    if (report.is_open()) {
        report << BalanceReportHtml(command, figures);
        report.close();
        if (!report) {
            err << "zestora: balance: cannot write the report " << command.reportFile << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace desktop
